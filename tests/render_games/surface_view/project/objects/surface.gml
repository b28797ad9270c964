// Drawn into a surface while the view is being drawn: the surface has its own viewport and
// camera. Transparent where nothing is drawn, half alpha where a half-transparent blue went,
// and an added green square.
if (!surface_exists(s)) s = surface_create(64, 48);
surface_set_target(s);
draw_clear_alpha(c_black, 0);
draw_set_color(c_red);
draw_circle(32, 24, 20, false);
draw_set_alpha(0.5);
draw_set_color(c_blue);
draw_rectangle(0, 0, 40, 30, false);
draw_set_alpha(1);
draw_set_blend_mode(bm_add);
draw_set_color(make_color_rgb(0, 160, 0));
draw_rectangle(24, 16, 63, 47, false);
draw_set_blend_mode(bm_normal);
surface_reset_target();
// Back on the screen the camera covers the drawing area itself, not the view.
draw_surface(s, 8, 8);
draw_surface_ext(s, 80, 8, 1, 1, 0, c_white, 0.5);
draw_set_blend_mode(bm_subtract);
draw_surface_stretched(s, 8, 64, 64, 48);
draw_set_blend_mode(bm_max);
draw_surface_stretched(s, 80, 64, 64, 48);
draw_set_blend_mode(bm_normal);
