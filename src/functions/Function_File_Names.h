// File names as games split them: pure text, with '\' and ':' as the only separators ('/' is
// not one), so names handed to games carry '\'.
#pragma once

#include <string>
#include <string_view>

namespace zorvex {

// The text after the last separator.
std::string FilenameName(std::string_view name);
// Up to and including the last separator; "" when there is none.
std::string FilenamePath(std::string_view name);
// FilenamePath without its final '\', unless the character before it is a separator or the
// '\' is the first character ("C:\" and "\" stay).
std::string FilenameDir(std::string_view name);
// "C:" of "C:\x"; "\\server\share" of "\\server\share\x"; else "".
std::string FilenameDrive(std::string_view name);
// From the last '.' after the last separator, the '.' included; "" when there is none.
std::string FilenameExt(std::string_view name);
// The name without that extension, followed by ext.
std::string FilenameChangeExt(std::string_view name, std::string_view ext);

}  // namespace zorvex
