steps = 0;
// Information of every kind, missing ids included.
show_debug_message('sprite ' + scr_sprite(spr_box) + ' exists ' + string(sprite_exists(spr_box)) + string(sprite_exists(0.4)) + string(sprite_exists(1)));
show_debug_message('missing sprite ' + sprite_get_name(-1) + ' ' + sprite_name(7) + ' ' + string(sprite_get_width(-1)) + ' ' + string(sprite_get_precise(99)) + ' ' + string(sprite_get_number(3)));
show_debug_message('background ' + scr_bg(bg_tile) + ' ' + string(background_exists(bg_tile)) + ' ' + background_name(5) + ' ' + string(background_get_height(5)));
show_debug_message('font ' + font_get_name(fnt_main) + ' ' + font_get_fontname(fnt_main) + ' ' + string(font_get_size(fnt_main)) + ' ' + string(font_get_bold(fnt_main)) + string(font_get_italic(fnt_main)) + ' ' + string(font_get_first(fnt_main)) + '-' + string(font_get_last(fnt_main)) + ' [' + font_get_fontname(4) + '] ' + string(font_get_size(4)) + ' ' + string(font_exists(4)));
show_debug_message('script ' + script_get_name(scr_sum) + ' ' + script_name(scr_bad) + ' ' + string(script_exists(scr_sum)) + string(script_exists(40)) + ' ' + script_get_name(40) + ' [' + script_get_text(40) + '] ' + script_get_text(scr_sum));
show_debug_message('time line ' + timeline_get_name(tl_main) + ' ' + string(timeline_exists(tl_main)) + string(timeline_exists(1)) + ' ' + timeline_name(1));
show_debug_message('object ' + object_get_name(obj_child) + ' ' + string(object_exists(obj_other)) + string(object_exists(9)) + ' ' + object_name(9) + ' spr ' + string(object_get_sprite(obj_base)) + ' solid ' + string(object_get_solid(obj_base)) + ' vis ' + string(object_get_visible(obj_base)) + ' depth ' + string(object_get_depth(obj_base)) + ' pers ' + string(object_get_persistent(obj_base)) + ' mask ' + string(object_get_mask(obj_base)) + ' parent ' + string(object_get_parent(obj_child)) + string(object_get_parent(obj_base)) + ' missing ' + string(object_get_depth(9)) + string(object_get_visible(-1)));
show_debug_message('ancestor ' + string(object_is_ancestor(obj_child, obj_base)) + string(object_is_ancestor(obj_base, obj_child)) + string(object_is_ancestor(obj_child, obj_child)) + string(object_is_ancestor(obj_child, -1)) + ' ' + string(object_is_ancestor(9, obj_base)));
show_debug_message('room ' + room_get_name(rm_spare) + ' ' + room_name(rm_main) + ' ' + string(room_exists(rm_spare)) + string(room_exists(2)) + ' ' + room_get_name(2) + ' next ' + string(room_next(rm_main)) + string(room_next(rm_spare)));

// Sprites from files: frames side by side, GIF sub-images, a bitmap saved and read back.
a = sprite_add('strip.png', 3, 1, 1, 0, 0, 2, 1);
show_debug_message('strip ' + string(a) + ' ' + scr_sprite(a));
sprite_save(a, 0, 'frame0.bmp');
s = sprite_add('frame0.bmp', 1, 1, 1, 0, 0, 0, 0);
show_debug_message('saved ' + string(s) + ' ' + scr_sprite(s));
g = sprite_add('ANIM.GIF', 0, 1, 1, 0, 0, 0, 0);
show_debug_message('gif ' + string(g) + ' ' + scr_sprite(g));
show_debug_message('refused ' + string(sprite_add('broken.gif', 1, 1, 1, 0, 0, 0, 0)) + string(sprite_add('huge.png', 1, 1, 1, 0, 0, 0, 0)) + string(sprite_add('corrupt.png', 1, 1, 1, 0, 0, 0, 0)) + string(sprite_add('missing.png', 1, 1, 1, 0, 0, 0, 0)) + ' ' + scr_err());
h = sprite_add('alpha.png', 1, 0.5, 0, 0, 0.5, 0, 0);
show_debug_message('half flags ' + string(h) + ' ' + scr_sprite(h));
h2 = sprite_add_alpha('alpha.png', 1, 0, 1, 1, 0);
show_debug_message('alpha ' + string(h2) + ' ' + scr_sprite(h2));
show_debug_message('replace ' + string(sprite_replace(a, 'anim.gif', 0, 1, 1, 0, 0, 4, 4)) + ' ' + scr_sprite(a));
show_debug_message('replace missing file ' + string(sprite_replace(a, 'nothing.png', 1, 1, 1, 0, 0, 0, 0)) + ' ' + scr_sprite(a) + ' ' + scr_err());
show_debug_message('replace missing sprite ' + string(sprite_replace(99, 'strip.png', 1, 1, 1, 0, 0, 0, 0)) + string(sprite_replace_alpha(-1, 'alpha.png', 1, 1, 0, 0, 0)) + ' ' + scr_err());

// Origin, box and precise setters.
sprite_set_offset(a, 5, -1);
sprite_set_bbox(a, 1, 1, 2, 2);
show_debug_message('offset ' + scr_sprite(a));
sprite_set_bbox_mode(a, 2);
sprite_set_bbox(a, 1, 0, 2, 1);
show_debug_message('manual ' + scr_sprite(a));
sprite_set_bbox_mode(a, 1);
sprite_set_bbox_mode(a, 7);
sprite_set_precise(a, 0);
show_debug_message('full ' + scr_sprite(a));

// Copies, merges, deletions and the errors of each.
d = sprite_duplicate(a);
show_debug_message('duplicate ' + string(d) + ' ' + scr_sprite(d) + ' missing ' + string(sprite_duplicate(-3)) + ' ' + scr_err());
sprite_assign(d, spr_box);
show_debug_message('assign ' + scr_sprite(d));
sprite_assign(d, 99);
show_debug_message('assign missing ' + scr_err() + ' ' + scr_sprite(d));
sprite_merge(d, a);
show_debug_message('merge ' + scr_sprite(d));
sprite_merge(99, a);
show_debug_message('merge to missing ' + scr_err());
sprite_merge(d, 99);
show_debug_message('merge from missing ' + scr_err());
show_debug_message('delete ' + string(sprite_delete(a)) + string(sprite_exists(a)) + ' ' + sprite_get_name(a) + ' again ' + string(sprite_delete(a)) + ' ' + scr_err());
show_debug_message('next slot ' + string(sprite_duplicate(spr_box)));
sprite_save(99, 0, 'x.bmp');
show_debug_message('save missing ' + scr_err());
sprite_save(spr_box, 0, '');
show_debug_message('save unnamed ' + scr_err());
sprite_save(spr_box, 5, 'none.bmp');
show_debug_message('save beyond frames ' + string(sprite_add('none.bmp', 1, 1, 1, 0, 0, 0, 0)) + ' ' + scr_err());

// Backgrounds.
b = background_add('pic.bmp', 0, 0, 0);
show_debug_message('bmp ' + string(b) + ' ' + scr_bg(b) + ' refused ' + string(background_add('huge.png', 0, 0, 0)) + string(background_add('missing.bmp', 0, 0, 0)));
c = background_create_color(10, 5, c_red, 1);
show_debug_message('color ' + string(c) + ' ' + scr_bg(c));
show_debug_message('gradient ' + scr_bg(background_create_gradient(100, 50, c_black, c_white, 0, 0.5)));
show_debug_message('too large ' + string(background_create_color(100000, 100000, c_red, 0)) + ' ' + scr_err());
show_debug_message('replace ' + string(background_replace(b, 'strip.png', 1, 0, 0)) + ' ' + scr_bg(b) + ' missing ' + string(background_replace(77, 'strip.png', 1, 0, 0)) + ' ' + scr_err());
e = background_duplicate(b);
background_assign(e, bg_tile);
show_debug_message('duplicate ' + string(e) + ' ' + scr_bg(e) + ' missing ' + string(background_duplicate(77)) + ' ' + scr_err());
background_assign(e, 55);
show_debug_message('assign missing ' + scr_err());
show_debug_message('delete ' + string(background_delete(c)) + string(background_exists(c)) + ' again ' + string(background_delete(c)) + ' ' + scr_err());
background_save(b, 'bg.bmp');
show_debug_message('saved ' + scr_bg(background_add('bg.bmp', 0, 0, 0)));
background_save(c, 'x.bmp');
show_debug_message('save missing ' + scr_err());
background_save(b, '');
show_debug_message('save unnamed ' + scr_err());
show_debug_message('alpha ' + scr_bg(background_add_alpha('alpha.png', 1)));

// Fonts: a system font with its range clamped, sprite fonts measured.
f = font_add('Arial', 12, 1, 0, -5, 300);
show_debug_message('font ' + string(f) + ' ' + font_get_name(f) + ' ' + font_get_fontname(f) + ' ' + string(font_get_size(f)) + ' ' + string(font_get_bold(f)) + ' ' + string(font_get_first(f)) + '-' + string(font_get_last(f)));
fs = font_add_sprite(spr_box, 65, 1, 2);
draw_set_font(fs);
show_debug_message('sprite font ' + string(fs) + ' [' + font_get_fontname(fs) + '] ' + string(font_get_first(fs)) + '-' + string(font_get_last(fs)) + ' width ' + string(string_width('AAA')) + ' missing ' + string(font_add_sprite(99, 65, 1, 2)) + ' ' + scr_err());
show_debug_message('replace ' + string(font_replace_sprite(f, spr_box, 48, 0, 0)) + ' ' + font_get_name(f) + ' ' + string(font_get_first(f)) + '-' + string(font_get_last(f)));
draw_set_font(f);
show_debug_message('fixed width ' + string(string_width('00')));
show_debug_message('replace missing ' + string(font_replace(99, 'Arial', 10, 0, 0, 32, 127)) + ' ' + scr_err() + ' ' + string(font_replace_sprite(f, 99, 48, 0, 0)) + ' ' + scr_err());
show_debug_message('delete ' + string(font_delete(fs)) + string(font_exists(fs)) + ' again ' + string(font_delete(fs)) + ' ' + scr_err());
draw_set_font(-1);

// Scripts by index.
show_debug_message('execute ' + string(script_execute(scr_sum, 1, 2, 3)));
script_execute(scr_outer, 7, 8);
show_debug_message('missing ' + string(script_execute(99, 1)) + ' ' + scr_err());
script_execute(scr_bad);
show_debug_message('failing ' + scr_err());

// A time line made at run time; one moment clears itself while it runs.
t = timeline_add();
timeline_moment_add(t, 3, "show_debug_message('moment 3 a ' + string(timeline_position))");
timeline_moment_add(t, 3, "show_debug_message('moment 3 b')");
timeline_moment_add(t, 1, "show_debug_message('moment 1'); timeline_moment_clear(timeline_index, 1); show_debug_message('cleared itself')");
timeline_moment_add(t, 2, "show_debug_message('never: cleared')");
timeline_moment_clear(t, 2);
timeline_moment_clear(t, 9);
timeline_index = t;
show_debug_message('time line ' + string(t) + ' ' + timeline_get_name(t) + ' delete ' + string(timeline_delete(tl_main)) + string(timeline_exists(tl_main)) + ' again ' + string(timeline_delete(tl_main)) + ' ' + scr_err());

// An object defined at run time, its parent refused when it would close a cycle.
o = object_add();
object_event_add(o, ev_create, 0, "show_debug_message('new object create ' + object_get_name(object_index))");
object_event_add(o, ev_step, ev_step_normal, "show_debug_message('new object step'); object_event_clear(object_index, ev_step, ev_step_normal); show_debug_message('after clear')");
object_event_add(o, 11, 0, "show_debug_message('never: no such event type')");
object_set_sprite(o, spr_box);
object_set_depth(o, -7);
object_set_visible(o, 0);
object_set_parent(o, obj_base);
object_set_parent(obj_base, o);
show_debug_message('cycle ' + scr_err() + ' ' + string(object_get_parent(obj_base)));
object_set_parent(obj_child, obj_child);
show_debug_message('self ' + scr_err() + ' ' + string(object_get_parent(obj_child)));
object_set_parent(obj_child, 99);
show_debug_message('missing parent ' + scr_err() + ' ' + string(object_get_parent(obj_child)));
n = instance_create(0, 0, o);
with (n) event_user(0);
show_debug_message('object ' + string(o) + ' ' + object_get_name(o) + ' depth ' + string(n.depth) + ' sprite ' + string(n.sprite_index) + ' visible ' + string(n.visible) + ' family ' + string(instance_number(obj_base)) + ' ancestor ' + string(object_is_ancestor(o, obj_base)));
object_set_parent(o, -5);
show_debug_message('parent cleared ' + string(object_get_parent(o)) + ' delete missing ' + string(object_delete(99)) + ' ' + scr_err());

// A room built at run time; the running room does not change.
r = room_add();
room_set_width(r, 200);
room_set_height(r, 150);
room_set_caption(r, 'built');
room_set_persistent(r, 0);
room_set_background_color(r, c_red, 1);
room_set_code(r, "show_debug_message('built room code ' + string(room_width) + 'x' + string(room_height) + ' ' + room_caption + ' colour ' + string(background_color) + ' layer ' + string(background_visible[0]) + string(background_index[0]))");
show_debug_message('instance ' + string(room_instance_add(r, 10.5, 20, obj_base)) + ' missing room ' + string(room_instance_add(99, 0, 0, obj_base)));
show_debug_message('tiles ' + string(room_tile_add(r, bg_tile, 0, 0, 16, 8, 5, 5, 10)) + string(room_tile_add_ext(r, bg_tile, 0, 0, 8, 8, 0, 0, -1, 2, 2, 0.5)) + ' missing room ' + string(room_tile_add(99, bg_tile, 0, 0, 8, 8, 0, 0, 0)) + ' ' + scr_err() + ' missing background ' + string(room_tile_add(r, 99, 0, 0, 8, 8, 0, 0, 0)) + ' ' + scr_err());
room_set_view(r, 0, 1, 0, 0, 100, 75, 0, 0, 200, 150, 10, 10, -1, -1, -1);
room_set_view(r, -1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, -1);
room_set_view_enabled(r, 1);
room_set_background(r, 0, 1, 0, bg_tile, 0, 0, 1, 1, 0, 0, 1);
room_set_background(r, 8, 1, 0, bg_tile, 0, 0, 1, 1, 0, 0, 1);
d = room_duplicate(r);
room_instance_clear(d);
room_tile_clear(d);
room_assign(rm_spare, r);
show_debug_message('room ' + string(r) + ' ' + room_get_name(r) + ' duplicate ' + string(d) + ' ' + room_get_name(d) + ' missing ' + string(room_duplicate(99)) + ' ' + scr_err());
room_assign(rm_spare, 99);
show_debug_message('assign missing ' + scr_err() + ' ' + room_get_name(rm_spare));
room_set_width(rm_main, 999);
room_set_caption(99, 'x');
show_debug_message('running room ' + string(room_width) + ' ' + room_caption + ' next ' + string(room_next(rm_spare)));
