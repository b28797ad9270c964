t += 1;
if (t == 2) show_debug_message("step 2 " + string(sound_isplaying(snd_sine)) + string(sound_isplaying(snd_low)) + string(sound_isplaying(99)));
if (t == 10) {
  sound_stop(snd_sine);
  show_debug_message("stopped " + string(sound_isplaying(snd_sine)));
}
if (t == 21) { sound_pan(snd_sine, 0.5); sound_play(snd_sine); }
if (t == 31) { sound_stop(snd_sine); sound_pan(snd_sine, 0); sound_volume(snd_sine, 0.9); sound_play(snd_sine); }
if (t == 41) { sound_stop(snd_sine); sound_volume(snd_sine, 1); sound_global_volume(0.8); sound_play(snd_sine); }
if (t == 51) { sound_stop(snd_sine); sound_global_volume(1); sound_loop(snd_low); }
if (t == 61) {
  sound_play(snd_high);
  show_debug_message("background replaced " + string(sound_isplaying(snd_low)) + string(sound_isplaying(snd_high)));
}
if (t == 71) { sound_stop(snd_high); sound_play(snd_ogg); }
if (t == 72) show_debug_message("ogg " + string(sound_isplaying(snd_ogg)) + string(sound_isplaying(snd_high)));
if (t == 81) { sound_stop(snd_ogg); sound_play(snd_midi); }
if (t == 82) show_debug_message("midi " + string(sound_isplaying(snd_midi)) + string(sound_isplaying(snd_ogg)));
if (t == 91) sound_stop(snd_midi);
if (t == 99) {
  sound_effect_set(snd_tick, se_echo);
  sound_effect_echo(snd_tick, 50, 0, 100, 100, 0);
  sound_effect_echo(snd_tick, 50, 0, 0, 100, 0);  // a delay of 0 ms is out of range: nothing
  sound_play(snd_tick);
}
if (t == 105) {
  sound_3d_set_sound_position(snd_3d, 4, 0, 0);
  sound_3d_set_sound_position(snd_sine, 4, 0, 0);  // not a 3D sound: nothing
  sound_play(snd_3d);
}
if (t == 115) sound_stop(snd_3d);
if (t == 129) room_speed = 11;
