// Rain and snow cover the room whatever the position given.
effect_create_above(ef_rain, -500, 900, 1, c_aqua);
effect_create_below(ef_snow, 0, 0, 0, c_white);
