// A 40 x 30 surface (its texture is 64 x 32): navy, a red and a lime quarter and a yellow
// diagonal; only the 40 x 30 pixels asked for are ever drawn.
frame = 0;
surf = surface_create(40, 30);
surface_set_target(surf);
draw_clear(c_navy);
draw_set_color(c_red);
draw_rectangle(0, 0, 19, 14, false);
draw_set_color(c_lime);
draw_rectangle(20, 15, 39, 29, false);
draw_set_color(c_yellow);
draw_line(0, 29, 40, -1);
surface_reset_target();
