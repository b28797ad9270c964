n += 1;
show_debug_message("two " + string(n) + " count " + string(part_particles_count(global.ps)));
if (n == 3) {
  part_system_automatic_update(global.ps, false);
  part_emitter_destroy(global.ps, 0);
  part_system_update(global.ps);
  show_debug_message("by hand " + string(part_particles_count(global.ps)) + " emitter "
    + string(part_emitter_exists(global.ps, 0)));
  part_system_destroy(global.ps);
  show_debug_message("destroyed " + string(part_system_exists(global.ps)) + " "
    + string(part_particles_count(global.ps)));
}
