#include "data/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/Cp932.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

bool Fail(const char* nameCp932, const char* step, int error) {
  std::fprintf(stderr, "cannot write %s: %s failed: %s\n", Cp932ToUtf8Lossy(NameForMessages(nameCp932)).c_str(), step,
               std::strerror(error));
  return false;
}

// Makes the rename itself durable. Best effort: the file is already in place.
void SyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileAtomically(const char* nameCp932, const void* data, size_t size) {
  if (!nameCp932 || (!data && size != 0)) return Fail(nameCp932 ? nameCp932 : "(null)", "naming", EINVAL);
  std::optional<std::string> target = ResolveHostPath(nameCp932, EPathUse::kPlayerData, EPathMode::kCreate);
  if (!target) return Fail(nameCp932, "resolving the name", ENOENT);
  const std::string temp = *target + ".tmp";

  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return Fail(nameCp932, "creating the temporary file", errno);

  const char* step = nullptr;
  int error = 0;
  if (size != 0 && std::fwrite(data, 1, size, f) != size) {
    step = "writing";
  } else if (std::fflush(f) != 0) {
    step = "flushing";
  } else if (fsync(fileno(f)) != 0) {
    step = "syncing";
  }
  if (step) error = errno;
  if (std::fclose(f) != 0 && !step) {
    step = "closing";
    error = errno;
  }
  if (!step && std::rename(temp.c_str(), target->c_str()) != 0) {
    step = "renaming over the old file";
    error = errno;
  }
  if (step) {
    std::remove(temp.c_str());
    return Fail(nameCp932, step, error);
  }
  SyncFolderOf(*target);
  return true;
}

}  // namespace tsumugi
