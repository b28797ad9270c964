frame += 1;
if (frame == 1) {
  // A new brown tile in front of the band, half size, tinted and half transparent.
  t = tile_add(bg_tiles, 32, 0, 32, 32, 40.5, 30, -5);
  tile_set_scale(t, 0.5, 0.5);
  tile_set_blend(t, c_aqua);
  tile_set_alpha(t, 0.5);
  // Layer 100 moves up into the band (still behind it); the green tile of layer 50 comes in
  // front, and what is left of layer 50 is hidden.
  tile_layer_shift(100, 0, -40);
  tile_set_depth(10000003, -20);
  tile_layer_hide(50);
  // The small tile shows another part, further right, and the second tile of layer 100 goes.
  tile_set_region(10000005, 0, 0, 24, 24);
  tile_set_position(10000005, 100, 4);
  tile_delete_at(40, 30, false);
  // A tile that is added and hidden again, and one taken away by its layer.
  tile_set_visible(tile_add(bg_tiles, 0, 0, 32, 32, 0, 0, -30), false);
  tile_layer_delete(tile_get_depth(tile_add(bg_tiles, 0, 0, 8, 8, 120, 88, 7)));
}
