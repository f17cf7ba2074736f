// The single-instance lock of the program: one holder per name across
// processes and inside one, released with its object, and never kept by a
// child: a process forked by the holder (a library's helper, left behind when
// the game is killed) does not keep a later start from running.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/posix/FileInstanceLocks.h"

namespace tsumugi {
namespace {

// A private runtime folder for the lock files.
class CRuntimeFolder {
 public:
  CRuntimeFolder() {
    char pattern[] = "/tmp/tsumugi-locks-XXXXXX";
    path_ = mkdtemp(pattern);
    const char* old = getenv("XDG_RUNTIME_DIR");
    if (old) old_ = old;
    hadOld_ = old != nullptr;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~CRuntimeFolder() {
    if (hadOld_) {
      setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
  std::string old_;
  bool hadOld_ = false;
};

// What another process gets for the name: its exit status is the result.
ELockResult AcquireInAnotherProcess(const char* name) {
  const pid_t child = fork();
  if (child == 0) {
    ELockResult r = ELockResult::kFailed;
    CFileInstanceLocks locks;
    auto held = locks.Acquire(name, &r);
    _exit(int(r));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return ELockResult::kFailed;
  return ELockResult(WEXITSTATUS(status));
}

TEST(InstanceLocks, OneHolderAcrossProcessesAndInsideOne) {
  CRuntimeFolder runtime;
  CFileInstanceLocks locks;
  ELockResult r = ELockResult::kFailed;
  auto held = locks.Acquire("game one", &r);
  ASSERT_EQ(r, ELockResult::kAcquired);
  EXPECT_EQ(AcquireInAnotherProcess("game one"), ELockResult::kAlreadyHeld);
  EXPECT_EQ(AcquireInAnotherProcess("game two"), ELockResult::kAcquired);
  EXPECT_EQ(locks.Acquire("game one", &r), nullptr);
  EXPECT_EQ(r, ELockResult::kAlreadyHeld);
  // The refused second hold in this process left the first one in force.
  EXPECT_EQ(AcquireInAnotherProcess("game one"), ELockResult::kAlreadyHeld);
  held.reset();
  EXPECT_EQ(AcquireInAnotherProcess("game one"), ELockResult::kAcquired);
  held = locks.Acquire("game one", &r);
  EXPECT_EQ(r, ELockResult::kAcquired);
}

TEST(InstanceLocks, AChildOfTheHolderDoesNotKeepTheLock) {
  CRuntimeFolder runtime;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The holder takes the lock, forks a child that stays (as a box's helper
  // process would), and ends.
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(ready[0]);
    ELockResult r = ELockResult::kFailed;
    CFileInstanceLocks locks;
    auto held = locks.Acquire("game", &r);
    const pid_t stays = fork();
    if (stays == 0) {
      for (;;) pause();
    }
    const int message[2] = {int(r), int(stays)};
    if (write(ready[1], message, sizeof message) != sizeof message) _exit(2);
    _exit(0);
  }
  close(ready[1]);
  int message[2] = {-1, -1};
  ASSERT_EQ(read(ready[0], message, sizeof message), ssize_t(sizeof message));
  close(ready[0]);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_EQ(ELockResult(message[0]), ELockResult::kAcquired);
  // The holder's child still runs, and the next start gets the lock.
  ASSERT_GT(message[1], 0);
  EXPECT_EQ(kill(message[1], 0), 0);
  EXPECT_EQ(AcquireInAnotherProcess("game"), ELockResult::kAcquired);
  kill(message[1], SIGKILL);
}

}  // namespace
}  // namespace tsumugi
