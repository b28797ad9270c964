#include "platform/Platform_Process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>

extern char** environ;

namespace zorvex {

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0, n = line.size();
  while (true) {
    while (i < n && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '\\') {
        size_t slashes = 0;
        while (i < n && line[i] == '\\')
          ++slashes, ++i;
        if (i < n && line[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            arg.push_back('"');
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
      } else if (line[i] == '"') {
        // "" inside quotes is a literal quote, as the Windows runtime reads it.
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg.push_back('"');
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg.push_back(line[i++]);
      }
    }
    out.push_back(std::move(arg));
  }
  return out;
}

namespace {

// The children we started and still have to reap. Every reap happens under the lock and takes
// the child out of the table at once, so no waiter can ever reap a pid that is not (or no
// longer) a child of ours in the table: a reaped pid may be reused by the system at once.
// Children are process-wide, so the table is too.
struct ChildTable {
  std::mutex mutex;
  std::unordered_map<pid_t, bool> forgotten;  // pid -> nobody waits for it any more
};

ChildTable& Children() {
  static ChildTable table;
  return table;
}

// Waits until the child has ended without reaping it (WNOWAIT): until it is reaped under the
// lock its pid stays taken, so it cannot be reused meanwhile. Wakes up also when it was reaped
// by someone else (or never was ours).
void AwaitEnd(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
}

}  // namespace

int64_t SpawnProcess(const std::vector<std::string>& argv, const std::string& directory) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = -1;
  ChildTable& table = Children();
  std::lock_guard lock(table.mutex);
  int rc = argv[0].find('/') == std::string::npos
               ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
               : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  table.forgotten[pid] = false;
  return static_cast<int64_t>(pid);
}

bool ProcessHasEnded(int64_t pid) {
  ChildTable& table = Children();
  std::lock_guard lock(table.mutex);
  auto it = table.forgotten.find(static_cast<pid_t>(pid));
  if (it == table.forgotten.end()) return true;  // not ours, or reaped already
  int status = 0;
  if (::waitpid(it->first, &status, WNOHANG) == 0) return false;
  table.forgotten.erase(it);
  return true;
}

void ForgetProcess(int64_t pid) {
  ChildTable& table = Children();
  {
    std::lock_guard lock(table.mutex);
    auto it = table.forgotten.find(static_cast<pid_t>(pid));
    if (it == table.forgotten.end() || it->second) return;
    it->second = true;
  }
  // A small waiting thread keeps an ended child from lingering as a zombie. It reaps only a
  // child that is still in the table as forgotten: if a caller reaped it first and the pid went
  // to a new child of ours, that child is left to whoever started it.
  std::thread([pid = static_cast<pid_t>(pid)] {
    AwaitEnd(pid);
    ChildTable& t = Children();
    std::lock_guard lock(t.mutex);
    auto it = t.forgotten.find(pid);
    if (it == t.forgotten.end() || !it->second) return;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != 0) t.forgotten.erase(it);
  }).detach();
}

int WaitForProcess(int64_t pid) {
  AwaitEnd(static_cast<pid_t>(pid));
  ChildTable& table = Children();
  std::lock_guard lock(table.mutex);
  auto it = table.forgotten.find(static_cast<pid_t>(pid));
  if (it == table.forgotten.end()) return -1;
  int status = 0;
  const pid_t r = ::waitpid(it->first, &status, WNOHANG);
  if (r == 0) return -1;  // cannot happen once it ended; it stays ours
  table.forgotten.erase(it);
  return r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
bool InPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (true) {
    size_t colon = rest.find(':');
    std::string candidate(rest.substr(0, colon));
    if (candidate.empty()) candidate.push_back('.');
    candidate.push_back('/');
    candidate.append(program);
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}
}  // namespace

bool ShellOpen(const std::string& target, const std::string& directory) {
  if (target.empty() || !InPath("xdg-open")) return false;
  // The opener may keep running as long as the opened program does; a short-lived shell
  // detaches it so that nothing is left to reap.
  int64_t pid = SpawnProcess(
      {"/bin/sh", "-c", "xdg-open \"$1\" >/dev/null 2>&1 </dev/null &", "sh", target}, directory);
  return pid >= 0 && WaitForProcess(pid) == 0;
}

int32_t ProgramPriorityNice(int32_t level) {
  // Priority class and thread priority of the old levels, as nice values of the game thread.
  switch (level) {
    case -3:
      return 19;
    case -2:
      return 10;
    case -1:
      return 5;
    case 1:
      return -5;
    case 2:
      return -15;
    case 3:
      return -20;
    default:
      return 0;
  }
}

void SetProgramPriority(int32_t level) {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), ProgramPriorityNice(level));
}

}  // namespace zorvex
