#include "platform/Platform_File.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "platform/Platform_GameFile.h"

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

// A writer killed at any point leaves the file old or new and, at most, the one fixed temporary,
// which the next write replaces; with unnamed temporaries the window for that is the link and the
// rename alone.
TEST(PlatformFile, KilledWritersLeaveAtMostTheFixedTemporary) {
  for (const bool unnamed : {true, false}) {
    const fs::path dir =
        FreshDir(unnamed ? "platform_file_kill_unnamed" : "platform_file_kill_named");
    const std::string target = (dir / "state.ini").string();
    const std::string a(300000, 'a'), b(200000, 'b');
    ASSERT_TRUE(WriteFileAtomically(target, a));
    std::mt19937 random(unnamed ? 7 : 11);
    int kills_leaving_one = 0;
    for (int round = 0; round < 30; ++round) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        UseUnnamedTemporaries(unnamed);
        for (uint64_t k = 0;; ++k)
          WriteFileAtomically(target, k % 2 ? a : b);
      }
      ::usleep(static_cast<useconds_t>(random() % 30000));
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      const std::string now = Get(target);
      EXPECT_TRUE(now == a || now == b) << "a torn file of " << now.size() << " bytes";
      std::set<std::string> left = Names(dir);
      left.erase("state.ini");
      EXPECT_TRUE(left.empty() || left == std::set<std::string>{".state.ini.zvtmp"})
          << *left.begin() << " and " << left.size() - 1 << " more";
      kills_leaving_one += left.empty() ? 0 : 1;
    }
    RecordProperty(unnamed ? "unnamed_kills_leaving_one" : "named_kills_leaving_one",
                   kills_leaving_one);
    UseUnnamedTemporaries(unnamed);
    EXPECT_TRUE(WriteFileAtomically(target, std::string_view("done")));
    UseUnnamedTemporaries(true);
    EXPECT_EQ(Get(target), "done");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"state.ini"}));
  }
  // A temporary name stays a legal name for the longest file names.
  EXPECT_EQ(AtomicTemporaryName("a.txt"), ".a.txt.zvtmp");
  const std::string longest(255, 'n');
  EXPECT_LE(AtomicTemporaryName(longest).size(), 255u);
  EXPECT_NE(AtomicTemporaryName(longest), AtomicTemporaryName(std::string(254, 'n') + "m"));
}

// Writes held to the working folder: no link in the file's place is followed, no folder but the
// working folder is reached, and nothing outside it changes; reading is not held.
TEST(PlatformFile, WritesHeldToTheWorkingFolderNeverLeaveIt) {
  const fs::path box = FreshDir("platform_file_scope");
  const fs::path run = box / "run", out = box / "outside";
  fs::create_directories(run);
  fs::create_directories(out);
  Put(out / "victim", "untouched");
  fs::create_symlink("../outside/victim", run / "lnk");
  fs::create_symlink("../outside/fresh", run / "dangling");
  fs::create_symlink("../outside", run / "dirlnk");
  const fs::path cwd = fs::current_path();
  fs::current_path(run);
  const WriteScope held = WriteScope::kWorkingFolder;

  struct Case {
    std::string path;
    int flags;
    int error;  // 0: opens
  };
  const Case cases[] = {
      {"lnk", O_WRONLY | O_TRUNC, ELOOP},
      {"lnk", O_RDWR | O_APPEND, ELOOP},
      {"dangling", O_WRONLY | O_CREAT, ELOOP},
      {"dirlnk/victim", O_WRONLY, EXDEV},
      {"dirlnk/made", O_WRONLY | O_CREAT, EXDEV},
      {(out / "victim").string(), O_WRONLY, EXDEV},
      {"../outside/victim", O_WRONLY, EXDEV},
      {"..", O_WRONLY, EISDIR},
      {"own", O_WRONLY | O_CREAT, 0},
      {(run / "own").string(), O_WRONLY, 0},  // the working folder by its full path
      {"./own", O_WRONLY, 0},
  };
  for (const Case& c : cases) {
    errno = 0;
    const int fd = OpenRegularFile(c.path, c.flags, held);
    EXPECT_EQ(fd >= 0 ? 0 : errno, c.error) << c.path;
    if (fd >= 0) ::close(fd);
  }
  EXPECT_FALSE(WriteFileAtomically("dirlnk/victim", std::string_view("x"), held));
  EXPECT_FALSE(WriteFileAtomically((out / "made").string(), std::string_view("x"), held));
  CTextFile text;
  EXPECT_FALSE(text.OpenWrite("lnk", true, held));
  CBinaryFile bin;
  EXPECT_FALSE(bin.Open("dangling", CBinaryFile::Access::kRead, held));
  EXPECT_FALSE(bin.Open("lnk", CBinaryFile::Access::kReadWrite, held));
  EXPECT_TRUE(bin.Open("lnk", CBinaryFile::Access::kRead, held));  // reading follows it
  EXPECT_EQ(bin.ReadByte(), 'u');
  bin.Close();
  // Not made when told so, even in the working folder.
  EXPECT_FALSE(bin.Open("missing", CBinaryFile::Access::kRead, WriteScope::kAnywhere, false));
  // A file written whole replaces the link itself.
  EXPECT_TRUE(WriteFileAtomically("lnk", std::string_view("mine"), held));
  EXPECT_TRUE(WriteFileAtomically("dangling", std::string_view("mine"), held));
  EXPECT_FALSE(fs::is_symlink(run / "lnk"));
  // Unheld, the same link is followed: the scope is what keeps the write in.
  const int followed = OpenRegularFile("dirlnk/victim", O_RDONLY, WriteScope::kAnywhere);
  EXPECT_GE(followed, 0);
  if (followed >= 0) ::close(followed);
  fs::current_path(cwd);

  EXPECT_EQ(Get(out / "victim"), "untouched");
  EXPECT_EQ(Get(run / "lnk"), "mine");
  EXPECT_EQ(Names(out), (std::set<std::string>{"victim"}));
  EXPECT_EQ(Names(run), (std::set<std::string>{"dangling", "dirlnk", "lnk", "own"}));
}

}  // namespace
}  // namespace zorvex
