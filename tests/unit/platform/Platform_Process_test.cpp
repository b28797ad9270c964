#include "platform/Platform_Process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace zorvex {
namespace {

// Polls until done() or a generous deadline (a guard against hanging, not a timing check).
template <typename Done>
bool Eventually(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Whether pid is still a child of this process (running, or ended and not reaped yet).
bool IsOurChild(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

TEST(PlatformProcess, ChildrenOfOthersAreNeverReaped) {
  // A child this process made without us (a library's, say): neither asking about it nor
  // forgetting it may take its exit status from its owner.
  const pid_t other = ::fork();
  if (other == 0) ::_exit(7);
  ASSERT_GT(other, 0);
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(other), &info, WEXITED | WNOWAIT), 0);
  EXPECT_TRUE(ProcessHasEnded(other));
  ForgetProcess(other);
  EXPECT_EQ(WaitForProcess(other), -1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(PlatformProcess, ForgottenChildrenAreReapedWithoutRacingTheirPollers) {
  // Many children forgotten while they end and polled by the caller at the same time: every
  // poll ends with true, no child is left a zombie, and no one else's child is touched.
  const pid_t bystander = ::fork();
  if (bystander == 0) {
    ::pause();
    ::_exit(0);
  }
  std::vector<int64_t> pids;
  for (int i = 0; i < 20; ++i) {
    const int64_t pid = SpawnProcess({"/bin/sh", "-c", i % 2 ? "exit 3" : "sleep 0.05"}, "");
    ASSERT_GT(pid, 0);
    ForgetProcess(pid);
    ForgetProcess(pid);  // twice is harmless
    pids.push_back(pid);
  }
  for (int64_t pid : pids) {
    EXPECT_TRUE(Eventually([pid] { return ProcessHasEnded(pid); })) << pid;
    EXPECT_TRUE(Eventually([pid] { return !IsOurChild(static_cast<pid_t>(pid)); })) << pid;
  }
  EXPECT_TRUE(IsOurChild(bystander));
  ::kill(bystander, SIGKILL);
  ::waitpid(bystander, nullptr, 0);

  // A child waited for is reaped once: its exit status, then it is no child of ours.
  const int64_t pid = SpawnProcess({"/bin/sh", "-c", "exit 5"}, "");
  EXPECT_EQ(WaitForProcess(pid), 5);
  EXPECT_FALSE(IsOurChild(static_cast<pid_t>(pid)));
  EXPECT_TRUE(ProcessHasEnded(pid));
  ForgetProcess(pid);  // reaped already: nothing left to do
  EXPECT_EQ(SpawnProcess({"/nonexistent/program"}, ""), -1);
}

}  // namespace
}  // namespace zorvex
