show_debug_message('script ' + string(argument0 + argument1 + argument2 + argument3 + argument4) + ' ' + string(x));
return 1;
