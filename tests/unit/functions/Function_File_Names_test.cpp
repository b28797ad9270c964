/*
 * Checks the file-name helpers against a table of names, each row giving the expected name, path,
 * folder, drive and extension, and then checks extension replacement against a second table.
 */
#include "functions/Function_File_Names.h"

#include <gtest/gtest.h>

namespace zorvex {
namespace {

// Worked out from the rules: '\' and ':' separate, '/' does not.
TEST(FunctionFileNames, SplitByBackslashAndColonOnly) {
  struct Case {
    const char *name, *file, *path, *dir, *drive, *ext;
  } cases[] = {
      {"C:\\games\\a.txt", "a.txt", "C:\\games\\", "C:\\games", "C:", ".txt"},
      {"C:\\a.txt", "a.txt", "C:\\", "C:\\", "C:", ".txt"},
      {"C:a.txt", "a.txt", "C:", "C:", "C:", ".txt"},
      {"C:\\x.dir\\file", "file", "C:\\x.dir\\", "C:\\x.dir", "C:", ""},
      {"a/b.txt", "a/b.txt", "", "", "", ".txt"},
      {"\\a.txt", "a.txt", "\\", "\\", "", ".txt"},
      {"a\\\\b", "b", "a\\\\", "a\\\\", "", ""},
      {"\\\\server\\share\\dir\\f.tar.gz", "f.tar.gz", "\\\\server\\share\\dir\\",
       "\\\\server\\share\\dir", "\\\\server\\share", ".gz"},
      {"\\\\server\\share", "share", "\\\\server\\", "\\\\server", "\\\\server\\share", ""},
      {"name.", "name.", "", "", "", "."},
      {"", "", "", "", "", ""},
  };
  // Each failure prints its input name, so a mismatch shows which row failed; "a/b.txt" keeps its
  // slash inside the file name because only '\' and ':' split.
  for (const Case& c : cases) {
    EXPECT_EQ(FilenameName(c.name), c.file) << c.name;
    EXPECT_EQ(FilenamePath(c.name), c.path) << c.name;
    EXPECT_EQ(FilenameDir(c.name), c.dir) << c.name;
    EXPECT_EQ(FilenameDrive(c.name), c.drive) << c.name;
    EXPECT_EQ(FilenameExt(c.name), c.ext) << c.name;
  }
  struct Change {
    const char *name, *ext, *result;
  } changes[] = {
      {"a.txt", ".dat", "a.dat"},
      {"a", ".dat", "a.dat"},
      {"C:\\x.dir\\f", ".b", "C:\\x.dir\\f.b"},
      {"a.b.c", "", "a.b"},
      {"dir.x\\", ".y", "dir.x\\.y"},
  };
  // Only the last extension after the last separator is replaced: "a.b.c" with "" gives "a.b", and
  // "dir.x\" has an empty name, so ".y" is simply appended.
  for (const Change& c : changes)
    EXPECT_EQ(FilenameChangeExt(c.name, c.ext), c.result) << c.name;
}

}  // namespace
}  // namespace zorvex
