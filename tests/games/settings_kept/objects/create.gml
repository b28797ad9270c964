var f, runs;
// Settings in an INI file of the working folder.
ini_open('Settings.ini');
runs = ini_read_real('Stats', 'Runs', 0);
show_debug_message('ini name ' + ini_read_string('Player', 'Name', 'none') + ' runs ' + string(runs) + ' ratio ' + ini_read_string('stats', 'ratio', '?') + ' section ' + string(ini_section_exists('PLAYER')));
ini_write_string('Player', 'Name', 'Ann');
ini_write_real('Stats', 'Runs', runs + 1);
ini_write_real('Stats', 'Ratio', 1 / 4);
ini_write_string('Temp', 'Gone', 'x');
ini_section_delete('temp');
ini_close();
// The whole file, line by line.
f = file_text_open_read('settings.ini');
while (!file_text_eof(f)) { show_debug_message('ini | ' + file_text_read_string(f)); file_text_readln(f); }
file_text_close(f);
// Settings in the registry: the game's own key, and a key of its choosing under another root.
show_debug_message('registry name [' + registry_read_string('Name') + '] best ' + string(registry_read_real('BEST')) + ' exists ' + string(registry_exists('best')));
registry_write_string('Name', 'Bob');
registry_write_real('Best', registry_read_real('best') + 10.5);
registry_set_root(1);
show_debug_message('machine [' + registry_read_string_ext('\Software\ZorvexTest', 'Where') + '] user [' + registry_read_string('Where') + ']');
registry_write_string_ext('Software\ZorvexTest', 'Where', 'machine');
game_end();
