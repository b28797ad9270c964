n += 1;
show_debug_message("one " + string(n) + " count " + string(part_particles_count(global.ps))
  + " effects " + string(part_particles_count(1)));
if (n == 2) room_goto_next();
