#include "data/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/RegularFile.h"
#include "data/CPendingWrites.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

bool g_background = false;

bool Fail(const char* nameCp932, const char* step, const std::string& reason, std::string* cause) {
  CPendingWrites::SayFailed(nameCp932, step, reason);
  if (cause) *cause = CPendingWrites::FailureText(step, reason);
  return false;
}

bool Fail(const char* nameCp932, const char* step, int error, std::string* cause) {
  return Fail(nameCp932, step, std::strerror(error), cause);
}

}  // namespace

void SetBackgroundWrites(bool on) { g_background = on; }
bool BackgroundWrites() { return g_background; }

bool IsReadOnlyPlayerFile(const char* nameCp932) {
  std::optional<SHeldName> held = nameCp932 ? HoldGameName(nameCp932, EPathUse::kPlayerData) : std::nullopt;
  return held && IsReadOnlyFile(*held);
}

bool WriteFileAtomically(const char* nameCp932, const void* data, size_t size, WriteFailure onLateFailure,
                         std::string* cause) {
  if (!nameCp932 || (!data && size != 0)) return Fail(nameCp932 ? nameCp932 : "(null)", "naming", EINVAL, cause);
  // Every step from here on is made in this one folder, as it was found now.
  std::string outside;
  std::optional<SHeldName> held = HoldGameName(nameCp932, EPathUse::kPlayerData, &outside);
  if (!held) {
    return outside.empty() ? Fail(nameCp932, "resolving the name", errno, cause)
                           : Fail(nameCp932, "resolving the name", LeadsOutsideText(outside), cause);
  }
  CPendingWrites& pending = CPendingWrites::Instance();
  // A later write of a file waits for the earlier one: they share the temporary file.
  pending.WaitFor(held->hostPath);
  // A file the player made read-only is the player's to keep as it is.
  if (IsReadOnlyFile(*held)) {
    return Fail(nameCp932, "replacing the old file", "the file is read-only", cause);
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
  if (!write.file) return Fail(nameCp932, "creating the temporary file", errno, cause);

  const char* step = nullptr;
  FILE* f = write.file.get();
  if (size != 0 && std::fwrite(data, 1, size, f) != size) {
    step = "writing";
  } else if (std::fflush(f) != 0) {
    step = "flushing";
  }
  // The write, given up, closes and removes its temporary file.
  if (step) return Fail(nameCp932, step, errno, cause);
  if (!g_background) return CPendingWrites::Finish(write, cause);
  pending.Add(std::move(write));
  return true;
}

void ReportFinishedWrites() { CPendingWrites::Instance().ReportFinished(); }

void FinishPendingWrites() {
  CPendingWrites::Instance().WaitForAll();
  CPendingWrites::Instance().ReportFinished();
}

}  // namespace tsumugi
