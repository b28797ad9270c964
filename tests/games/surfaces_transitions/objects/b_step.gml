transition_kind = 40;
transition_steps = 0;
show_debug_message("steps " + string(transition_steps));
room_goto(rm_c);
