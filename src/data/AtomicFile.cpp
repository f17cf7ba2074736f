#include "data/AtomicFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/RegularFile.h"
#include "data/CPendingWrites.h"
#include "data/FileOpen.h"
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

namespace {

// Fills the temporary file: the step that failed (null when none did), its
// errno in *error.
using FillStep = std::function<const char*(FILE* to, int* error)>;

// The write of nameCp932 through its temporary file: filled by fill, flushed,
// then ended here and now, or on the writer thread when background writes are
// on and mayDefer is set.
bool WriteThroughTemporaryFile(const char* nameCp932, const FillStep& fill, bool mayDefer, WriteFailure onLateFailure,
                               std::string* cause) {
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
  const std::string temp = CPendingWrites::TempNameOf(held->leaf);
  const int folder = held->folder.Fd();
  FILE* f = CreateNewRegularFileAt(folder, temp.c_str());
  if (!f) return Fail(nameCp932, "creating the temporary file", errno, cause);

  int error = 0;
  const char* step = fill(f, &error);
  if (!step && std::fflush(f) != 0) {
    step = "flushing";
    error = errno;
  }
  if (step) {
    std::fclose(f);
    unlinkat(folder, temp.c_str(), 0);
    return Fail(nameCp932, step, error, cause);
  }
  CPendingWrites::SWrite write{f,      std::move(held->folder), temp, held->leaf, held->hostPath, nameCp932,
                               std::move(onLateFailure)};
  if (!g_background || !mayDefer) return CPendingWrites::Finish(write, cause);
  pending.Add(std::move(write));
  return true;
}

}  // namespace

bool WriteFileAtomically(const char* nameCp932, const void* data, size_t size, WriteFailure onLateFailure,
                         std::string* cause) {
  if (!nameCp932 || (!data && size != 0)) return Fail(nameCp932 ? nameCp932 : "(null)", "naming", EINVAL, cause);
  const FillStep fill = [data, size](FILE* to, int* error) -> const char* {
    if (size != 0 && std::fwrite(data, 1, size, to) != size) {
      *error = errno;
      return "writing";
    }
    return nullptr;
  };
  return WriteThroughTemporaryFile(nameCp932, fill, true, std::move(onLateFailure), cause);
}

bool CopyFileAtomically(FILE* from, const char* nameCp932, std::string* cause) {
  if (!nameCp932 || !from) return Fail(nameCp932 ? nameCp932 : "(null)", "naming", EINVAL, cause);
  // In blocks, so that a file of any size costs no more memory than one.
  const FillStep fill = [from](FILE* to, int* error) -> const char* {
    char block[65536];
    for (;;) {
      const size_t got = ReadUpTo(from, block, sizeof block, error);
      if (*error != 0) return "reading the file copied";
      if (got == 0) return nullptr;
      if (std::fwrite(block, 1, got, to) != got) {
        *error = errno;
        return "writing";
      }
    }
  };
  return WriteThroughTemporaryFile(nameCp932, fill, false, {}, cause);
}

void ReportFinishedWrites() { CPendingWrites::Instance().ReportFinished(); }

void FinishPendingWrites() {
  CPendingWrites::Instance().WaitForAll();
  CPendingWrites::Instance().ReportFinished();
}

}  // namespace tsumugi
