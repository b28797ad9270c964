var s;
s = argument0;
return sprite_get_name(s) + ' n' + string(sprite_get_number(s)) + ' ' + string(sprite_get_width(s)) + 'x' + string(sprite_get_height(s)) + ' off ' + string(sprite_get_xoffset(s)) + ',' + string(sprite_get_yoffset(s)) + ' box ' + string(sprite_get_bbox_left(s)) + ',' + string(sprite_get_bbox_top(s)) + ',' + string(sprite_get_bbox_right(s)) + ',' + string(sprite_get_bbox_bottom(s)) + ' m' + string(sprite_get_bbox_mode(s)) + ' tspp ' + string(sprite_get_transparent(s)) + string(sprite_get_smooth(s)) + string(sprite_get_preload(s)) + string(sprite_get_precise(s));
