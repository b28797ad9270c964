/*
 * Calls the game's file, environment and program functions the way game code does, and checks
 * their results, their messages and the files left on disk. Two helpers look a function up by name
 * and run its handler directly, while the FileFunctions fixture goes through FunctionCaller from a
 * scratch working directory. The tests cover included-file export, command-line parameters and
 * environment variables, then binary and text file slots and the single current file. They finish
 * with searches, file management, secure-mode refusals and running programs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../resources/Resource_Test_Util.h"
#include "Function_Test_Call.h"
#include "game/Game.h"

namespace zorvex {
namespace {

// Looks the function up, asserts that its registered argument count equals the number given,
// copies the arguments into a fixed array of 16 and runs the handler with nullptr for both pointer
// arguments; every function called this way must return 0.
void Call(CGame& game, const char* name, std::vector<RValue> args) {
  int32_t id = game.functions.Find(name);
  ASSERT_GE(id, 0) << name;
  const FunctionEntry* e = game.functions.Entry(id);
  ASSERT_EQ(e->argc, static_cast<int32_t>(args.size()));
  RValue argv[16];
  for (size_t i = 0; i < args.size(); ++i)
    argv[i] = args[i];
  RValue result;
  e->handler(game, nullptr, nullptr, static_cast<int>(args.size()), argv, result);
  EXPECT_EQ(result, RValue(0.0));
}

// Used where only the end of an error message is checked.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FunctionFile, IncludedFileFunctionsExportAndReport) {
  testing::TempDir temp;
  CGame game;
  CDataFile f;
  f.file_name = "level.dat";
  f.stored = true;
  f.data = {'L', '1'};
  f.export_mode = CDataFile::kTempDirectory;
  // The copy export below still succeeds after the first export, and discard later finds the entry
  // stored.
  f.free_after_export = false;
  game.resources.included_files.files.push_back(f);
  game.resources.SetTempDirectory(temp.Path());

  // Exporting by file name writes the data into the temporary directory set above.
  Call(game, "export_include_file", {RValue("level.dat")});
  EXPECT_TRUE(std::filesystem::exists(temp.File("level.dat")));
  EXPECT_FALSE(game.errors.occurred);

  Call(game, "export_include_file_location", {RValue("level.dat"), RValue(temp.File("copy.dat"))});
  EXPECT_TRUE(std::filesystem::exists(temp.File("copy.dat")));

  // An unknown name reports an error instead of writing anything.
  Call(game, "export_include_file", {RValue("other.dat")});
  EXPECT_TRUE(game.errors.occurred);
  EXPECT_TRUE(EndsWith(game.errors.last_message, "Trying to export non-existing file."));

  // A number that names no included file also reports an error; discarding by name clears the
  // stored flag.
  Call(game, "discard_include_file", {RValue(3.0)});
  EXPECT_TRUE(EndsWith(game.errors.last_message, "Trying to discard non-existing file."));
  Call(game, "discard_include_file", {RValue("level.dat")});
  EXPECT_FALSE(game.resources.included_files.files[0].stored);
}

// Like Call, but returns the handler's result, and gives an empty RValue instead of stopping the
// test when the name is not found.
RValue CallFor(CGame& game, const char* name, std::vector<RValue> args) {
  const FunctionEntry* e = game.functions.Entry(game.functions.Find(name));
  EXPECT_NE(e, nullptr) << name;
  if (e == nullptr) return {};
  EXPECT_EQ(e->argc, static_cast<int32_t>(args.size()));
  RValue argv[16];
  for (size_t i = 0; i < args.size(); ++i)
    argv[i] = args[i];
  RValue result;
  e->handler(game, nullptr, nullptr, static_cast<int>(args.size()), argv, result);
  return result;
}

TEST(FunctionFile, CommandLineParameters) {
  CGame game;
  game.options.game_path = "games/My Game.exe";
  game.options.game_parameters = {"-level", "3"};
  // The count leaves out the program itself, which parameter_string reaches at index 0.
  EXPECT_EQ(CallFor(game, "parameter_count", {}), RValue(2.0));
  EXPECT_EQ(CallFor(game, "parameter_string", {1.0}), RValue("-level"));
  // 2.4 selects index 2, the parameter "3"; 3 lies past the end and -1 before the start, and both
  // give an empty string.
  EXPECT_EQ(CallFor(game, "parameter_string", {2.4}), RValue("3"));
  EXPECT_EQ(CallFor(game, "parameter_string", {3.0}), RValue(""));
  EXPECT_EQ(CallFor(game, "parameter_string", {-1.0}), RValue(""));
  // The running program is the game file, with its whole path in the game's form.
  std::string cwd = std::filesystem::current_path().string();
  // The relative game path is joined to the working directory, and the loop below turns every '/'
  // into '\'.
  std::string expected = cwd + "/games/My Game.exe";
  for (char& c : expected)
    if (c == '/') c = '\\';
  // 0.4 selects index 0, the program path.
  EXPECT_EQ(CallFor(game, "parameter_string", {0.4}), RValue(expected));
  game.options.game_parameters.clear();
  EXPECT_EQ(CallFor(game, "parameter_count", {}), RValue(0.0));
}

// Sets an environment variable for one test and puts the old state back.
class EnvironmentSetting {
 public:
  // Remembers the old value, if there is one, then sets the new value, or removes the variable
  // when value is null.
  EnvironmentSetting(const char* name, const char* value) : name_(name) {
    // The comma operator stores the old text and records that there was one.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back the old value, or removes a variable that did not exist before.
  ~EnvironmentSetting() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

TEST(FunctionFile, EnvironmentVariablesIgnoreLetterCase) {
  CGame game;
  EnvironmentSetting var("ZORVEX_TEST_SETTING", "on");
  // TEMP and TMP are removed, so the "temp" lookup below can only get its value from TMPDIR.
  EnvironmentSetting temp("TEMP", nullptr);
  EnvironmentSetting tmp("TMP", nullptr);
  EnvironmentSetting tmpdir("TMPDIR", "/var/tmp/zorvex");
  EnvironmentSetting user("USER", "player");
  // USERNAME is removed, so its lookup has to use USER.
  EnvironmentSetting username("USERNAME", nullptr);
  EXPECT_EQ(CallFor(game, "environment_get_variable", {"ZORVEX_TEST_SETTING"}), RValue("on"));
  // A name in another letter case still finds the variable.
  EXPECT_EQ(CallFor(game, "environment_get_variable", {"Zorvex_Test_Setting"}), RValue("on"));
  EXPECT_EQ(CallFor(game, "environment_get_variable", {"ZORVEX_NOT_SET_ANYWHERE"}), RValue(""));
  // An empty name gives an empty string.
  EXPECT_EQ(CallFor(game, "environment_get_variable", {""}), RValue(""));
  // What Windows games expect and Linux does not set.
  EXPECT_EQ(CallFor(game, "environment_get_variable", {"temp"}), RValue("\\var\\tmp\\zorvex"));
  // USERNAME answers with USER's value, and the temp line above returns TMPDIR with each '/'
  // turned into '\'.
  EXPECT_EQ(CallFor(game, "environment_get_variable", {"USERNAME"}), RValue("player"));
}

// --- Files, directories and programs, called as game code calls them ------------------------

namespace fs = std::filesystem;

// Reads a whole file in binary mode, so CR LF and raw bytes compare exactly.
std::string Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs in a scratch working directory, as games do.
class FileFunctions : public ::testing::Test {
 protected:
  // Each test runs in its own scratch directory, so relative names such as "Data.bin" land there.
  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(dir_.Path());
  }
  // TearDown runs before the fixture's members are destroyed, so the directory is left while dir_
  // still exists.
  void TearDown() override { fs::current_path(old_); }
  double R(std::string_view f, std::initializer_list<RValue> a) { return c_.Real(f, a); }
  std::string S(std::string_view f, std::initializer_list<RValue> a) { return c_.Text(f, a); }
  std::string Err() { return c_.TakeError(); }

  testing::TempDir dir_;
  fs::path old_;
  testing::FunctionCaller c_;
};

TEST_F(FileFunctions, BinaryFilesByteByByte) {
  // Mode 1 makes the file; the id is the first free slot.
  EXPECT_EQ(R("file_bin_open", {"Data.bin", 1.0}), 1);
  // 65 writes 'A', 322 keeps its low byte 66 ('B'), and -1 keeps 0xFF.
  for (double b : {65.0, 256 + 66.0, -1.0})  // the low 8 bits
    R("file_bin_write_byte", {1.0, b});
  EXPECT_EQ(R("file_bin_size", {1.0}), 3);
  EXPECT_EQ(R("file_bin_position", {1.0}), 3);
  EXPECT_EQ(R("file_bin_read_byte", {1.0}), 0);  // write only
  EXPECT_EQ(Err(), "Error reading byte.");
  R("file_bin_close", {1.0});
  EXPECT_EQ(Slurp("Data.bin"), "AB\xFF");

  // Mode 2 reads and writes; the name is found in any letter case.
  EXPECT_EQ(R("file_bin_open", {"DATA.BIN", 2.0}), 1);
  // Mode 2 starts at the beginning, so the first byte read is 65.
  EXPECT_EQ(R("file_bin_read_byte", {1.0}), 65);
  // 2.4 seeks to byte 2, the 0xFF written from -1.
  R("file_bin_seek", {1.0, 2.4});
  EXPECT_EQ(R("file_bin_read_byte", {1.0}), 255);
  EXPECT_EQ(R("file_bin_read_byte", {1.0}), 0);  // at the end
  EXPECT_EQ(Err(), "Error reading byte.");
  // A negative position is refused with its own message.
  R("file_bin_seek", {1.0, -1.0});
  EXPECT_EQ(Err(), "Error seeking.");
  // Mode 0 of a missing file makes it empty.
  EXPECT_EQ(R("file_bin_open", {"new.bin", 0.0}), 2);
  // The new file is empty and, opened in mode 0, cannot be written, as the write below shows.
  EXPECT_EQ(R("file_bin_size", {2.0}), 0);
  // Opening the second file left Data.bin untouched.
  EXPECT_EQ(Slurp("Data.bin"), "AB\xFF");
  R("file_bin_write_byte", {2.0, 1.0});
  EXPECT_EQ(Err(), "Error writing byte.");
  // Rewrite empties the file behind id 1 and moves its position back to 0.
  R("file_bin_rewrite", {1.0});
  EXPECT_EQ(R("file_bin_size", {1.0}), 0);
  EXPECT_EQ(R("file_bin_position", {1.0}), 0);

  // Bad ids, each with its own message.
  struct Bad {
    const char* f;
    std::initializer_list<RValue> args;
    const char* message;
  } bad[] = {
      {"file_bin_rewrite", {3.0}, "Trying to rewrite unopened file."},
      {"file_bin_close", {0.0}, "Trying to close unopened file."},
      {"file_bin_size", {33.0}, "File is not opened."},
      {"file_bin_position", {-1.0}, "File is not opened."},
      {"file_bin_seek", {3.0, 0.0}, "File is not opened."},
      {"file_bin_read_byte", {3.0}, "File is not opened."},
      {"file_bin_write_byte", {3.0, 0.0}, "File is not opened."},
  };
  // Id 0, negative ids and ids above 32 are never valid; 3 is in range but not open; each function
  // reports its own text.
  for (const Bad& b : bad) {
    c_.Call(b.f, b.args);
    EXPECT_EQ(Err(), b.message) << b.f;
  }
  // A folder is no binary file.
  fs::create_directory("folder");
  // Opening a folder fails with -1 and a message instead of taking a slot.
  EXPECT_EQ(R("file_bin_open", {"folder", 0.0}), -1);
  EXPECT_EQ(Err(), "Error opening binary file.");

  // 32 slots, the 33rd open fails; closing one frees it.
  for (int i = 3; i <= 32; ++i)
    EXPECT_EQ(R("file_bin_open", {"many.bin", 0.0}), i);
  // Ids 1, 2 and 3 to 32 now fill all 32 slots, with the same file open in several slots at once.
  EXPECT_EQ(R("file_bin_open", {"many.bin", 0.0}), -1);
  EXPECT_EQ(Err(), "Cannot open another file (maximum exceeded).");
  R("file_bin_close", {7.0});
  // The freed slot 7 is the lowest free one, so it is handed out again.
  EXPECT_EQ(R("file_bin_open", {"many.bin", 0.0}), 7);
  // The text table is separate from the binary one.
  EXPECT_EQ(R("file_text_open_write", {"t.txt"}), 1);
  EXPECT_EQ(Err(), "");
}

TEST_F(FileFunctions, TextFilesLineByLine) {
  const double f = R("file_text_open_write", {"Notes.txt"});
  ASSERT_EQ(f, 1);
  R("file_text_write_string", {f, "Score"});
  R("file_text_write_real", {f, 2.5});
  R("file_text_writeln", {f});
  R("file_text_write_real", {f, -3.0});
  R("file_text_write_real", {f, 1e-7});
  R("file_text_writeln", {f});
  // A file opened for writing cannot be read: the call gives 0 and an error.
  EXPECT_EQ(R("file_text_read_real", {f}), 0);
  EXPECT_EQ(Err(), "File is not opened for reading.");
  R("file_text_close", {f});
  // Strings are written as given, and each real as a space followed by four decimals, so 1e-7
  // becomes 0.0000; writeln adds CR LF.
  EXPECT_EQ(Slurp("Notes.txt"), "Score 2.5000\r\n -3.0000 0.0000\r\n");
  // The name is matched in any letter case, and appending starts after the last byte without
  // adding a new line.
  const double a = R("file_text_open_append", {"notes.TXT"});
  R("file_text_write_string", {a, "end"});
  R("file_text_close", {a});
  EXPECT_EQ(Slurp("Notes.txt"), "Score 2.5000\r\n -3.0000 0.0000\r\nend");

  // CR LF, LF and CR all end lines on reading.
  std::ofstream("mixed.txt", std::ios::binary) << "one\r\ntwo\nthree\rfour 4.5\t-6e1\r\n\r\n";
  const double r = R("file_text_open_read", {"mixed.txt"});
  EXPECT_EQ(S("file_text_read_string", {r}), "one");
  EXPECT_EQ(S("file_text_read_string", {r}), "");  // the line end stays
  // readln moves past the line end to the start of the next line.
  R("file_text_readln", {r});
  EXPECT_EQ(S("file_text_read_string", {r}), "two");
  R("file_text_readln", {r});
  // The first readln leaves "two" and the second leaves "three", which ends in a lone CR.
  R("file_text_readln", {r});
  // Reading a string takes the whole rest of the line, spaces and tab included.
  EXPECT_EQ(S("file_text_read_string", {r}), "four 4.5\t-6e1");
  R("file_text_close", {r});
  // The closed slot is again the first free one, so reopening gives the same id.
  ASSERT_EQ(R("file_text_open_read", {"mixed.txt"}), r);
  // From the start, three readln calls skip "one", "two" and "three".
  R("file_text_readln", {r});
  R("file_text_readln", {r});
  R("file_text_readln", {r});
  EXPECT_EQ(S("file_text_read_string", {r}), "four 4.5\t-6e1");
  // Numbers skip blanks, tabs and line ends.
  std::ofstream("nums.txt", std::ios::binary) << " 1.25\r\n\t-6e1 x7\r\n";
  const double n = R("file_text_open_read", {"nums.txt"});
  EXPECT_EQ(R("file_text_read_real", {n}), 1.25);
  // The line end and tab before -6e1 are skipped, and 6e1 reads as 60.
  EXPECT_EQ(R("file_text_read_real", {n}), -60);
  EXPECT_EQ(R("file_text_eof", {n}), 0);
  // "x7" is no number, so the read gives 0 with a message.
  EXPECT_EQ(R("file_text_read_real", {n}), 0);
  EXPECT_EQ(Err(), "Error reading real.");
  EXPECT_EQ(R("file_text_read_real", {n}), 0);  // the end reads as 0, silently
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(R("file_text_eof", {n}), 1);

  // A missing file: -1 without a message; a folder: the message.
  EXPECT_EQ(R("file_text_open_read", {"missing.txt"}), -1);
  EXPECT_EQ(Err(), "");
  fs::create_directory("dir");
  // A folder fails with a message whose wording names the way of opening.
  EXPECT_EQ(R("file_text_open_read", {"dir"}), -1);
  EXPECT_EQ(Err(), "Error opening file for reading.");
  EXPECT_EQ(R("file_text_open_write", {"dir"}), -1);
  EXPECT_EQ(Err(), "Error opening file for writing.");
  EXPECT_EQ(R("file_text_open_append", {"dir"}), -1);
  EXPECT_EQ(Err(), "Error opening file for appending.");

  // Closing: an open slot in range that is closed is silent; out of range is reported.
  R("file_text_close", {9.0});
  EXPECT_EQ(Err(), "");
  // Above 32 the id is out of range, and the close is reported.
  R("file_text_close", {33.0});
  EXPECT_EQ(Err(), "Trying to close unexisting text file.");
  R("file_text_write_string", {r, "x"});  // open for reading: the reading text
  EXPECT_EQ(Err(), "File is not opened for reading.");
  R("file_text_writeln", {0.0});
  EXPECT_EQ(Err(), "File is not opened for reading.");
  // Ids 0 and 40 are no valid text slots; the write and eof calls give this message for them.
  EXPECT_EQ(R("file_text_eof", {40.0}), 0);
  EXPECT_EQ(Err(), "File is not opened for reading.");
}

TEST_F(FileFunctions, TheCurrentFileHasItsOwnMessages) {
  // The current file takes no id: each file_* call acts on the file opened last.
  R("file_open_write", {"cur.txt"});
  R("file_write_string", {"a"});
  R("file_write_real", {1234567.12345});  // 10 significant digits before 4 decimals
  R("file_writeln", {});
  c_.Call("file_read_string", {});
  // The current-file messages say "File not opened" where the text-slot functions say "File is not
  // opened", and the comparison is exact.
  EXPECT_EQ(Err(), "File not opened for reading.");
  R("file_close", {});
  // 1234567.12345 keeps 10 significant digits, 1234567.123, padded to four decimals as
  // 1234567.1230.
  EXPECT_EQ(Slurp("cur.txt"), "a 1234567.1230\r\n");
  R("file_open_append", {"cur.txt"});
  R("file_write_real", {12345678901.0});  // more than 10 digits: scientific
  R("file_close", {});
  // The append adds a space and the number after the existing CR LF: 12345678901 becomes
  // 1.234567890E+10.
  EXPECT_EQ(Slurp("cur.txt"), "a 1234567.1230\r\n 1.234567890E+10");

  R("file_open_read", {"CUR.txt"});
  // read_string returns the whole first line, the number text included.
  EXPECT_EQ(S("file_read_string", {}), "a 1234567.1230");
  R("file_readln", {});
  // The scientific text keeps only 10 digits, so 12345678901 reads back as 12345678900.
  EXPECT_EQ(R("file_read_real", {}), 12345678900.0);
  // While the file is open for reading, writes are refused.
  R("file_write_string", {"x"});
  EXPECT_EQ(Err(), "File not opened for writing.");
  std::ofstream("bad.txt") << "abc";
  R("file_open_read", {"bad.txt"});  // closes cur.txt first
  // "abc" is no number, so the read gives 0, and eof then reports 1.
  EXPECT_EQ(R("file_read_real", {}), 0);
  EXPECT_EQ(Err(), "Error reading read.");
  EXPECT_EQ(R("file_eof", {}), 1);
  R("file_open_read", {"missing.txt"});  // nothing, not even a message
  EXPECT_EQ(Err(), "");
  // With no current file, eof returns 0 and reports with the text-slot wording rather than the
  // file_* one.
  EXPECT_EQ(R("file_eof", {}), 0);
  EXPECT_EQ(Err(), "File is not opened for reading.");
  R("file_readln", {});
  EXPECT_EQ(Err(), "File not opened for reading.");
  // The current file takes no slot of the text table.
  EXPECT_EQ(R("file_text_open_write", {"t.txt"}), 1);
}

TEST_F(FileFunctions, ManagingFilesAndFolders) {
  std::ofstream("Alpha.TXT") << "alpha";
  fs::create_directories("Sub/Deeper");
  std::ofstream("Sub/beta.txt") << "b";
  std::ofstream(".hidden.txt") << "h";
  std::ofstream("noext") << "n";
  std::ofstream("ro.txt") << "r";
  // Made read-only for the attribute check below.
  chmod("ro.txt", 0444);

  // Names are matched ignoring letter case.
  EXPECT_EQ(R("file_exists", {"alpha.txt"}), 1);
  EXPECT_EQ(R("file_exists", {"sub"}), 0);  // a folder is no file
  // Folders are matched without case at each level of the path, with '\' as the separator.
  EXPECT_EQ(R("directory_exists", {"SUB\\deeper"}), 1);
  EXPECT_EQ(R("directory_exists", {"alpha.txt"}), 0);

  // Attributes: -1 missing; 1 when any asked flag is there.
  struct Attr {
    const char* name;
    double attr, expected;
  } attrs[] = {
      {"missing", 63, -1}, {"ro.txt", 1, 1}, {"Alpha.txt", 1, 0},   {"Alpha.txt", 32, 1},
      {"sub", 16, 1},      {"sub", 32, 0},   {".hidden.txt", 2, 1}, {"Alpha.txt", 2 + 16, 0},
  };
  // A missing name gives -1 whatever the mask, and Alpha.txt with 2 + 16 gives 0 because it has
  // neither asked flag.
  for (const Attr& a : attrs)
    EXPECT_EQ(R("file_attributes", {a.name, a.attr}), a.expected) << a.name << " " << a.attr;

  // Searches: ordinary files always; hidden files and folders only when asked; "*.*" also takes
  // names without a dot; letter case does not count; sorted by name.
  auto find = [&](const char* mask, double attr) {
    // Collects the first match and every following one, joined by commas, and stops at the first
    // empty result.
    std::string all = S("file_find_first", {mask, attr});
    for (std::string next = all; !next.empty();) {
      next = S("file_find_next", {});
      if (!next.empty()) all += "," + next;
    }
    return all;
  };
  // Without flags, .hidden.txt and the folder Sub are left out, while noext still matches *.*.
  EXPECT_EQ(find("*.*", 0), "Alpha.TXT,noext,ro.txt");
  EXPECT_EQ(find("*.txt", 2), ".hidden.txt,Alpha.TXT,ro.txt");
  // Asking for folders adds ".", ".." and Sub; the order ignores case, so Sub comes after ro.txt.
  EXPECT_EQ(find("*", 16), ".,..,Alpha.TXT,noext,ro.txt,Sub");
  EXPECT_EQ(find("?lpha.*", 0), "Alpha.TXT");
  // A mask with a folder returns bare names, and the folder part matches in any case.
  EXPECT_EQ(find("SUB\\*.TXT", 0), "beta.txt");
  EXPECT_EQ(find("sub\\*", 16), ".,..,beta.txt,Deeper");
  // With no match the first result is empty, and file_find_next stays empty after it.
  EXPECT_EQ(find("nothing*", 63), "");
  EXPECT_EQ(S("file_find_next", {}), "");
  S("file_find_first", {"*.txt", 0.0});
  // Closing the search ends it, so the next file_find_next returns empty.
  R("file_find_close", {});
  EXPECT_EQ(S("file_find_next", {}), "");

  // The source and the target folder are matched ignoring case, and the copy lands as
  // Sub/Gamma.txt.
  R("file_copy", {"ALPHA.txt", "Sub\\Gamma.txt"});
  EXPECT_EQ(Slurp("Sub/Gamma.txt"), "alpha");
  R("file_copy", {"noext", "sub\\gamma.TXT"});  // replaces, keeping the existing name
  EXPECT_EQ(Slurp("Sub/Gamma.txt"), "n");
  R("file_rename", {"sub\\gamma.txt", "sub\\Delta.txt"});
  EXPECT_TRUE(fs::exists("Sub/Delta.txt"));
  R("file_rename", {"Sub\\Delta.txt", "alpha.txt"});  // the target exists: nothing happens
  EXPECT_EQ(Slurp("Alpha.TXT"), "alpha");
  EXPECT_TRUE(fs::exists("Sub/Delta.txt"));
  R("file_rename", {"noext", "NoExt"});  // another letter case only
  EXPECT_TRUE(fs::exists("NoExt"));
  EXPECT_FALSE(fs::exists("noext"));
  // Sub/Delta.txt is deleted through a path in another letter case.
  R("file_delete", {"sub\\DELTA.txt"});
  EXPECT_FALSE(fs::exists("Sub/Delta.txt"));
  R("file_delete", {"sub"});  // folders are not deleted, and failures are silent
  EXPECT_TRUE(fs::exists("Sub"));
  // Every missing level is made in one call.
  R("directory_create", {"New\\Deep\\Er"});
  EXPECT_TRUE(fs::is_directory("New/Deep/Er"));
  R("directory_create", {"sub\\deeper\\x"});  // existing folders are matched without case
  EXPECT_TRUE(fs::is_directory("Sub/Deeper/x"));
  // None of these calls reported an error, not even the delete and rename that changed nothing.
  EXPECT_EQ(Err(), "");
}

TEST_F(FileFunctions, SecureModeRefusesWritingThroughFolders) {
  // Secure mode is switched on before any call; the test makes its files directly, not through
  // game functions.
  c_.game.SetSecureMode(true);
  fs::create_directory("sub");
  std::ofstream("sub/in.txt") << "in";
  std::ofstream("here.txt") << "here";
  struct Refusal {
    const char* f;
    std::initializer_list<RValue> args;
    const char* message;
  } refusals[] = {
      {"file_bin_open", {"sub\\a.bin", 1.0}, "In secure mode you cannot write file sub\\a.bin"},
      {"file_text_open_write", {"sub/a.txt"}, "In secure mode you cannot write file sub/a.txt"},
      {"file_text_open_append",
       {"sub\\in.txt"},
       "In secure mode you cannot append to file sub\\in.txt"},
      {"file_open_write", {"sub\\a.txt"}, "In secure mode you cannot write file sub\\a.txt"},
      {"file_open_append", {"sub\\a.txt"}, "In secure mode you cannot append to file sub\\a.txt"},
      {"file_delete", {"sub\\in.txt"}, "In Secure mode you cannot delete file sub\\in.txt"},
      {"file_rename",
       {"here.txt", "sub\\x.txt"},
       "In Secure mode you cannot rename file here.txt into sub\\x.txt"},
      {"file_copy",
       {"sub\\in.txt", "copy.txt"},
       "In Secure mode you cannot copy file sub\\in.txt to copy.txt"},
      {"directory_create", {"sub\\new"}, "In Secure mode you cannot create directory sub\\new"},
      // Reading through a folder is allowed, making a missing file there is not.
      {"file_bin_open", {"sub\\none.bin", 0.0}, "Error opening binary file."},
      // "." and ".." are folders, with or without a drive letter.
      {"file_text_open_write", {".."}, "In secure mode you cannot write file .."},
      {"file_bin_open", {"C:.", 2.0}, "In secure mode you cannot write file C:."},
      {"execute_program", {"true", "", 1.0}, "In Secure mode you cannot execute program true"},
      {"execute_shell", {"here.txt", ""}, "In Secure mode you cannot execute program here.txt"},
  };
  // Both '/' and '\' count as folder separators; the file-open messages write "secure" in lower
  // case and the others "Secure", and each is compared exactly.
  for (const Refusal& r : refusals) {
    c_.Call(r.f, r.args);
    EXPECT_EQ(Err(), r.message) << r.f;
  }
  // Nothing changed on disk.
  std::vector<std::string> names;
  // The whole tree is listed and sorted, so any file or folder made by a refused call would show
  // up.
  for (const auto& e : fs::recursive_directory_iterator("."))
    names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"./here.txt", "./sub", "./sub/in.txt"}));
  // Reading through folders and writing in the working directory stay allowed.
  EXPECT_EQ(R("file_bin_open", {"sub\\in.txt", 0.0}), 1);
  EXPECT_EQ(R("file_text_open_read", {"sub/in.txt"}), 1);
  EXPECT_EQ(R("file_text_open_write", {"mine.txt"}), 2);
  // Copying within the working directory is allowed, and the copy has the source's bytes.
  R("file_copy", {"here.txt", "copy.txt"});
  EXPECT_EQ(Slurp("copy.txt"), "here");
  EXPECT_EQ(Err(), "");
}

TEST_F(FileFunctions, ProgramsRunAndWindowsProgramsDoNot) {
  // A script in the working directory, found by name before the search path.
  std::ofstream("Make.sh") << "#!/bin/sh\necho \"$1|$2\" > out.txt\n";
  chmod("Make.sh", 0755);
  // "make.sh" finds Make.sh despite the letter case, and the quoted "a b" stays one argument;
  // out.txt is read right after, which relies on the call having finished with 1.0 as the third
  // argument.
  R("execute_program", {"make.sh", "\"a b\" c", 1.0});
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(Slurp("out.txt"), "a b|c\n");
  // A file marked executable that is not a script; both calls below refuse it.
  std::ofstream("game2.exe", std::ios::binary) << "MZ\x90\x00";
  chmod("game2.exe", 0755);
  ::testing::internal::CaptureStderr();
  R("execute_program", {"game2.exe", "", 1.0});
  EXPECT_EQ(Err(), "Cannot execute game2.exe");
  // execute_shell finds the same file through another letter case and reports it the same way.
  R("execute_shell", {"GAME2.EXE", ""});
  EXPECT_EQ(Err(), "Cannot execute GAME2.EXE");
  // Only the explanation on standard error tells this case apart from the missing programs below,
  // which get the same kind of message.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("is a Windows program"),
            std::string::npos);
  // Even with 0.0 as the third argument, a missing program reports an error.
  R("execute_program", {"no-such-program-anywhere", "", 0.0});
  EXPECT_EQ(Err(), "Cannot execute no-such-program-anywhere");
  R("execute_shell", {"missing.txt", ""});
  EXPECT_EQ(Err(), "Cannot execute missing.txt");
}

}  // namespace
}  // namespace zorvex
