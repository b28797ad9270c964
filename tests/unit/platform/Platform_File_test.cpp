#include "platform/Platform_File.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

namespace zorvex {
namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const std::string& name) {
  fs::path p = fs::path(testing::TempDir()) / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string Get(const fs::path& p) {
  std::string s;
  EXPECT_EQ(ReadWholeFile(p.string(), s), FileResult::kOk) << p;
  return s;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

TEST(PlatformFile, ReadWholeFileTakesRegularFilesOnlyAndKeepsToItsBound) {
  fs::path dir = FreshDir("platform_file_read");
  Put(dir / "ten", "0123456789");
  Put(dir / "empty", "");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // nobody writes: open must not wait
  fs::create_symlink(dir / "ten", dir / "link");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = (dir / "sock").string();
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  sock_path.copy(addr.sun_path, sock_path.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  struct Case {
    std::string path;
    uint64_t bound;
    FileResult result;
    std::string bytes;
  };
  const Case cases[] = {
      {(dir / "ten").string(), kWholeFileLimit, FileResult::kOk, "0123456789"},
      {(dir / "ten").string(), 10, FileResult::kOk, "0123456789"},  // exactly the bound
      {(dir / "ten").string(), 9, FileResult::kTooLarge, ""},
      {(dir / "link").string(), 100, FileResult::kOk, "0123456789"},  // links are followed
      {(dir / "empty").string(), 0, FileResult::kOk, ""},
      {(dir / "missing").string(), 100, FileResult::kCannotOpen, ""},
      {(dir / "folder").string(), 100, FileResult::kNotRegularFile, ""},
      {(dir / "fifo").string(), 100, FileResult::kNotRegularFile, ""},
      {sock_path, 100, FileResult::kNotRegularFile, ""},
      {"/dev/zero", 100, FileResult::kNotRegularFile, ""},
      {"/dev/null", 100, FileResult::kNotRegularFile, ""},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(ReadWholeFile(c.path, bytes, c.bound), c.result) << c.path << " " << c.bound;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.path << " " << c.bound;
  }
  ::close(sock);

  // /proc reports the size 0 for files that are not empty: they are read to their real end,
  // and still held to the bound.
  std::string status;
  ASSERT_EQ(ReadWholeFile("/proc/self/status", status), FileResult::kOk);
  EXPECT_EQ(status.rfind("Name:", 0), 0u);
  EXPECT_EQ(ReadWholeFile("/proc/self/status", status, 8), FileResult::kTooLarge);
  EXPECT_TRUE(status.empty());

  CInputFile file;
  ASSERT_EQ(file.Open((dir / "ten").string()), FileResult::kOk);
  EXPECT_EQ(file.Size(), 10u);
  char buf[4] = {};
  EXPECT_TRUE(file.ReadAt(6, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_FALSE(file.ReadAt(7, buf, 4));  // runs past the end
  EXPECT_EQ(file.ReadUpTo(7, buf, 4), 3);
  EXPECT_EQ(file.ReadUpTo(10, buf, 4), 0);
}

TEST(PlatformFile, AtomicWriteReplacesWholeAndKeepsTheMode) {
  fs::path dir = FreshDir("platform_file_write");
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteFileAtomically((dir / "new.sav").string(), std::string_view("first")));
  EXPECT_EQ(Get(dir / "new.sav"), "first");
  EXPECT_EQ(fs::status(dir / "new.sav").permissions(), fs::perms(0644));  // 0666 less 022

  ::chmod((dir / "new.sav").c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically((dir / "new.sav").string(), std::string_view("second, longer")));
  EXPECT_EQ(Get(dir / "new.sav"), "second, longer");
  EXPECT_EQ(fs::status(dir / "new.sav").permissions(), fs::perms(0640));
  ASSERT_TRUE(WriteFileAtomically((dir / "new.sav").string(), std::string_view("")));
  EXPECT_EQ(Get(dir / "new.sav"), "");
  ::umask(mask);

  // A name without a folder goes to the working directory.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  EXPECT_TRUE(WriteFileAtomically("plain.txt", std::string_view("here")));
  fs::current_path(cwd);
  EXPECT_EQ(Get(dir / "plain.txt"), "here");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"new.sav", "plain.txt"}));
}

TEST(PlatformFile, FailedAtomicWriteLeavesTheOldFileAndNoTemporary) {
  fs::path dir = FreshDir("platform_file_fail");
  Put(dir / "game.sav", "old save");
  fs::create_directories(dir / "taken" / "inside");

  // Writes beyond the file-size limit fail (EFBIG) halfway through the data.
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string big(10000, 'x');
  const bool wrote_big = WriteFileAtomically((dir / "game.sav").string(), big);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(wrote_big);

  // The rename fails: a folder stands where the file should go.
  EXPECT_FALSE(WriteFileAtomically((dir / "taken").string(), std::string_view("data")));
  // No folder to write in, no file name.
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x").string(), std::string_view("data")));
  EXPECT_FALSE(WriteFileAtomically((dir / "").string(), std::string_view("data")));
  EXPECT_FALSE(WriteFileAtomically((dir / "..").string(), std::string_view("data")));

  EXPECT_EQ(Get(dir / "game.sav"), "old save");
  EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
  EXPECT_EQ(Names(dir), (std::set<std::string>{"game.sav", "taken"}));
}

}  // namespace
}  // namespace zorvex
