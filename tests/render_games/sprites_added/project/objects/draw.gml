if (room != rm) exit;
for (i = 0; i < 3; i += 1) {
  draw_sprite_ext(strip, i, 8 + i * 24, 8, 4, 4, 0, c_white, 1);
  draw_sprite_ext(gif, i, 8 + i * 24, 32, 4, 4, 0, c_white, 1);
}
draw_background(grad, 8, 48);
draw_background(fade, 8, 80);
if (shot >= 0) draw_sprite(shot, 0, 88, 64);
