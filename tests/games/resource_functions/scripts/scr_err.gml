// The last error's message without its context, on one line; '-' when there was none.
var m, p;
if (!error_occurred) return '-';
error_occurred = false;
m = error_last;
p = string_pos(':' + chr(13) + chr(10) + chr(13) + chr(10), m);
if (p > 0) m = string_delete(m, 1, p + 4);
m = string_replace_all(m, chr(13) + chr(10), '|');
return string_replace_all(m, chr(13), '|');
