// A transition of our own: reports what it is given, shows the new room.
show_debug_message("frame t=" + string(argument4) + " " + string(argument2) + "x" + string(argument3)
  + " old " + string(surface_getpixel(argument0, 5, 5)) + " new " + string(surface_getpixel(argument1, 5, 5))
  + " self " + string(id));
draw_surface(argument1, 0, 0);
