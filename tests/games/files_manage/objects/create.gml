var f, s, n, i;
if (secure_mode) {
  // The second run, with --secure, in the folder the first run left behind.
  show_debug_message('secure ' + string(secure_mode));
  error_occurred = false;
  f = file_text_open_write('Saves\new.txt');
  show_debug_message('write into a folder ' + string(f) + ' ' + string(error_occurred) + ' ' + string(file_exists('saves\new.txt')));
  error_occurred = false;
  file_delete('Saves\moved.bin');
  file_copy('notes.txt', 'Saves\c.txt');
  directory_create('Other\Dir');
  game_save('Saves\s.sav');
  show_debug_message('delete copy mkdir save ' + string(error_occurred) + ' ' + string(file_exists('saves\moved.bin')) + string(file_exists('saves\c.txt')) + string(directory_exists('other')) + string(file_exists('saves\s.sav')));
  error_occurred = false;
  execute_program('true', '', true);
  show_debug_message('program ' + string(error_occurred));
  error_occurred = false;
  registry_write_string_ext('Software\ZorvexTest', 'v', '1');
  show_debug_message('registry ' + string(error_occurred) + ' [' + registry_read_string_ext('Software\ZorvexTest', 'v') + ']');
  error_occurred = false;
  f = file_text_open_read('saves\moved.bin');
  show_debug_message('read through a folder ' + string(f) + ' ' + string(error_occurred));
  f = file_text_open_write('local.txt');
  file_text_write_string(f, 'mine');
  file_text_close(f);
  file_copy('local.txt', 'local2.txt');
  show_debug_message('working folder ' + string(error_occurred) + ' ' + string(file_exists('LOCAL2.TXT')));
  export_include_file_location('level.dat', 'level2.copy');
  show_debug_message('included ' + string(error_occurred) + string(file_exists('level2.copy')));
  game_end();
  exit;
}
show_debug_message('secure ' + string(secure_mode));
// A text file written with CR LF and read back line by line.
f = file_text_open_write('Notes.TXT');
file_text_write_string(f, 'hello');
file_text_write_real(f, 2.5);
file_text_writeln(f);
file_text_write_string(f, 'second line');
file_text_writeln(f);
file_text_write_real(f, -7);
file_text_write_real(f, 0.125);
file_text_close(f);
f = file_text_open_read('notes.txt');
show_debug_message('line 1 [' + file_text_read_string(f) + ']');
file_text_readln(f);
show_debug_message('line 2 [' + file_text_read_string(f) + ']');
file_text_readln(f);
n = file_text_read_real(f);
show_debug_message('numbers ' + string(n) + ' ' + string(file_text_read_real(f)) + ' eof ' + string(file_text_eof(f)));
file_text_close(f);
// Binary files byte by byte.
f = file_bin_open('data.bin', 1);
for (i = 0; i < 4; i += 1) file_bin_write_byte(f, i * 100);
file_bin_close(f);
f = file_bin_open('DATA.BIN', 0);
s = '';
n = file_bin_size(f);
for (i = 0; i < n; i += 1) s += string(file_bin_read_byte(f)) + ' ';
file_bin_close(f);
show_debug_message('bytes ' + s + 'size ' + string(n));
// Folders, copies, renames, searches and deletes, names in any letter case.
directory_create('Saves\Slot1');
file_copy('notes.txt', 'saves\slot1\copy.txt');
file_rename('data.bin', 'SAVES\moved.bin');
s = file_find_first('saves\*.*', fa_directory);
while (s != '') { show_debug_message('found ' + s); s = file_find_next(); }
s = file_find_first('N*.TXT', 0);
while (s != '') { show_debug_message('found here ' + s); s = file_find_next(); }
file_find_close();
show_debug_message('exists ' + string(file_exists('SAVES\SLOT1\COPY.TXT')) + string(file_exists('data.bin')) + string(directory_exists('saves\slot1')) + string(file_exists('saves')));
file_delete('saves\slot1\copy.txt');
show_debug_message('after delete ' + string(file_exists('saves\slot1\copy.txt')));
show_debug_message('attributes ' + string(file_attributes('saves', fa_directory)) + ' ' + string(file_attributes('notes.txt', fa_directory)) + ' ' + string(file_attributes('nothing', fa_directory)));
// Included files: one written into its folder at the start, one only on request.
export_include_file_location('level.dat', 'Saves\level.copy');
show_debug_message('included ' + string(file_exists('docs\guide.txt')) + string(file_exists('saves\level.copy')));
show_debug_message('names ' + filename_name(working_directory + '\notes.txt') + ' ' + filename_ext('a\b.tar.gz') + ' ' + filename_dir('C:\games\a.txt') + ' ' + filename_change_ext('level.txt', '.dat'));
game_end();
