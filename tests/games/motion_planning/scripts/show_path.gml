// argument0: a label, argument1: a path; prints its points.
var s, i;
s = argument0 + ' ' + string(path_get_number(argument1)) + ':';
for (i = 0; i < path_get_number(argument1); i += 1) s += ' ' + string(path_get_point_x(argument1, i)) + ',' + string(path_get_point_y(argument1, i));
show_debug_message(s);
