// Sprites from a picture strip (three frames, black made see-through) and from a GIF (three
// sub-images: red, then blue kept under a row of green dots); a gradient background.
strip = sprite_add('strip.png', 3, 0, 1, 0, 0, 0, 0);
gif = sprite_add('anim.gif', 0, 0, 1, 0, 0, 0, 0);
grad = background_create_gradient(64, 16, c_black, c_white, 0, 0);
shot = -1;
steps = 0;
// Red, see-through where the gradient is dark.
fade = background_create_color(64, 16, c_red, 0);
background_set_alpha_from_background(fade, grad);
