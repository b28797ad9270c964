show_debug_message("exists " + string(transition_exists(0)) + string(transition_exists(1))
  + string(transition_exists(21)) + string(transition_exists(22)) + string(transition_exists(30)));
show_debug_message("define " + string(transition_define(30, "scr_show"))
  + string(transition_define(31, "no_such_function")) + string(transition_define(1000000, "scr_show")));
show_debug_message("exists " + string(transition_exists(30)) + string(transition_exists(31))
  + string(transition_exists(1000000)));
// 300 x 200 needs a 512 x 256 texture, but the surface keeps its own size.
a = surface_create(300, 200);
b = surface_create(10, 10);
show_debug_message("ids " + string(a) + " " + string(b) + " size " + string(surface_get_width(a)) + "x"
  + string(surface_get_height(a)) + " texture " + string(texture_get_width(surface_get_texture(a)))
  + " " + string(texture_get_height(surface_get_texture(a))));
show_debug_message("bad sizes " + string(surface_create(0, 5)) + " " + string(surface_create(-3, 5)) + " "
  + string(surface_create(20000, 5)) + " missing " + string(surface_get_width(7)) + " "
  + string(surface_get_texture(-1)) + " " + string(surface_exists(7)));
surface_free(a);
c = surface_create(4, 4);
show_debug_message("reused " + string(c) + " " + string(surface_exists(a)));
show_debug_message("targets " + string(surface_reset_target()) + string(surface_set_target(b))
  + string(surface_set_target(b)) + string(surface_set_target(c)) + string(surface_reset_target())
  + string(surface_reset_target()) + string(surface_set_target(9)));
surface_set_target(b);
draw_clear(c_red);
draw_set_color(c_lime);
draw_point(3, 4);
surface_reset_target();
show_debug_message("pixels " + string(surface_getpixel(b, 0, 0)) + " " + string(surface_getpixel(b, 3, 4))
  + " " + string(surface_getpixel(b, 10, 0)) + " " + string(surface_getpixel(b, -1, 0)));
surface_set_target(c);
draw_clear(c_blue);
surface_reset_target();
surface_copy(b, -2, 1, c);
show_debug_message("copy " + string(surface_getpixel(b, 0, 1)) + " " + string(surface_getpixel(b, 1, 4))
  + " " + string(surface_getpixel(b, 2, 1)) + " " + string(surface_getpixel(b, 0, 5))
  + " " + string(surface_getpixel(b, 0, 0)));
surface_copy_part(b, 8, 8, c, -1, 0, 4, 4);
show_debug_message("part " + string(surface_getpixel(b, 9, 9)) + " " + string(surface_getpixel(b, 8, 8))
  + " " + string(surface_getpixel(b, 9, 7)) + " " + string(surface_getpixel(b, 9, 10)));
// Misuse: reported, nothing happens.
draw_surface(77, 0, 0);
show_debug_message("missing pixel " + string(surface_getpixel(77, 0, 0)));
surface_save(b, "");
surface_copy(b, 0, 0, 77);
surface_save(b, "b.bmp");
surface_save_part(b, "p.bmp", 8, 8, 5, 5);
surface_save_part(b, "none.bmp", 10, 0, 5, 5);
// A surface that is the target when freed sends drawing back first.
surface_set_target(c);
surface_free(c);
show_debug_message("freed target " + string(surface_reset_target()) + string(surface_exists(c)));
// A device reset (any display change) frees every surface.
display_reset();
show_debug_message("after reset " + string(surface_exists(b)));
