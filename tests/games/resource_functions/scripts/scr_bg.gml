var b;
b = argument0;
return background_get_name(b) + ' ' + string(background_get_width(b)) + 'x' + string(background_get_height(b)) + ' tsp ' + string(background_get_transparent(b)) + string(background_get_smooth(b)) + string(background_get_preload(b));
