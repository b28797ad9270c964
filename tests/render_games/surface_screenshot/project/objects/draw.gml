// The surface in the bottom-right quarter; the rest is the green room.
draw_surface(s, 16, 16);
