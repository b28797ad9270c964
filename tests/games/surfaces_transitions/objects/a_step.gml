transition_steps = 4;
transition_kind = 30;
if (surface_exists(0)) show_debug_message("surface 0 should be gone");
room_goto(rm_b);
