// A grey band across the room at depth 0: tiles deeper than 0 go behind it, the others in front.
draw_set_color(make_color_rgb(160, 160, 160));
draw_rectangle(0, 40, 127, 71, false);
