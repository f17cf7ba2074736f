#include "data/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "base/RegularFile.h"
#include "base/Text.h"
#include "data/CPendingWrites.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

bool g_background = false;

bool Fail(const char* nameCp932, SWriteCause failed, SWriteCause* cause) {
  CPendingWrites::SayFailed(nameCp932, failed);
  if (cause) *cause = std::move(failed);
  return false;
}

bool Fail(const char* nameCp932, EWriteStep step, int error, SWriteCause* cause) {
  return Fail(nameCp932, CPendingWrites::Cause(step, error), cause);
}

// The cause of a write refused for a link on its way that leads out of the
// game folder, the link named (its host path, in code page 932 for the box).
SWriteCause LeadsOutside(const std::string& link) {
  const std::optional<std::string> shown = Utf8ToCp932(link);
  return CPendingWrites::Cause(EWriteStep::kResolving, LeadsOutsideText(link),
                               shown ? FillTexts(FixedText(EFixedText::kCauseLinkLeadsOutside), {*shown})
                                     : FileErrorCause(EXDEV));
}

// A write without a name or without its bytes.
bool RefuseNaming(const char* nameCp932, SWriteCause* cause) {
  return Fail(nameCp932 ? nameCp932 : "(null)", CPendingWrites::Cause(EWriteStep::kNaming, std::strerror(EINVAL), {}),
              cause);
}

}  // namespace

void SetBackgroundWrites(bool on) { g_background = on; }
bool BackgroundWrites() { return g_background; }

bool IsReadOnlyPlayerFile(const char* nameCp932) {
  std::optional<SHeldName> held = nameCp932 ? HoldGameName(nameCp932, EPathUse::kPlayerData) : std::nullopt;
  return held && IsReadOnlyFile(*held);
}

namespace {

// Fills the temporary file: the step that failed (none when none did), its
// errno in *error.
using FillStep = std::function<std::optional<EWriteStep>(FILE* to, int* error)>;

// The write of nameCp932 through its temporary file: filled by fill, flushed,
// then ended here and now, or on the writer thread when background writes are
// on and mayDefer is set.
bool WriteThroughTemporaryFile(const char* nameCp932, const FillStep& fill, bool mayDefer, WriteFailure onLateFailure,
                               SWriteCause* cause) {
  // Every step from here on is made in this one folder, as it was found now.
  std::string outside;
  std::optional<SHeldName> held = HoldGameName(nameCp932, EPathUse::kPlayerData, &outside);
  if (!held) {
    return outside.empty() ? Fail(nameCp932, EWriteStep::kResolving, errno, cause)
                           : Fail(nameCp932, LeadsOutside(outside), cause);
  }
  CPendingWrites& pending = CPendingWrites::Instance();
  // A later write of a file waits for the earlier one: they share the temporary file.
  pending.WaitFor(held->hostPath);
  // A file the player made read-only is the player's to keep as it is.
  if (IsReadOnlyFile(*held)) {
    return Fail(nameCp932,
                CPendingWrites::Cause(EWriteStep::kReplacing, "the file is read-only",
                                      FixedText(EFixedText::kCauseReadOnly)),
                cause);
  }
  // The write is made before its temporary file is opened, and owns it from
  // then on.
  CPendingWrites::SWrite write;
  write.tempName = CPendingWrites::TempNameOf(held->leaf);
  write.targetName = held->leaf;
  write.target = held->hostPath;
  write.nameCp932 = nameCp932;
  write.onLateFailure = std::move(onLateFailure);
  write.folder = std::move(held->folder);
  write.file.reset(CreateNewRegularFileAt(write.folder.Fd(), write.tempName.c_str()));
  if (!write.file) return Fail(nameCp932, EWriteStep::kCreating, errno, cause);

  int error = 0;
  std::optional<EWriteStep> step = fill(write.file.get(), &error);
  if (!step && std::fflush(write.file.get()) != 0) {
    step = EWriteStep::kFlushing;
    error = errno;
  }
  // The write, given up, closes and removes its temporary file.
  if (step) return Fail(nameCp932, *step, error, cause);
  if (!g_background || !mayDefer) return CPendingWrites::Finish(write, cause);
  pending.Add(std::move(write));
  return true;
}

}  // namespace

bool WriteFileAtomically(const char* nameCp932, const void* data, size_t size, WriteFailure onLateFailure,
                         SWriteCause* cause) {
  if (!nameCp932 || (!data && size != 0)) return RefuseNaming(nameCp932, cause);
  const FillStep fill = [data, size](FILE* to, int* error) -> std::optional<EWriteStep> {
    if (size != 0 && std::fwrite(data, 1, size, to) != size) {
      *error = errno;
      return EWriteStep::kWriting;
    }
    return std::nullopt;
  };
  return WriteThroughTemporaryFile(nameCp932, fill, true, std::move(onLateFailure), cause);
}

ECopyResult CopyPlayerFile(const char* fromCp932, const char* toCp932, SWriteCause* cause, std::string* outside) {
  if (!fromCp932 || !toCp932) return RefuseNaming(toCp932, cause), ECopyResult::kFailed;
  UniqueFile source(OpenFileToCopy(fromCp932, nullptr, outside));
  if (!source) {
    const int error = errno;
    if (!outside->empty()) return ECopyResult::kLeadsOutside;
    if (IsMissingFileError(error)) return ECopyResult::kNoFile;
    *cause = {OpenErrorText(error), FileErrorCause(error)};
    return ECopyResult::kFailed;
  }
  FILE* from = source.get();
  // In blocks, so that a file of any size costs no more memory than one.
  const FillStep fill = [from](FILE* to, int* error) -> std::optional<EWriteStep> {
    char block[65536];
    for (;;) {
      const size_t got = ReadUpTo(from, block, sizeof block, error);
      if (*error != 0) return EWriteStep::kReadingCopied;
      if (got == 0) return std::nullopt;
      if (std::fwrite(block, 1, got, to) != got) {
        *error = errno;
        return EWriteStep::kWriting;
      }
    }
  };
  return WriteThroughTemporaryFile(toCp932, fill, false, {}, cause) ? ECopyResult::kCopied : ECopyResult::kFailed;
}

void ReportFinishedWrites() { CPendingWrites::Instance().ReportFinished(); }

void FinishPendingWrites() {
  CPendingWrites::Instance().WaitForAll();
  CPendingWrites::Instance().ReportFinished();
}

}  // namespace tsumugi
