// The caller's arguments come back after script_execute.
show_debug_message('outer ' + string(script_execute(scr_sum, 1)) + ' keeps ' + string(argument0) + string(argument1));
