// The atomic writes whose last steps run on the writer thread: the temporary
// file, written and flushed when the game saved, is synced to the disk, closed
// and renamed over the target there, so no frame waits for the disk. One
// writer thread takes the writes in the order they came, so a later write of a
// file ends after the earlier one.
//
// Every step is made relative to the folder that holds the target, opened and
// checked when the game saved and held by the write, so that no rename or
// removal goes elsewhere when a folder on the way changes meanwhile.
//
// While a write is pending its target already reads as the new file: the host
// path layer opens the temporary file instead, in the same held folder (under
// the same lock as the rename, so a reader never falls between the two), and
// names the target as existing. A failure of the last steps removes the temporary file, leaves the
// old file as it was, writes the cause to stderr and is reported to the game
// by the write's own report, run on the frame thread by ReportFinished.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/RegularFile.h"
#include "data/AtomicFile.h"
#include "data/FileOpen.h"

namespace tsumugi {

// The steps of a write, each named in the cause of its failure.
enum class EWriteStep {
  kNaming,
  kResolving,
  kReplacing,
  kCreating,
  kWriting,
  kFlushing,
  kSyncing,
  kClosing,
  kRenaming,
  kReadingCopied,  // a copy's source could not be read
};

class CPendingWrites {
 public:
  // A write is made before its temporary file is opened, and owns that file
  // from the open on: a write given up before its last steps (memory that ran
  // out on its way to the writer) closes the file and removes it.
  struct SWrite {
    SWrite() = default;
    SWrite(SWrite&&) noexcept = default;
    SWrite& operator=(SWrite&&) = delete;
    ~SWrite();

    UniqueFile file;          // the temporary file, written and flushed, still open
    CHeldFolder folder;       // the folder that holds the target and the temporary file
    std::string tempName;     // the temporary file's name in the folder
    std::string targetName;   // the target's name in the folder
    std::string target;       // the target's host path
    std::string nameCp932;    // the game's name of the target, for messages
    WriteFailure onLateFailure;  // the game's report of a failure (may be empty)
  };

  // The one set of the process.
  static CPendingWrites& Instance();
  // The line on stderr that names a failed step, with the system's reason
  // for the errno or a reason of the writer's own.
  static void SayFailed(const std::string& nameCp932, const char* step, int error);
  static void SayFailed(const std::string& nameCp932, const char* step, const std::string& reason);
  static void SayFailed(const std::string& nameCp932, const SWriteCause& cause);
  // The cause of a failed step as the game tells it: "<step> failed: <reason>".
  static std::string FailureText(const char* step, int error);
  static std::string FailureText(const char* step, const std::string& reason);
  // The cause of a failed step, with the system's reason for the errno and
  // its Japanese form (see SWriteCause).
  static SWriteCause Cause(EWriteStep step, int error);
  // The same for a reason of the writer's own, given in both forms (the
  // Japanese one empty: the step alone).
  static SWriteCause Cause(EWriteStep step, const std::string& reason, const std::string& toldReason);
  // The temporary file of a target: "<target>.tmp" in the same folder.
  static std::string TempNameOf(const std::string& targetName);
  ~CPendingWrites();

  // The last steps done here and now: sync, close, rename, sync the folder.
  // False (the temporary file removed, the cause on stderr and in *cause when
  // given) on failure. The rename (or the removal) is made under lock when one
  // is given.
  static bool Finish(SWrite& write, SWriteCause* cause = nullptr) { return Finish(write, nullptr, nullptr, cause); }

  // Hands a write to the writer thread.
  void Add(SWrite write);
  // Whether any write is pending (a cheap check for every path lookup).
  bool Any() const { return pending_.load() > 0; }
  bool Pending(const std::string& target);
  // Blocks until no write of the target (every write when empty) is pending.
  // Targets are host paths, relative to the working folder or absolute.
  void WaitFor(const std::string& target);
  void WaitForAll() { WaitFor(std::string()); }
  // The target opened for reading as it will be once its pending write ends
  // (its temporary file); null, with *pending false, when none is pending.
  FILE* OpenLatest(const std::string& target, const char* mode, bool* pending);
  // Runs the reports of the writes that failed since the last call.
  void ReportFinished();

  // Runs on the writer thread before the last steps of each write (null:
  // nothing), so that a test can hold a write pending.
  using WriterHook = void (*)();
  static void SetWriterHook(WriterHook hook);

 private:
  // A pending write as readers find it: the target's host path (absolute),
  // and the temporary file in its own descriptor of the held folder.
  struct STarget {
    std::string path;
    CHeldFolder folder;
    std::string tempName;
  };

  static bool Finish(SWrite& write, std::mutex* lock, std::vector<STarget>* targets, SWriteCause* cause);
  CPendingWrites() = default;
  void Run();
  // The last steps of a write taken from the queue, made with the lock let go;
  // then its report is kept and the waiters are woken.
  void End(SWrite& write, std::unique_lock<std::mutex>& hold);
  const STarget* Find(const std::string& target) const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<SWrite> queue_;   // waiting for the writer, oldest first
  std::vector<STarget> targets_;  // of every pending write, the one in the writer's hands included
  std::vector<std::function<void()>> failed_;
  std::atomic<int> pending_{0};
  std::thread writer_;
  bool writerRunning_ = false;
};

}  // namespace tsumugi
