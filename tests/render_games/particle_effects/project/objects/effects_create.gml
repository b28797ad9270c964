// Ten effects in a grid of 80 x 60 cells, medium size; below and above the block bottom right.
colors = 0;
colors[0] = c_orange; colors[1] = c_aqua; colors[2] = c_lime; colors[3] = c_yellow;
colors[4] = c_gray; colors[5] = c_silver; colors[6] = c_yellow; colors[7] = c_white;
colors[8] = c_fuchsia; colors[9] = c_white;
for (k = 0; k <= ef_cloud; k += 1) {
  effect_create_above(k, 40 + (k mod 4) * 80, 30 + (k div 4) * 60, 1, colors[k]);
}
effect_create_below(ef_explosion, 216, 200, 2, c_red);
effect_create_above(ef_ring, 264, 200, 0, c_white);
// Kinds outside 0..11 make nothing.
effect_create_above(12, 160, 120, 1, c_white);
effect_create_above(-1, 160, 120, 1, c_white);
