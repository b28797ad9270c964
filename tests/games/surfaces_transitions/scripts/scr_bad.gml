show_debug_message("bad t=" + string(argument4));
x = undefined_variable;
