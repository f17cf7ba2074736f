/*
 * Runs a program as a child process and collects its exit status and both output streams.
 * RunProgram merges the environment, starts the child with its streams on unlinked temporary
 * files, polls for its end and reads the files back. Files, unlike pipes, can't fill up and block
 * a child while nobody reads.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

extern char** environ;

namespace tsumugi::testing {
namespace {

// An unnamed file a child writes one of its streams into.
class CCapturedStream {
 public:
  CCapturedStream() {
    char name[] = "/tmp/tsumugi-program-run-XXXXXX";
    fd_ = mkstemp(name);
    // The name goes at once, but the file lives on until the last descriptor to it is closed.
    if (fd_ >= 0) unlink(name);
  }
  ~CCapturedStream() {
    if (fd_ >= 0) close(fd_);
  }
  CCapturedStream(const CCapturedStream&) = delete;
  CCapturedStream& operator=(const CCapturedStream&) = delete;

  int Fd() const { return fd_; }
  std::string Text() const {
    std::string text;
    char buffer[4096];
    ssize_t n;
    // The child's copy shares this descriptor's file position, so pread reads from its own offset
    // instead.
    for (off_t at = 0; (n = pread(fd_, buffer, sizeof buffer, at)) > 0; at += n) text.append(buffer, size_t(n));
    return text;
  }

 private:
  int fd_ = -1;
};

// Keeps the equals sign, so HOME=/x gives HOME= and cannot match HOMEPAGE=. Without a sign, npos +
// 1 is 0 and the key is empty.
std::string Key(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

}  // namespace

std::string BuiltProgram(const std::string& name) { return std::string(TSUMUGI_BUILD_DIR) + "/" + name; }

SProgramRun RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  SProgramRun run;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& mine : environment) replaced = replaced || Key(mine) == Key(entry);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  // These pointers reach into env's strings, so env must not change until the spawn.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  CCapturedStream out, err;
  if (out.Fd() < 0 || err.Fd() < 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.Fd(), 1);
  posix_spawn_file_actions_adddup2(&actions, err.Fd(), 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;

  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  int status = 0;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < limit) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    // Reaps the killed child, so that no zombie stays behind.
    waitpid(pid, nullptr, 0);
  } else {
    // A death by signal counts as 128 plus its number, as in shells: signal 9 gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  run.out = out.Text();
  run.err = err.Text();
  return run;
}

}  // namespace tsumugi::testing
