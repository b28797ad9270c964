show_debug_message("in rm_b, kind " + string(transition_kind) + " define " + string(transition_define(40, "scr_bad")) + string(transition_exists(40)));
