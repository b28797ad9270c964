draw_set_alpha(0.5);
mp_grid_draw(g);
draw_set_alpha(1);
draw_set_color(c_white);
draw_path(p, 0, 0, true);
// The smooth loop twice: where it lies, and with its first point at (100, 70).
draw_set_color(c_yellow);
draw_path(pth_loop, 0, 0, true);
draw_set_color(c_aqua);
draw_path(pth_loop, 100, 70, false);
