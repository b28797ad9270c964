step = 0;
show_debug_message("tiles " + string(tile_exists(10000001)) + string(tile_exists(10000002))
  + string(tile_exists(5)) + " x " + string(tile_get_x(5)) + " background " + string(tile_get_background(5)));
t = tile_add(bg_block, 2, 3, 8, 9, 10.5, 20, -1);
show_debug_message("added " + string(t) + " x " + string(tile_get_x(t)) + " region "
  + string(tile_get_left(t)) + string(tile_get_top(t)) + string(tile_get_width(t)) + string(tile_get_height(t))
  + " depth " + string(tile_get_depth(t)) + " blend " + string(tile_get_blend(t)) + " alpha "
  + string(tile_get_alpha(t)) + " visible " + string(tile_get_visible(t)) + " scale "
  + string(tile_get_xscale(t)) + string(tile_get_yscale(t)) + " background " + string(tile_get_background(t)));
show_debug_message("find " + string(tile_find(10.4, 20, true)) + " " + string(tile_find(10.6, 20, true))
  + " " + string(tile_find(18.4, 28, true)) + " " + string(tile_find(18.6, 28, true))
  + " missing background " + string(tile_add(99, 0, 0, 1, 1, 0, 0, 0)));
tile_set_background(t, 42);
tile_set_depth(10000002, 20);
show_debug_message("before drawing " + string(tile_find(3, 3, false)) + " layer "
  + string(tile_layer_find(20, 3, 3)) + string(tile_layer_find(10, 16, 3)));
