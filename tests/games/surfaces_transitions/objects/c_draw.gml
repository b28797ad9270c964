// Forgets to send drawing back to the screen once.
if (step == 1) {
  s = surface_create(8, 8);
  surface_set_target(s);
}
