/*
 * Tests a registry store kept in an SQLite file. It holds typed values under keys in four separate
 * roots, and key and value names match without regard to case. The tests cover transactions that
 * land whole or not at all, and one process reading what another wrote. They also cover a second
 * open store that fails its writes while the file is locked, and damaged or foreign files moved
 * aside. Each test gets its own folder, and the store file's parent folder does not exist until
 * Open makes it.
 */
#include "platform/Platform_Registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zorvex {
namespace {

namespace fs = std::filesystem;

class PlatformRegistry : public testing::Test {
 protected:
  // The folder is named after the test, so tests that run side by side never share a store file.
  void SetUp() override {
    // One folder per test: ctest runs tests side by side.
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("platform_registry_") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers from an earlier run are removed first, so every test starts with no store file.
    fs::remove_all(dir_);
    path_ = (dir_ / "sub" / "registry.sqlite3").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_;
};

constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;

TEST_F(PlatformRegistry, ValuesKeysAndRoots) {
  CRegistryStore r;
  ASSERT_TRUE(r.Open(path_));  // the folder is made
  // The leading separator does not count: this key is the same one that the next write and the
  // reads below reach without it.
  EXPECT_TRUE(r.WriteString(kUser, "\\Software\\Zorvex\\42", "Name", "Ann"));
  EXPECT_TRUE(r.WriteReal(kUser, "Software\\Zorvex\\42", "Best", -2.5));
  EXPECT_TRUE(r.WriteDword(kUser, "Software\\Zorvex\\Version 7\\Preferences", "Warning", 1));

  // Keys and names without letter case (the Windows-1252 letters too: E9 and C9 are e and E
  // with acute); leading, trailing and doubled separators do not count.
  std::string s;
  double x = 0;
  uint32_t d = 0;
  // Case is folded and the doubled and trailing separators are dropped, so this reaches the key
  // written as "Software\\Zorvex\\42".
  EXPECT_TRUE(r.ReadString(kUser, "software\\ZORVEX\\\\42\\", "nAME", s));
  EXPECT_EQ(s, "Ann");
  EXPECT_TRUE(r.ReadReal(kUser, "\\SOFTWARE\\zorvex\\42", "best", x));
  EXPECT_EQ(x, -2.5);
  EXPECT_TRUE(r.WriteString(kUser, "K\xC9Y", "\xC9t\xC9", "v1"));
  // The Windows-1252 E9 and C9 are one letter in two cases, so this write replaces "v1", and a
  // third spelling of the name still reads "v2".
  EXPECT_TRUE(r.WriteString(kUser, "k\xE9y", "\xE9t\xE9", "v2"));  // the same value
  EXPECT_TRUE(r.ReadString(kUser, "K\xC9Y", "\xC9T\xC9", s));
  EXPECT_EQ(s, "v2");

  // Wrong kinds and sizes read as nothing.
  EXPECT_FALSE(r.ReadReal(kUser, "Software\\Zorvex\\42", "Name", x));
  // "Best" holds a real, so reading it as a string or as a dword fails and is not converted.
  EXPECT_FALSE(r.ReadString(kUser, "Software\\Zorvex\\42", "Best", s));
  EXPECT_FALSE(r.ReadDword(kUser, "Software\\Zorvex\\42", "Best", d));
  const uint8_t four[] = {1, 2, 3, 4};
  EXPECT_TRUE(r.WriteBinary(kUser, "B", "four", four));
  // Four raw bytes are not a real, even though a read of the right kind returns them.
  EXPECT_FALSE(r.ReadReal(kUser, "B", "four", x));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(r.ReadBinary(kUser, "B", "four", bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>(four, four + 4));
  // A write replaces a value of another kind.
  EXPECT_TRUE(r.WriteString(kUser, "B", "FOUR", "text"));
  EXPECT_FALSE(r.ReadBinary(kUser, "B", "four", bytes));
  EXPECT_TRUE(r.ReadDword(kUser, "Software\\Zorvex\\Version 7\\Preferences", "warning", d));
  EXPECT_EQ(d, 1u);

  // Writing makes every key above; reading makes none.
  EXPECT_TRUE(r.KeyExists(kUser, "Software"));
  EXPECT_TRUE(r.KeyExists(kUser, "Software\\Zorvex\\Version 7"));
  EXPECT_FALSE(r.ReadString(kUser, "Nowhere\\Deep", "x", s));
  // The failed read of "Nowhere\\Deep" created no key on its way.
  EXPECT_FALSE(r.KeyExists(kUser, "Nowhere"));
  EXPECT_TRUE(r.CreateKey(kUser, "Nowhere\\Deep"));
  EXPECT_TRUE(r.KeyExists(kUser, "NOWHERE"));
  // CreateKey makes the key with no values in it.
  EXPECT_FALSE(r.ValueExists(kUser, "Nowhere\\Deep", "x"));

  // The four roots are separate.
  EXPECT_FALSE(r.KeyExists(RegistryRoot::kLocalMachine, "Software"));
  EXPECT_TRUE(
      r.WriteString(RegistryRoot::kLocalMachine, "Software\\Zorvex\\42", "Name", "Machine"));
  for (RegistryRoot root : {RegistryRoot::kClassesRoot, RegistryRoot::kUsers})
    EXPECT_FALSE(r.ReadString(root, "Software\\Zorvex\\42", "Name", s));
  EXPECT_TRUE(r.ReadString(kUser, "Software\\Zorvex\\42", "Name", s));
  EXPECT_EQ(s, "Ann");

  // Deleting a key takes its values and the keys below, not its neighbours whose names only
  // start the same.
  EXPECT_TRUE(r.WriteString(kUser, "Software\\Zorvex2", "n", "stays"));
  EXPECT_TRUE(r.DeleteKey(kUser, "software\\zorvex"));
  EXPECT_FALSE(r.KeyExists(kUser, "Software\\Zorvex\\42"));
  EXPECT_FALSE(r.ValueExists(kUser, "Software\\Zorvex\\42", "Name"));
  EXPECT_TRUE(r.KeyExists(kUser, "Software"));
  EXPECT_TRUE(r.ReadString(kUser, "Software\\Zorvex2", "n", s));
  EXPECT_TRUE(r.ReadString(RegistryRoot::kLocalMachine, "Software\\Zorvex\\42", "Name", s));
  EXPECT_TRUE(r.DeleteValue(kUser, "Software\\Zorvex2", "N"));
  // Deleting the value a second time returns false because nothing is left to delete.
  EXPECT_FALSE(r.DeleteValue(kUser, "Software\\Zorvex2", "N"));
}

TEST_F(PlatformRegistry, TransactionsLandWholeOrNotAtAll) {
  CRegistryStore r;
  ASSERT_TRUE(r.Open(path_));
  {
    // Dropped without Commit, the transaction takes back both writes, so even the key they created
    // is gone.
    CRegistryTransaction t(r);
    r.WriteString(kUser, "T", "a", "1");
    r.WriteString(kUser, "T", "b", "2");
    // Dropped without Commit.
  }
  EXPECT_FALSE(r.KeyExists(kUser, "T"));
  {
    CRegistryTransaction t(r);
    r.WriteString(kUser, "T", "a", "1");
    {
      // The inner transaction is dropped without Commit, so the outer Commit returns false and the
      // write of "a" is lost as well.
      CRegistryTransaction inner(r);
      r.WriteString(kUser, "T", "b", "2");
      // the inner one fails: the outer cannot land half
    }
    EXPECT_FALSE(t.Commit());
  }
  EXPECT_FALSE(r.ValueExists(kUser, "T", "a"));
  {
    CRegistryTransaction t(r);
    r.WriteString(kUser, "T", "a", "1");
    r.WriteString(kUser, "T", "b", "2");
    EXPECT_TRUE(t.Commit());
  }
  EXPECT_TRUE(r.ValueExists(kUser, "T", "a"));
  EXPECT_TRUE(r.ValueExists(kUser, "T", "b"));
}

TEST_F(PlatformRegistry, ASecondProcessReadsWhatTheFirstWrote) {
  {
    CRegistryStore r;
    ASSERT_TRUE(r.Open(path_));
    ASSERT_TRUE(r.WriteReal(kUser, "\\Software\\Zorvex\\7", "score", 1234.5));
  }
  // The first store was closed when its scope ended; the child opens its own, and its exit status
  // is 0 only if the open, the read, the value check and the write all succeed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CRegistryStore r;
    double x = 0;
    const bool ok = r.Open(path_) && r.ReadReal(kUser, "software\\zorvex\\7", "SCORE", x) &&
                    x == 1234.5 && r.WriteString(kUser, "Software\\Zorvex\\7", "from", "child");
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  CRegistryStore r;
  ASSERT_TRUE(r.Open(path_));
  std::string s;
  EXPECT_TRUE(r.ReadString(kUser, "Software\\Zorvex\\7", "from", s));
  EXPECT_EQ(s, "child");
}

TEST_F(PlatformRegistry, ALockedStoreFailsWritesAndKeepsWhatItHad) {
  CRegistryStore holder, other;
  ASSERT_TRUE(holder.Open(path_));
  ASSERT_TRUE(holder.WriteString(kUser, "K", "n", "old"));
  ASSERT_TRUE(other.Open(path_));
  {
    // Another runner in the middle of a write: ours waits for it a while, then gives up.
    CRegistryTransaction t(holder);
    ASSERT_TRUE(holder.WriteString(kUser, "K", "n", "pending"));
    // While holder's transaction is open, the other store's write waits and then fails, and its
    // reads still see the last committed "old".
    EXPECT_FALSE(other.WriteString(kUser, "K", "n", "mine"));
    std::string s;
    EXPECT_TRUE(other.ReadString(kUser, "K", "n", s));
    EXPECT_EQ(s, "old");
    // Once committed, the other store sees "pending" and can write again.
    EXPECT_TRUE(t.Commit());
  }
  std::string s;
  EXPECT_TRUE(other.ReadString(kUser, "K", "n", s));
  EXPECT_EQ(s, "pending");
  EXPECT_TRUE(other.WriteString(kUser, "K", "n", "mine"));  // free again
}

TEST_F(PlatformRegistry, DamagedOrForeignStoresAreKeptAside) {
  fs::create_directories(dir_ / "sub");
  // Not a database at all, then a database of some other program.
  std::ofstream(path_, std::ios::binary) << std::string(3000, 'x');
  CRegistryStore r;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(r.Open(path_));
  const std::string note = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(note.find("kept as " + path_ + ".corrupt-1"), std::string::npos) << note;
  std::ifstream kept(path_ + ".corrupt-1", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), std::string(3000, 'x'));
  EXPECT_TRUE(r.WriteString(kUser, "K", "n", "fresh"));
  r.Close();

  fs::remove(path_);
  {
    // A valid SQLite file whose tables are not ours.
    CRegistryStore other;
    // This makes a valid store file of our own; the sqlite3 tool then gives it another application
    // id, and the step is skipped when the tool is missing. The next file kept aside gets number 2
    // because ".corrupt-1" already exists.
    ASSERT_TRUE(other.Open(path_));
  }
  std::string sql = "sqlite3 '" + path_ + "' 'PRAGMA application_id=1;' 2>/dev/null";
  if (std::system(sql.c_str()) == 0) {
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(r.Open(path_));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(".corrupt-2"), std::string::npos);
  }
  std::string s;
  // "K" and "n" were written only to the file removed above, so the value is not found.
  EXPECT_FALSE(r.ReadString(kUser, "K", "n", s));
}

TEST_F(PlatformRegistry, DefaultPathFollowsXdgDataHome) {
  // The environment belongs to the whole process, so the old value is saved and put back at the
  // end.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(CRegistryStore::DefaultPath(), "/data/x/zorvex-runner/registry.sqlite3");
  // A relative XDG_DATA_HOME is ignored, and the path falls back to HOME, or "/tmp" when HOME is
  // unset.
  setenv("XDG_DATA_HOME", "relative", 1);  // only absolute paths count
  const char* home = std::getenv("HOME");
  EXPECT_EQ(CRegistryStore::DefaultPath(),
            std::string(home ? home : "/tmp") + "/.local/share/zorvex-runner/registry.sqlite3");
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace zorvex
