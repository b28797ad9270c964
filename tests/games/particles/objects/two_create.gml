// The effects went at the room start; the game's own system stays.
show_debug_message("two count " + string(part_particles_count(global.ps)) + " effects "
  + string(part_particles_count(1)) + " " + string(part_system_exists(1)));
n = 0;
