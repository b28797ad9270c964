step += 1;
if (step == 1) {
  show_debug_message("kind " + string(transition_kind) + " after drawing " + string(tile_find(3, 3, false)));
  tile_layer_depth(20, -3);
  tile_delete_at(0, 0, true);
  show_debug_message("left " + string(tile_exists(10000001)) + string(tile_exists(10000002))
    + string(tile_exists(t)));
  tile_delete(10000002);
}
if (step == 2) show_debug_message("step 2, target " + string(surface_reset_target()));
