// A grid of 8 x 6 cells of 10 at (0, 0) with a wall, and the way around it.
g = mp_grid_create(0, 0, 8, 6, 10, 10);
mp_grid_add_rectangle(g, 30, 0, 39, 39);
mp_grid_add_cell(g, 6, 4);
p = path_add();
mp_grid_path(g, p, 5, 5, 75, 5, true);
