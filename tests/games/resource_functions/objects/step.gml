steps += 1;
if (steps == 2) {
  // Instances keep drawing and colliding with a deleted sprite.
  show_debug_message('delete used sprite ' + string(sprite_delete(spr_box)) + ' ' + string(instance_position(40, 8, obj_child)));
}
if (steps == 3) {
  // Screen grabs are cut to the drawing area; one beyond it gives an empty sprite.
  sc = sprite_create_from_screen(300, 230, 40, 40, 1, 0, 0, 1, 1, 1);
  sprite_add_from_screen(sc, 0, 0, 5, 5);
  show_debug_message('from screen ' + string(sc) + ' ' + scr_sprite(sc) + ' nothing ' + scr_sprite(sprite_create_from_screen(400, 300, 10, 10, 0, 0, 0, 0, 0, 0)));
  show_debug_message('background from screen ' + scr_bg(background_create_from_screen(0, 0, 6, 3, 1, 0, 1)));
  sprite_add_from_screen(99, 0, 0, 5, 5);
  show_debug_message('add to missing ' + scr_err());
}
if (steps == 4) room_goto(r);
