// A maze of 4 x 4 cells of 20 pixels with a wall at column 1, rows 1 and 2.
p = path_add();
g = mp_grid_create(0, 0, 4, 4, 20, 20);
mp_grid_add_rectangle(g, 20, 20, 39, 59);
show_debug_message('found ' + string(mp_grid_path(g, p, 10, 70, 70, 10, false)));
show_path('straight', p);
show_debug_message('found ' + string(mp_grid_path(g, p, 10, 70, 70, 10, true)));
show_path('diagonal', p);
// Without a way (the goal walled in), outside the grid, from a blocked cell: the path stays.
mp_grid_add_cell(g, 2, 0); mp_grid_add_cell(g, 3, 1); mp_grid_add_cell(g, 4, 0);
show_debug_message('walled ' + string(mp_grid_path(g, p, 10, 70, 70, 10, true)));
mp_grid_clear_cell(g, 3, 1);
show_debug_message('outside ' + string(mp_grid_path(g, p, 10, 70, 80, 10, true)) + ' ' + string(mp_grid_path(g, p, -1, 70, 70, 10, true)) + ' ' + string(mp_grid_path(g, p, 30, 30, 70, 10, true)));
show_path('kept', p);
mp_grid_clear_rectangle(g, 0, 0, 1000, 1000);
show_debug_message('cleared ' + string(mp_grid_path(g, p, 10, 70, 70, 10, true)) + ' ' + string(path_get_number(p)));
// Instances in a grid: the block at (16, 16) covers the middle cell of 3 x 3 cells of 16.
h = mp_grid_create(0, 0, 3, 3, 16, 16);
mp_grid_path(h, p, 8, 8, 40, 40, true); show_path('free', p);
mp_grid_add_instances(h, obj_block, false);
mp_grid_path(h, p, 8, 8, 40, 40, true); show_path('around', p);
mp_grid_clear_all(h);
mp_grid_add_instances(h, obj_block, true);
show_debug_message('precise ' + string(mp_grid_path(h, p, 8, 8, 40, 40, true)) + ' ' + string(path_get_number(p)));
mp_grid_destroy(h);
show_debug_message('destroyed ' + string(mp_grid_path(h, p, 8, 8, 40, 40, true)) + ' ' + string(mp_grid_create(0, 0, 1, 1, 8, 8)));
show_debug_message('bad grid ' + string(mp_grid_create(0, 0, 4, 4, 0, 8)));
show_debug_message('no path ' + string(mp_grid_path(g, 99, 10, 70, 70, 10, true)));
// The linear planner; the wall at (0, 318) is solid.
m = instance_create(0, 300, obj_mover);
with (m) {
  show_debug_message('linear near ' + string(mp_linear_step(0, 303, 4, false)) + ' ' + string(x) + ' ' + string(y));
  direction = 77;
  show_debug_message('linear at ' + string(mp_linear_step(0, 300, 4, false)) + ' ' + string(direction));
  show_debug_message('linear far ' + string(mp_linear_step(0, 200, 4, false)) + ' ' + string(x) + ' ' + string(y) + ' ' + string(direction));
  show_debug_message('linear path ' + string(mp_linear_path(other.p, 0, 280, 5, false)) + ' ' + string(x) + ' ' + string(y) + ' ' + string(direction));
  show_path('line', other.p);
  show_debug_message('blocked path ' + string(mp_linear_path(other.p, 0, 330, 5, false)) + ' ' + string(path_get_length(other.p)));
  show_debug_message('all but walls ' + string(mp_linear_path_object(other.p, 0, 330, 5, obj_block)) + ' ' + string(path_get_number(other.p)));
  show_debug_message('factor ' + string(mp_potential_path(other.p, 0, 200, 4, 0.5, false)) + ' ' + string(path_get_number(other.p)));
  show_debug_message('no path ' + string(mp_potential_path(99, 0, 200, 4, 2, false)));
  // Standing in a wall with no turning on the spot: no step is ever free; the search gives up.
  y = 310; mp_potential_settings(0.5, 0.5, 0.5, 0);
  show_debug_message('stuck ' + string(mp_potential_path(other.p, 0, 0, 4, 2, false)) + ' ' + string(x) + ' ' + string(y));
  mp_potential_settings(30, 10, 3, 1);
  y = 100; x = 300; direction = 0;
  show_debug_message('potential path ' + string(mp_potential_path(other.p, 340, 100, 4, 2, true)) + ' ' + string(path_get_length(other.p)) + ' ' + string(x));
  instance_destroy();
}
