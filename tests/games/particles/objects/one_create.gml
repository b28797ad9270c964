// Ids that name nothing do nothing and answer 0 (-1 for an emitter of a missing system).
pt = part_type_create();
show_debug_message("type " + string(pt) + " " + string(part_type_exists(pt)) + " "
  + string(part_type_exists(pt + 1)) + " " + string(part_type_exists(-1)));
ps = part_system_create();
show_debug_message("system " + string(ps) + " " + string(part_system_exists(ps)) + " "
  + string(part_system_exists(7)) + " count " + string(part_particles_count(7)));
part_type_life(pt, 3.4, 2.6);  // rounded: 3 and 3
part_particles_create(ps, 10, 20, pt, 5);
part_particles_create(ps, 10, 20, pt, -1);     // a chance of 1 in 1
part_particles_create(ps, 10, 20, pt + 5, 5);  // no such type
part_particles_create(9, 10, 20, pt, 5);       // no such system
part_type_size(99, 1, 1, 1, 1);
part_system_depth(-3, 5);
part_emitter_burst(ps, 4, pt, 10);
show_debug_message("count " + string(part_particles_count(ps)));
em = part_emitter_create(ps);
show_debug_message("emitter " + string(em) + " " + string(part_emitter_create(9)) + " "
  + string(part_emitter_exists(ps, em)) + " " + string(part_emitter_exists(ps, em + 1)));
part_emitter_region(ps, em, 0, 10, 0, 10, ps_shape_rectangle, ps_distr_linear);
part_emitter_stream(ps, em, pt, 2);
global.ps = ps;
effect_create_above(ef_explosion, 50, 50, 1, c_red);
show_debug_message("effect types " + string(part_type_exists(35)) + " "
  + string(part_type_exists(36)) + " effects " + string(part_particles_count(1)));
n = 0;
