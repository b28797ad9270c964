// Room-coordinate stripes seen through the doubled view: behind everything else.
for (i = 0; i < 200; i += 16) {
  draw_set_color(make_color_rgb(200, 200, 200));
  draw_rectangle(i, 0, i + 7, 149, false);
}
