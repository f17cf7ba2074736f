#include "data/CPendingWrites.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "base/RegularFile.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

std::atomic<CPendingWrites::WriterHook>& WriterHookSlot() {
  static std::atomic<CPendingWrites::WriterHook> hook{nullptr};
  return hook;
}

// Each step's names, in the order of EWriteStep.
constexpr struct {
  const char* text;
  EFixedText told;
} kStepNames[] = {
    {"naming", EFixedText::kWriteStepNaming},
    {"resolving the name", EFixedText::kWriteStepResolving},
    {"replacing the old file", EFixedText::kWriteStepReplacing},
    {"creating the temporary file", EFixedText::kWriteStepCreating},
    {"writing", EFixedText::kWriteStepWriting},
    {"flushing", EFixedText::kWriteStepFlushing},
    {"syncing", EFixedText::kWriteStepSyncing},
    {"closing", EFixedText::kWriteStepClosing},
    {"renaming over the old file", EFixedText::kWriteStepRenaming},
    {"reading the file copied", EFixedText::kWriteStepReadingCopied},
};
static_assert(std::size(kStepNames) == static_cast<size_t>(EWriteStep::kReadingCopied) + 1);

}  // namespace

SWriteCause CPendingWrites::Cause(EWriteStep step, const std::string& reason, const std::string& toldReason) {
  const auto& names = kStepNames[static_cast<size_t>(step)];
  std::string told = FixedText(names.told);
  if (!toldReason.empty()) told += "(" + toldReason + ")";
  return {FailureText(names.text, reason), std::move(told)};
}

SWriteCause CPendingWrites::Cause(EWriteStep step, int error) {
  return Cause(step, std::strerror(error), FileErrorCause(error));
}

std::string CPendingWrites::FailureText(const char* step, const std::string& reason) {
  return std::string(step) + " failed: " + reason;
}

std::string CPendingWrites::FailureText(const char* step, int error) { return FailureText(step, std::strerror(error)); }

void CPendingWrites::SayFailed(const std::string& nameCp932, const SWriteCause& cause) {
  std::fprintf(stderr, "cannot write %s: %s\n", Cp932ToUtf8Lossy(NameForMessages(nameCp932)).c_str(),
               cause.text.c_str());
}

void CPendingWrites::SayFailed(const std::string& nameCp932, const char* step, const std::string& reason) {
  SayFailed(nameCp932, SWriteCause{FailureText(step, reason), {}});
}

void CPendingWrites::SayFailed(const std::string& nameCp932, const char* step, int error) {
  SayFailed(nameCp932, step, std::strerror(error));
}

std::string CPendingWrites::TempNameOf(const std::string& targetName) { return targetName + ".tmp"; }

CPendingWrites& CPendingWrites::Instance() {
  static CPendingWrites writes;
  return writes;
}

CPendingWrites::SWrite::~SWrite() {
  if (!file) return;
  file.reset();
  unlinkat(folder.Fd(), tempName.c_str(), 0);
}

CPendingWrites::~CPendingWrites() {
  WaitForAll();
  std::unique_lock<std::mutex> hold(mutex_);
  if (writer_.joinable()) {
    hold.unlock();
    writer_.join();
  }
}

bool CPendingWrites::Finish(SWrite& write, std::mutex* lock, std::vector<STarget>* targets, SWriteCause* cause) {
  std::optional<EWriteStep> step;
  int error = 0;
  FILE* file = write.file.release();
  if (fsync(fileno(file)) != 0) {
    step = EWriteStep::kSyncing;
    error = errno;
  }
  if (std::fclose(file) != 0 && !step) {
    step = EWriteStep::kClosing;
    error = errno;
  }
  const int folder = write.folder.Fd();
  {
    std::unique_lock<std::mutex> hold;
    if (lock) hold = std::unique_lock<std::mutex>(*lock);
    // renameat(2) replaces the target's name itself: a link that stood there
    // is gone, and what it pointed to is never written.
    if (!step && renameat(folder, write.tempName.c_str(), folder, write.targetName.c_str()) != 0) {
      step = EWriteStep::kRenaming;
      error = errno;
    }
    if (step) unlinkat(folder, write.tempName.c_str(), 0);
    if (targets) {
      auto at = std::find_if(targets->begin(), targets->end(),
                             [&](const STarget& t) { return t.path == write.target; });
      if (at != targets->end()) targets->erase(at);
    }
  }
  if (step) {
    SWriteCause failed = Cause(*step, error);
    SayFailed(write.nameCp932, failed);
    if (cause) *cause = std::move(failed);
    return false;
  }
  // Makes the rename itself durable. Best effort: the file is already in place.
  fsync(folder);
  write.folder = CHeldFolder();
  return true;
}

void CPendingWrites::Add(SWrite write) {
  write.target = AbsoluteHostPath(write.target);
  STarget target{write.target, write.folder.Dup(), write.tempName};
  // Memory that runs out before the write is queued and listed gives it up
  // (its temporary file removed, the old file kept), and the caller hears of it.
  std::unique_lock<std::mutex> hold(mutex_);
  queue_.push_back(std::move(write));
  try {
    targets_.push_back(std::move(target));
  } catch (const std::bad_alloc&) {
    SWrite dropped = std::move(queue_.back());
    queue_.pop_back();
    throw;
  }
  ++pending_;
  if (writerRunning_) return;
  // The writer ends when it runs out of work; a finished one is joined first.
  if (writer_.joinable()) writer_.join();
  writerRunning_ = true;
  try {
    writer_ = std::thread([this] { Run(); });
  } catch (const std::exception&) {
    // No thread to be had (std::system_error), or no memory for its state
    // (std::bad_alloc): this write (the only one queued, as the writer was
    // idle) ends here, as it would with background writes off.
    writerRunning_ = false;
    SWrite here = std::move(queue_.back());
    queue_.pop_back();
    End(here, hold);
  }
}

void CPendingWrites::End(SWrite& write, std::unique_lock<std::mutex>& hold) {
  hold.unlock();
  SWriteCause cause;
  bool ok = false;
  try {
    ok = Finish(write, &mutex_, &targets_, &cause);
  } catch (const std::bad_alloc&) {
    // Memory ran out while a failure was being told: the write has ended
    // (its target is off the list), and the waiters must still hear of it.
  }
  hold.lock();
  try {
    if (!ok && write.onLateFailure) {
      failed_.push_back([report = std::move(write.onLateFailure), cause = std::move(cause)] { report(cause); });
    }
  } catch (const std::bad_alloc&) {
    // The failure was said on stderr; the game's box is the one left out.
  }
  --pending_;
  changed_.notify_all();
}

void CPendingWrites::SetWriterHook(WriterHook hook) { WriterHookSlot().store(hook); }

void CPendingWrites::Run() {
  std::unique_lock<std::mutex> hold(mutex_);
  while (!queue_.empty()) {
    SWrite write = std::move(queue_.front());
    queue_.pop_front();
    if (WriterHook hook = WriterHookSlot().load()) {
      hold.unlock();
      hook();
      hold.lock();
    }
    End(write, hold);
  }
  writerRunning_ = false;
}

const CPendingWrites::STarget* CPendingWrites::Find(const std::string& target) const {
  auto at = std::find_if(targets_.begin(), targets_.end(), [&](const STarget& t) { return t.path == target; });
  return at == targets_.end() ? nullptr : &*at;
}

bool CPendingWrites::Pending(const std::string& target) {
  if (!Any()) return false;
  const std::string path = AbsoluteHostPath(target);
  std::lock_guard<std::mutex> hold(mutex_);
  return Find(path) != nullptr;
}

void CPendingWrites::WaitFor(const std::string& hostPath) {
  if (!Any()) return;
  const std::string target = hostPath.empty() ? hostPath : AbsoluteHostPath(hostPath);
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [&] { return target.empty() ? pending_.load() == 0 : !Find(target); });
}

FILE* CPendingWrites::OpenLatest(const std::string& hostPath, const char* mode, bool* pending) {
  *pending = false;
  if (!Any()) return nullptr;
  const std::string target = AbsoluteHostPath(hostPath);
  std::lock_guard<std::mutex> hold(mutex_);
  const STarget* write = Find(target);
  if (!write) return nullptr;
  *pending = true;
  return OpenRegularFileAt(write->folder.Fd(), write->tempName.c_str(), mode);
}

void CPendingWrites::ReportFinished() {
  std::vector<std::function<void()>> reports;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    reports.swap(failed_);
  }
  for (auto& report : reports) report();
}

}  // namespace tsumugi
