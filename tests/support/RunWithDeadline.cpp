/*
 * Forks a child that runs the callable and sends its string back through a pipe, while the parent
 * gathers the bytes until the pipe closes or the time is up. The text counts only if the pipe
 * reached its end and the child then exited with 0. Capturing output is separate, so a callable
 * given to the first function can itself use the second.
 */
#include "support/RunWithDeadline.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace tsumugi::testing {

std::optional<std::string> RunWithDeadline(const std::function<std::string()>& run) {
  int ends[2];
  if (pipe(ends) != 0) return std::nullopt;
  // Text still buffered here would be copied into the child and could be written twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const std::string outcome = run();
    for (size_t done = 0; done < outcome.size();) {
      const ssize_t n = write(ends[1], outcome.data() + done, outcome.size() - done);
      if (n <= 0) _exit(2);
      done += static_cast<size_t>(n);
    }
    // _exit skips the exit handlers and static destructors the child inherited from the test
    // process.
    _exit(0);
  }
  // While the parent held this end open, read would never report the end of the pipe.
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return std::nullopt;
  }
  std::string outcome;
  bool ended = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ended) {
    // The limit covers the whole run, so each round waits only for what is left of the 30 seconds.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
    pollfd p{ends[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(ends[0], buffer, sizeof buffer);
    if (n > 0) outcome.append(buffer, static_cast<size_t>(n));
    ended = n <= 0;
  }
  close(ends[0]);
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return outcome;
}

std::string WithOutput(const std::function<std::string()>& open) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const std::string result = open();
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  return result + " | stdout: " + out + " | stderr: " + err;
}

}  // namespace tsumugi::testing
