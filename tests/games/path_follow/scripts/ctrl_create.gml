// Following: one by speed factors, then one per end action.
a = instance_create(200, 100, obj_runner); a.tag = 'speed';
with (a) path_start(pth_square, 30, 0, false);
a = instance_create(100, 100, obj_runner); a.tag = 'stop';
with (a) path_start(pth_square, 150, 0, false);
a = instance_create(100, 100, obj_runner); a.tag = 'restart';
with (a) path_start(pth_square, 150, 1, false);
a = instance_create(100, 100, obj_runner); a.tag = 'reverse';
with (a) path_start(pth_square, 150, 3, false);
a = instance_create(100, 100, obj_runner); a.tag = 'cont';
with (a) { path_start(pth_open, 80, 2, false); path_orientation = 90; path_scale = 2; }
// Backwards and absolute: starts at the end of the open path, at its own coordinates.
a = instance_create(0, 0, obj_runner);
with (a) { path_start(pth_open, -10, 0, true); show_debug_message('back ' + string(x) + ' ' + string(y) + ' ' + string(path_position)); path_end(); show_debug_message('ended ' + string(path_index)); }
// Not followed: a missing path, a path of one point; a zero speed keeps the path but no motion.
with (a) { path_start(99, 10, 0, false); show_debug_message('missing ' + string(path_index)); }
with (a) { path_start(pth_one, 10, 0, false); show_debug_message('one point ' + string(path_index) + ' ' + string(path_get_length(pth_one))); }
show_debug_message('square ' + string(path_get_length(pth_square)) + ' ' + string(path_get_x(pth_square, 0.25)) + ' ' + string(path_get_y(pth_square, 0.25)) + ' ' + string(path_get_speed(pth_square, 0.5)) + ' ' + string(path_get_speed(pth_square, 0.1)));
// Editing a path made at run time.
p = path_add();
show_debug_message(string(p) + ' ' + path_get_name(p) + ' ' + string(path_get_closed(p)) + ' ' + string(path_get_length(p)));
path_add_point(p, 0, 0, 100); path_add_point(p, 100, 0, 50); path_add_point(p, 100, 100, 100);
show_debug_message('closed ' + string(path_get_length(p)) + ' ' + string(path_get_x(p, 0.5)) + ' ' + string(path_get_y(p, 0.5)) + ' ' + string(path_get_speed(p, 0.5)));
show_debug_message('outside ' + string(path_get_point_speed(p, 5)) + ' ' + string(path_get_point_x(p, -1)) + ' ' + string(path_get_length(99)) + ' ' + path_get_name(99) + ' ' + string(path_exists(99)));
path_set_precision(p, 12); path_set_kind(p, 5);
show_debug_message('settings ' + string(path_get_precision(p)) + ' ' + string(path_get_kind(p)));
path_insert_point(p, 1, 50, 50, 100); path_insert_point(p, 9, 1, 1, 1);
show_debug_message('inserted ' + string(path_get_number(p)) + ' ' + string(path_get_point_x(p, 1)));
path_delete_point(p, 1); path_delete_point(p, 3);
path_change_point(p, 2, 100, 200, 100);
path_shift(p, 10, 20); path_mirror(p); path_flip(p); path_rotate(p, 90); path_scale(p, 2, 0.5); path_reverse(p);
s = 'points';
for (i = 0; i < path_get_number(p); i += 1) s += ' ' + string(path_get_point_x(p, i)) + ',' + string(path_get_point_y(p, i));
show_debug_message(s);
path_set_closed(p, false);
show_debug_message('open ' + string(path_get_length(p)));
q = path_duplicate(p); path_append(q, p);
show_debug_message('copy ' + string(q) + ' ' + string(path_get_number(q)) + ' ' + string(path_get_closed(q)));
path_assign(q, pth_square);
show_debug_message('assigned ' + string(path_get_kind(q)) + ' ' + string(path_get_number(q)) + ' ' + string(path_get_length(q)));
show_debug_message('deleted ' + string(path_delete(q)) + ' ' + string(path_exists(q)));
// Each of these reports its error (standard error) and goes on.
show_debug_message('again ' + string(path_delete(q)) + ' ' + string(path_duplicate(77)));
path_append(p, 77); path_append(77, p); path_assign(50, p); path_assign(p, 77);
path_clear_points(p);
show_debug_message('cleared ' + string(path_get_length(p)) + ' ' + string(path_get_number(p)));
