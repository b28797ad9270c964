if (frame == 1) {
  draw_surface(surf, 4, 4);
  draw_surface_ext(surf, 50, 4, 1.5, 1, 0, c_white, 1);
  draw_surface_ext(surf, 150, 80, 1, 1, 90, c_aqua, 0.8);
  draw_surface_stretched(surf, 4, 40, 60, 20);
  draw_surface_stretched(surf, 4, 40, 0, 20);
  draw_surface_stretched_ext(surf, 70, 40, 30, 45, c_red, 0.5);
  draw_surface_part(surf, 10, 5, 20, 20, 4, 70);
  draw_surface_part_ext(surf, 10, 5, 20, 20, 30, 70, 2, 1.5, c_lime, 1);
  draw_surface_general(surf, 0, 0, 40, 30, 4, 110, 1, 1, 0, c_red, c_lime, c_blue, c_white, 1);
  draw_surface_general(surf, 20, 0, 20, 30, 110, 150, 2, 1, 30, c_white, c_white, c_white, c_white, 0.7);
} else {
  draw_surface_tiled(surf, -10, 5);
  draw_surface_tiled_ext(surf, 3, 0, 0.5, 2, c_white, 0.5);
}
