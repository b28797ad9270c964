steps += 1;
if (steps == 2) {
  // Instances keep drawing and colliding with a deleted sprite.
  show_debug_message('delete used sprite ' + string(sprite_delete(spr_box)) + ' ' + string(instance_position(40, 8, obj_child)));
}
if (steps == 4) room_goto(r);
