// Row 1 and 2: the fourteen shapes, one still particle each, tinted by hue.
shapes = part_system_create();
for (i = 0; i < 14; i += 1) {
  t = part_type_create();
  part_type_shape(t, i);
  part_type_size(t, 0.55, 0.55, 0, 0);
  part_type_life(t, 1000, 1000);
  part_type_color1(t, make_color_hsv(i * 18, 150, 255));
  part_particles_create(shapes, 20 + (i mod 7) * 40, 20 + (i div 7) * 40, t, 1);
}

// Bottom left: an additive burst from an ellipse emitter, yellow to red over life, falling,
// drawn at the system's position.
fire = part_system_create();
part_system_position(fire, 0, 100);
ft = part_type_create();
part_type_shape(ft, pt_shape_flare);
part_type_size(ft, 0.3, 0.5, -0.01, 0);
part_type_speed(ft, 0.5, 1.5, 0, 0);
part_type_direction(ft, 0, 360, 0, 0);
part_type_gravity(ft, 0.1, 270);
part_type_color2(ft, c_yellow, c_red);
part_type_alpha2(ft, 1, 0.3);
part_type_life(ft, 30, 30);
part_type_blend(ft, true);
em = part_emitter_create(fire);
part_emitter_region(fire, em, 20, 100, 10, 50, ps_shape_ellipse, ps_distr_linear);
part_emitter_burst(fire, em, ft, 60);

// Middle: an animated sprite type, newest drawn first, turning with its direction.
anim = part_system_create();
part_system_draw_order(anim, false);
at = part_type_create();
part_type_sprite(at, spr_anim, true, false, false);
part_type_scale(at, 2, 2);
part_type_orientation(at, 0, 0, 0, 0, true);
part_type_direction(at, 30, 30, 0, 0);
part_type_speed(at, 1, 1, 0, 0);
part_type_life(at, 1000, 1000);
for (i = 0; i < 4; i += 1) part_particles_create(anim, 112 + i * 26, 178 - i * 15, at, 1);

// Right: squares behind (depth 10) and in front (depth -10) of the block at depth 0.
back = part_system_create();
part_system_depth(back, 10);
front = part_system_create();
part_system_depth(front, -10);
sq = part_type_create();
part_type_shape(sq, pt_shape_square);
part_type_size(sq, 0.4, 0.4, 0, 0);
part_type_life(sq, 1000, 1000);
part_type_color1(sq, c_lime);
part_particles_create(back, 256, 136, sq, 1);
sq2 = part_type_create();
part_type_shape(sq2, pt_shape_disk);
part_type_size(sq2, 0.4, 0.4, 0, 0);
part_type_life(sq2, 1000, 1000);
part_type_color1(sq2, c_aqua);
part_particles_create(front, 288, 168, sq2, 1);
