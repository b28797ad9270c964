/*
 * Exercises the game's registry and INI functions through FunctionCaller, from a scratch working
 * directory that holds a SQLite registry store. The registry tests write through game functions
 * and then check the store directly. They also cover the root setting and the secure-mode
 * decision, forking a helper process to lock the store so that a busy store and then a damaged one
 * can be seen. The INI test checks the messages given before any file is opened, the exact bytes
 * written and the rules for reopening.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "../resources/Resource_Test_Util.h"
#include "Function_Test_Call.h"
#include "functions/Function_File.h"

namespace zorvex {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the CR LF line ends written by the INI functions reach
// the comparison unchanged.
std::string Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RegistryAndIni : public ::testing::Test {
 protected:
  // Changes into the temporary directory first, so INI files named without a folder land there,
  // then opens the store under data/ and sets game id 4711, which gives the game's key
  // Software\Zorvex\4711 used in the checks below.
  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(dir_.Path());
    ASSERT_TRUE(c_.game.registry.Open(dir_.File("data/registry.sqlite3")));
    c_.game.game_id = 4711;
  }
  // Restores the old working directory so later tests do not keep running inside this test's
  // scratch directory.
  void TearDown() override { fs::current_path(old_); }
  double R(std::string_view f, std::initializer_list<RValue> a) { return c_.Real(f, a); }
  std::string S(std::string_view f, std::initializer_list<RValue> a) { return c_.Text(f, a); }
  // Returns the last reported error text; the two checks at the end of IniFunctions show that a
  // second call returns an empty string, so each message is read once.
  std::string Err() { return c_.TakeError(); }

  testing::TempDir dir_;
  fs::path old_;
  testing::FunctionCaller c_;
};

TEST_F(RegistryAndIni, RegistryValuesOfTheGameAndOfAnyKey) {
  CRegistryStore& store = c_.game.registry;
  const RegistryRoot user = RegistryRoot::kCurrentUser;
  R("registry_write_string", {"Name", "Ann"});
  R("registry_write_real", {"Best", 12.75});
  std::string s;
  // The key path works with or without a leading backslash, and "name" finds the value written as
  // "Name", so names compare ignoring letter case.
  EXPECT_TRUE(store.ReadString(user, "\\Software\\Zorvex\\4711", "name", s));
  std::vector<uint8_t> bytes;  // a real is the 8 bytes of the double
  EXPECT_TRUE(store.ReadBinary(user, "Software\\Zorvex\\4711", "Best", bytes));
  EXPECT_EQ(bytes.size(), 8u);
  // Reading back in other letter cases still finds the values written above.
  EXPECT_EQ(S("registry_read_string", {"NAME"}), "Ann");
  EXPECT_EQ(R("registry_read_real", {"best"}), 12.75);
  // Wrong kinds and missing values.
  EXPECT_EQ(S("registry_read_string", {"Best"}), "");
  // A string read as a real and a missing value both give 0 without an error, as the Err() check
  // further down shows.
  EXPECT_EQ(R("registry_read_real", {"Name"}), 0);
  EXPECT_EQ(R("registry_read_real", {"none"}), 0);
  EXPECT_EQ(R("registry_exists", {"name"}), 1);
  EXPECT_EQ(R("registry_exists", {"none"}), 0);

  // The game key under the current user whatever the root setting; _ext under the setting.
  R("registry_set_root", {1.0});
  R("registry_write_string", {"Root", "user"});
  R("registry_write_string_ext", {"\\Software\\Other", "v", "machine"});
  R("registry_write_real_ext", {"Software\\Other", "r", -1.5});
  // Root 1 selects the local machine, so the _ext writes went there; the leading backslash and the
  // letter case of key and value names are again ignored.
  EXPECT_TRUE(store.ReadString(RegistryRoot::kLocalMachine, "Software\\Other", "V", s));
  EXPECT_EQ(S("registry_read_string_ext", {"software\\other", "v"}), "machine");
  EXPECT_EQ(R("registry_read_real_ext", {"software\\other", "R"}), -1.5);
  // The plain write of "Root" did not follow the root setting: it is absent under the local
  // machine and is read back from the current user.
  EXPECT_FALSE(store.ValueExists(RegistryRoot::kLocalMachine, "Software\\Zorvex\\4711", "Root"));
  EXPECT_EQ(S("registry_read_string", {"Root"}), "user");
  struct Root {
    double arg;
    RegistryRoot root;
  } roots[] = {{2, RegistryRoot::kClassesRoot},
               {3, RegistryRoot::kUsers},
               {7, RegistryRoot::kCurrentUser},
               {0, RegistryRoot::kCurrentUser},
               {0.6, RegistryRoot::kLocalMachine}};
  // 0.6 selects the same root as 1, the local machine, while 0 and the out-of-range 7 both fall
  // back to the current user.
  for (const Root& r : roots) {
    R("registry_set_root", {r.arg});
    EXPECT_EQ(c_.game.files.registry_root, r.root) << r.arg;
  }
  // Reading does not make the key; asking whether a value exists does.
  R("registry_set_root", {3.0});
  EXPECT_EQ(S("registry_read_string_ext", {"Fresh\\Key", "x"}), "");
  // Not even the first level, "Fresh", was created by the read.
  EXPECT_FALSE(store.KeyExists(RegistryRoot::kUsers, "Fresh"));
  EXPECT_EQ(R("registry_exists_ext", {"Fresh\\Key", "x"}), 0);
  // The exists call returns 0 for the value, yet it leaves Fresh\Key behind under the users root
  // chosen by setting 3.
  EXPECT_TRUE(store.KeyExists(RegistryRoot::kUsers, "Fresh\\Key"));
  EXPECT_EQ(Err(), "");

  // Secure mode refuses the writes of chosen keys only.
  c_.game.SetSecureMode(true);
  R("registry_write_string_ext", {"Software\\Evil", "v", "x"});
  EXPECT_EQ(Err(), "In Secure mode you cannot write registry entries in Software\\Evil");
  R("registry_write_real_ext", {"Software\\Evil", "v", 1.0});
  EXPECT_EQ(Err(), "In Secure mode you cannot write registry entries in Software\\Evil");
  // The refused writes created nothing, not even the key.
  EXPECT_FALSE(store.KeyExists(RegistryRoot::kUsers, "Software\\Evil"));
  // Writes to the game's own key still succeed in secure mode and leave no error.
  R("registry_write_real", {"Best", 13.0});
  EXPECT_EQ(R("registry_read_real", {"Best"}), 13);
  EXPECT_EQ(Err(), "");
}

TEST_F(RegistryAndIni, SecureModeComesFromThePreferenceOrTheCommandLine) {
  CRegistryStore& store = c_.game.registry;
  const RegistryRoot user = RegistryRoot::kCurrentUser;
  // Both preference values live under kRegistryPreferencesKey in the current user root.
  const std::string key(kRegistryPreferencesKey);
  struct Case {
    int warning, running;  // -1: not there, -2: a string
    bool option, secure;
  } cases[] = {
      {-1, -1, false, false}, {1, -1, false, true}, {0, -1, false, false},  {1, 1, false, true},
      {1, 0, false, false},   {0, 1, false, false}, {-2, -1, false, false}, {7, -2, false, false},
      {-1, -1, true, true},   {0, 0, true, true},
  };
  // From the rows: the command-line option alone makes the run secure; a Warning of 1 does so when
  // ZorvexRunning is missing or 1, but not when it is 0; a Warning of 0, a string Warning or a
  // string ZorvexRunning leaves it off.
  for (const Case& c : cases) {
    // Deleting the whole Software key clears the values of the previous row, so rows do not leak
    // into each other.
    store.DeleteKey(user, "Software");
    if (c.warning >= 0) store.WriteDword(user, key, "Warning", static_cast<uint32_t>(c.warning));
    if (c.warning == -2) store.WriteString(user, key, "Warning", "1");
    if (c.running >= 0)
      store.WriteDword(user, key, "ZorvexRunning", static_cast<uint32_t>(c.running));
    if (c.running == -2) store.WriteString(user, key, "ZorvexRunning", "1");
    c_.game.options.secure = c.option;
    DecideSecureMode(c_.game);
    EXPECT_EQ(c_.game.SecureMode(), c.secure) << c.warning << " " << c.running << " " << c.option;
  }
}

// A store that is there but cannot be read may hold the preference: the run is secure, and one
// line on standard error says why.
TEST_F(RegistryAndIni, AStoreThatCannotBeReadMakesTheRunSecure) {
  CRegistryStore& store = c_.game.registry;
  const std::string path = dir_.File("data/registry.sqlite3");
  // With a stored Warning of 0, the free-store step expects a run that is not secure, so the
  // secure result while busy comes from the lock alone.
  store.WriteDword(RegistryRoot::kCurrentUser, kRegistryPreferencesKey, "Warning", 0);
  store.Close();
  c_.game.options.secure = false;

  // Busy: another process holds SQLite's pending byte, so no reader gets in.
  int ready[2];
  // The child reports through this pipe whether it got the lock, so the parent never decides
  // before the lock is in place.
  ASSERT_EQ(::pipe(ready), 0);
  // A second process is needed because fcntl record locks never conflict with other locks of the
  // same process.
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 1;
    // F_SETLK does not wait: if the open or the lock fails, the child answers 'n' and the parent's
    // assertion stops the test.
    const char answer = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  // Blocks until the child has answered.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  ::testing::internal::CaptureStderr();
  DecideSecureMode(c_.game);
  // The lock holder is killed with SIGKILL and reaped right after the decision, so the lock is
  // gone before the free-store step below.
  std::string said = ::testing::internal::GetCapturedStderr();
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(c_.game.SecureMode());
  // The whole line on standard error is compared, including the store path and the final newline.
  EXPECT_EQ(said, "zorvex-run: the registry store " + path +
                      " is busy: another program holds it; the game runs in secure mode\n");

  // Free again: the stored preference counts.
  store.Close();
  ::testing::internal::CaptureStderr();
  DecideSecureMode(c_.game);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // With the lock gone, the stored Warning of 0 decides: the run is not secure and nothing is
  // printed.
  EXPECT_FALSE(c_.game.SecureMode());

  // Damaged: it is kept aside and a fresh store started, but this run is secure.
  store.Close();
  // 4096 bytes of 'x' replace the file, so it no longer begins as a SQLite database.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  ::testing::internal::CaptureStderr();
  DecideSecureMode(c_.game);
  said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(c_.game.SecureMode());
  EXPECT_EQ(said, "zorvex-run: the registry store " + path + " was damaged; it is kept as " + path +
                      ".corrupt-1 and a new one is started; the game runs in secure mode\n");
  // The damaged file is kept beside the store under the suffix .corrupt-1.
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
}

TEST_F(RegistryAndIni, IniFunctions) {
  struct Message {
    const char* f;
    std::initializer_list<RValue> args;
    const char* message;
  } unopened[] = {
      {"ini_read_string", {"s", "k", "d"}, "Trying to read from undefined INI file"},
      {"ini_read_real", {"s", "k", 1.0}, "Trying to read from undefined INI file"},
      {"ini_key_exists", {"s", "k"}, "Trying to read from undefined INI file"},
      {"ini_section_exists", {"s"}, "Trying to read from undefined INI file"},
      {"ini_write_string", {"s", "k", "v"}, "Trying to write to undefined INI file"},
      {"ini_write_real", {"s", "k", 1.0}, "Trying to write to undefined INI file"},
      {"ini_key_delete", {"s", "k"}, "Trying to change undefined INI file"},
      {"ini_section_delete", {"s"}, "Trying to change undefined INI file"},
  };
  // Each function called before ini_open reports an error, and read, write and change calls each
  // have their own wording.
  for (const Message& m : unopened) {
    c_.Call(m.f, m.args);
    EXPECT_EQ(Err(), m.message) << m.f;
  }
  // The refused calls created no file named after the section "s".
  EXPECT_FALSE(fs::exists("s"));

  R("ini_open", {"Game.ini"});
  // Missing keys return the default given as the last argument.
  EXPECT_EQ(S("ini_read_string", {"Player", "Name", "nobody"}), "nobody");
  EXPECT_EQ(R("ini_read_real", {"Player", "Lives", 2.5}), 2.5);
  R("ini_write_string", {"Player", "Name", "Ann"});
  R("ini_write_real", {"Player", "Lives", 3.0});
  R("ini_write_real", {"Player", "Speed", 0.0000015});
  R("ini_write_string", {"Sound", "On", "yes"});
  // Sections appear in order of first write and lines end in CR LF; 3.0 is written as 3 and
  // 0.0000015 as 1.5E-6.
  EXPECT_EQ(Slurp(dir_.File("Game.ini")),
            "[Player]\r\nName=Ann\r\nLives=3\r\nSpeed=1.5E-6\r\n[Sound]\r\nOn=yes\r\n");
  // Section and key names match ignoring case, and 1.5E-6 reads back as the same double.
  EXPECT_EQ(R("ini_read_real", {"PLAYER", "speed", 0.0}), 1.5e-6);
  EXPECT_EQ(R("ini_read_real", {"Player", "Name", 9.0}), 0);  // not a number
  EXPECT_EQ(R("ini_key_exists", {"player", "LIVES"}), 1);
  EXPECT_EQ(R("ini_section_exists", {"sound"}), 1);
  R("ini_key_delete", {"Player", "Speed"});
  R("ini_section_delete", {"Sound"});
  // Deleting a key and then a whole section rewrites the file without them.
  EXPECT_EQ(Slurp(dir_.File("Game.ini")), "[Player]\r\nName=Ann\r\nLives=3\r\n");

  // A name with a folder is refused and the open file stays open.
  R("ini_open", {"sub\\other.ini"});
  EXPECT_EQ(Err(), "INI files must be located in the same directory as the program");
  // After the refusal, Game.ini is still the open file.
  EXPECT_EQ(S("ini_read_string", {"Player", "Name", ""}), "Ann");
  R("ini_open", {"GAME.INI"});  // the existing file in any letter case
  EXPECT_EQ(S("ini_read_string", {"Player", "Name", ""}), "Ann");
  // After ini_close, every INI call is again an undefined-file error.
  R("ini_close", {});
  R("ini_write_string", {"a", "b", "c"});
  EXPECT_EQ(Err(), "Trying to write to undefined INI file");
  EXPECT_EQ(Err(), "");
}

}  // namespace
}  // namespace zorvex
