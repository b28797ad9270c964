t = 0;
// The Ogg file cannot be a sample of the mixer: preparing it at the start made it multimedia.
show_debug_message("kinds " + string(sound_get_kind(snd_ogg)) + " " + string(sound_get_kind(snd_sine)) + " " + string(sound_get_kind(snd_midi)) + " " + string(sound_get_kind(99)));
show_debug_message("names " + sound_get_name(snd_midi) + " " + sound_name(99) + " " + string(sound_exists(snd_sine)) + string(sound_exists(99)) + " " + string(sound_get_preload(snd_low)));
// No drive: every CD function answers as for a missing disc.
show_debug_message("cd " + string(cd_present()) + string(cd_number()) + string(cd_playing()) + string(cd_paused()) + string(cd_track()) + string(cd_length()) + string(cd_position()) + string(cd_track_position()) + " [" + MCI_command("status cdaudio mode") + "]" + " [" + MCI_command("fly me to the moon") + "]");
sound_play(snd_sine);
show_debug_message("playing at once " + string(sound_isplaying(snd_sine)));
