won = false;
// The burst where a coin is taken: golden sparks that fly out, slow down and fade, added to
// what is behind them.
global.coin_sparks = part_system_create();
part_system_depth(global.coin_sparks, -50);
global.coin_spark = part_type_create();
part_type_shape(global.coin_spark, pt_shape_flare);
part_type_size(global.coin_spark, 0.2, 0.4, -0.008, 0);
part_type_speed(global.coin_spark, 1.5, 4, -0.12, 0);
part_type_direction(global.coin_spark, 0, 360, 0, 0);
part_type_color2(global.coin_spark, c_yellow, c_orange);
part_type_alpha2(global.coin_spark, 1, 0);
part_type_life(global.coin_spark, 18, 30);
part_type_blend(global.coin_spark, true);
