// The single-instance lock of the program: one holder per name across
// processes and inside one, released with its object, and never kept by a
// child: a process forked by the holder (a library's helper, left behind when
// the game is killed) does not keep a later start from running. Names too long
// for a file of their own still lock, and a lock that cannot be taken is told.
// Memory that runs out while a lock is taken leaves no file open and the
// name free.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/CKeyedHash.h"
#include "host/posix/FileInstanceLocks.h"
#include "support/FailingAllocations.h"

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

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TEST(InstanceLocks, LongNamesGetShortFilesThatStillExcludeEachOther) {
  CRuntimeFolder runtime;
  // A name of 45 kana in code page 932 ("あ" is 0x82 0xA0, six bytes escaped).
  std::string kana;
  for (int i = 0; i < 45; ++i) kana += "\x82\xA0";
  const std::string first = kana + "\x88\xEA", second = kana + "\x93\xF1";  // ... "一", ... "二"
  // Names whose file fits keep it as ever; a longer one keeps the start of
  // its escaped form that fits (225 bytes, never half of an escape), then '~',
  // 16 hex digits of a hash and ".lock".
  std::string keptKana;
  for (int i = 0; i < 37; ++i) keptKana += "%82%A0";
  keptKana += "%82";
  struct {
    std::string name;
    std::string file;  // the whole file name, or its start up to the '~'
    bool shortened;
  } cases[] = {
      {"game one", "tsumugi-game%20one.lock", false},
      {"a~b", "tsumugi-a%7Eb.lock", false},
      {std::string(242, 'a'), "tsumugi-" + std::string(242, 'a') + ".lock", false},
      {std::string(243, 'a'), "tsumugi-" + std::string(225, 'a') + "~", true},
      {first, "tsumugi-" + keptKana + "~", true},
  };
  for (const auto& c : cases) {
    const std::string file = FileName(CFileInstanceLocks::LockFilePath(c.name));
    SCOPED_TRACE(file);
    EXPECT_LE(file.size(), 255u);
    if (!c.shortened) {
      EXPECT_EQ(file, c.file);
      continue;
    }
    ASSERT_EQ(file.size(), c.file.size() + 16 + 5);
    EXPECT_EQ(file.substr(0, c.file.size()), c.file);
    EXPECT_EQ(file.substr(c.file.size() + 16), ".lock");
    EXPECT_EQ(file.find_first_not_of("0123456789abcdef", c.file.size()), c.file.size() + 16);
  }
  // The same name gives the same file in another process (the hash is no
  // per-process key), so two copies exclude each other; a name that differs
  // only past the kept start gets a file of its own.
  EXPECT_NE(CFileInstanceLocks::LockFilePath(first), CFileInstanceLocks::LockFilePath(second));
  {
    const std::string path = CFileInstanceLocks::LockFilePath(first);
    const SHashKey processKey = CKeyedHash::ProcessKey();
    CKeyedHash::SetProcessKey({processKey.k0 + 1, ~processKey.k1});
    EXPECT_EQ(CFileInstanceLocks::LockFilePath(first), path) << "the file follows the process's hash key";
    CKeyedHash::SetProcessKey(processKey);
  }
  ELockResult r = ELockResult::kFailed;
  CFileInstanceLocks locks;
  ::testing::internal::CaptureStderr();
  auto held = locks.Acquire(first, &r);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(r, ELockResult::kAcquired);
  EXPECT_EQ(AcquireInAnotherProcess(first.c_str()), ELockResult::kAlreadyHeld);
  EXPECT_EQ(AcquireInAnotherProcess(second.c_str()), ELockResult::kAcquired);
  held.reset();
  EXPECT_EQ(AcquireInAnotherProcess(first.c_str()), ELockResult::kAcquired);
}

TEST(InstanceLocks, ALockThatCannotBeTakenIsToldAndAHeldOneIsNot) {
  CRuntimeFolder runtime;
  // A folder at the lock file's name: the file cannot be opened, whoever runs.
  const std::string path = CFileInstanceLocks::LockFilePath("game");
  ASSERT_TRUE(std::filesystem::create_directory(path));
  CFileInstanceLocks locks;
  ELockResult r = ELockResult::kAcquired;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(locks.Acquire("game", &r), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "lock: the single-instance lock file " + path +
                " could not be opened (Is a directory); the game runs without it, and a second copy is not kept "
                "from running\n");
  EXPECT_EQ(r, ELockResult::kFailed);
  // Another copy holding the lock is no failure to tell of here.
  auto held = locks.Acquire("other game", &r);
  ASSERT_EQ(r, ELockResult::kAcquired);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(locks.Acquire("other game", &r), nullptr);
  EXPECT_EQ(r, ELockResult::kAlreadyHeld);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(InstanceLocks, MemoryThatRunsOutWhileALockIsTakenLeavesNoFileOpenAndTheNameFree) {
  CRuntimeFolder runtime;
  CFileInstanceLocks locks;
  const int before = testing::OpenDescriptors();
  const int failures = testing::ForEachFailingAllocation(
      [&] {
        ELockResult r = ELockResult::kFailed;
        auto held = locks.Acquire("game", &r);
      },
      [&](int nth) {
        EXPECT_EQ(testing::OpenDescriptors(), before) << "allocation " << nth;
        // Another copy, then this one, takes the lock as if nothing had been.
        EXPECT_EQ(AcquireInAnotherProcess("game"), ELockResult::kAcquired) << "allocation " << nth;
        ELockResult r = ELockResult::kFailed;
        auto held = locks.Acquire("game", &r);
        EXPECT_EQ(r, ELockResult::kAcquired) << "allocation " << nth;
      });
  EXPECT_GT(failures, 0);
  EXPECT_EQ(testing::OpenDescriptors(), before);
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
