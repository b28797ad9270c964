// Every step draws into the surface; while it is the target, screen_save still saves the screen.
n += 1;
surface_set_target(s);
draw_clear(c_red);
draw_set_color(c_blue);
draw_rectangle(0, 0, 7, 7, false);
if (n == 2) screen_save("during.bmp");
surface_reset_target();
