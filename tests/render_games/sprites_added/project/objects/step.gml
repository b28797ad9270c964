steps += 1;
// The previous frame is still in the back buffer: its top-left part becomes a sprite.
if (steps == 2) shot = sprite_create_from_screen(8, 8, 64, 48, 0, 0, 0, 0, 0, 0);
if (steps == 3) {
  // A room made here: a red backdrop, the gradient as a tiled layer and two tiles of it.
  r = room_add();
  room_set_width(r, 160);
  room_set_height(r, 120);
  room_set_background_color(r, c_maroon, 1);
  room_set_background(r, 0, 1, 0, grad, 0, 100, 1, 0, 0, 0, 1);
  room_tile_add(r, grad, 0, 0, 32, 16, 10, 10, 0);
  room_tile_add_ext(r, grad, 32, 0, 32, 16, 60, 40, 0, 2, 2, 1);
  room_goto(r);
}
