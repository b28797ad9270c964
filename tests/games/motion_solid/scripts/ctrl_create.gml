// Walls (solid): (100, 0) 16 x 64, a floor at y 200 across the room, a block at (200, 100).
// The ghost at (50, 80) is not solid. Every box is 16 x 16 unless scaled.
b = instance_create(0, 20, obj_ball);
with (b) {
  move_contact_solid(0, -1); show_debug_message('contact ' + string(x) + ' ' + string(y));
  move_contact_solid(0, 10); show_debug_message('touching ' + string(x));
  x = 95; move_contact_solid(0, -1); show_debug_message('inside ' + string(x));
  move_outside_solid(180, -1); show_debug_message('outside ' + string(x));
  x = 95; move_outside_solid(180, 3); show_debug_message('limited ' + string(x));
  move_contact(180); show_debug_message('move_contact out ' + string(x));
  x = 0; move_contact(0); show_debug_message('move_contact in ' + string(x));
  x = 20; y = 150; move_contact_solid(270, -1); show_debug_message('down ' + string(x) + ' ' + string(y));
  x = 0; y = 80; move_contact_all(0, -1); show_debug_message('all ' + string(x));
  x = 0; move_contact_solid(0, 60); show_debug_message('solid only ' + string(x));
  x = 40; move_outside_all(180, -1); show_debug_message('out of all ' + string(x));
  x = 34; hspeed = 4; vspeed = 0; move_bounce_solid(false); show_debug_message('bounce solid ' + string(hspeed));
  move_bounce_all(false); show_debug_message('bounce all ' + string(hspeed));
  x = 84; y = 20; motion_set(0, 4); move_bounce(true);
  show_debug_message('precise ' + string(direction) + ' ' + string(hspeed) + ' ' + string(vspeed));
  x = 95; xprevious = 70; yprevious = 20; hspeed = 4; vspeed = 0; move_bounce_solid(false);
  show_debug_message('back ' + string(x) + ' ' + string(y) + ' ' + string(hspeed));
  x = 184; y = 84; hspeed = 4; vspeed = 4; move_bounce_solid(false);
  show_debug_message('corner ' + string(hspeed) + ' ' + string(vspeed));
  motion_set(90, 5);
  show_debug_message('set ' + string(hspeed) + ' ' + string(vspeed) + ' ' + string(direction) + ' ' + string(speed));
  motion_add(0, 5);
  show_debug_message('add ' + string(hspeed) + ' ' + string(vspeed) + ' ' + string(direction) + ' ' + string(speed));
  move_towards_point(x + 30, y + 40, 10);
  show_debug_message('towards ' + string(hspeed) + ' ' + string(vspeed) + ' ' + string(direction) + ' ' + string(speed));
  x = 47; y = 48; move_snap(32, 32);
  show_debug_message('snap ' + string(x) + ' ' + string(y) + ' ' + string(place_snapped(32, 32)));
  x = 33; show_debug_message('snapped ' + string(place_snapped(32, 32)) + ' ' + string(place_snapped(0, 32)));
  x = 330; move_wrap(true, false, 0); show_debug_message('wrap ' + string(x));
  x = -5; y = 250; move_wrap(true, false, 0); show_debug_message('wrap ' + string(x) + ' ' + string(y));
  x = 330; move_wrap(true, true, 8); show_debug_message('margin ' + string(x) + ' ' + string(y));
  ok = true;
  repeat (20) {
    move_random(16, 16);
    ok = ok && place_snapped(16, 16) && place_free(x, y) && bbox_left >= 0 && bbox_right < 320 && bbox_top >= 0 && bbox_bottom < 240;
  }
  show_debug_message('random ' + string(ok));
  speed = 0;
}
