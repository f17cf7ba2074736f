#include "data/FileOpen.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/Cp932.h"
#include "data/HostPath.h"
#include "data/PackArchive.h"

namespace tsumugi {
namespace {

bool CreatesFile(const char* mode) { return mode[0] == 'w' || mode[0] == 'a'; }

bool MeasureSize(FILE* f, int64_t* size) {
  if (!size) return true;
  if (fseeko(f, 0, SEEK_END) != 0) return false;
  off_t end = ftello(f);
  if (end < 0 || fseeko(f, 0, SEEK_SET) != 0) return false;
  *size = static_cast<int64_t>(end);
  return true;
}

// A file of the file system. A 'w' open that fails on a read-only file may make
// the file writable for its owner and try once more. A player's file is read
// as OpenPlayerFile reads it.
FILE* OpenLoose(const char* name, const char* mode, int64_t* size, EPathUse use, bool clearReadOnly,
                std::string* outside = nullptr) {
  auto path = ResolveHostPath(name, use, CreatesFile(mode) ? EPathMode::kCreate : EPathMode::kExisting);
  if (!path) return nullptr;
  const bool playerRead = use == EPathUse::kPlayerData && mode[0] == 'r' && !std::strchr(mode, '+');
  FILE* f = playerRead ? OpenHostFileToCopy(*path, true, outside) : OpenHostFile(*path, mode);
  int openError = f ? 0 : errno;
  if (!f && clearReadOnly && mode[0] == 'w' && openError == EACCES) {
    struct stat st {};
    if (stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR) &&
        chmod(path->c_str(), (st.st_mode & 07777) | S_IWUSR) == 0) {
      f = OpenHostFile(*path, mode);
      openError = f ? 0 : errno;
    }
  }
  if (!f) {
    errno = openError;
    return nullptr;
  }
  if (!MeasureSize(f, size)) {
    const int measureError = errno;
    std::fclose(f);
    errno = measureError;
    return nullptr;
  }
  return f;
}

// A file inside the pack: a new read-only stream on the pack, standing at the
// file's first byte. The pack is never opened for writing, so no mode can
// truncate or change it.
FILE* OpenFromPack(const char* name, const char* mode, int64_t* size) {
  if (std::strlen(name) >= kPackNameLimit) return nullptr;
  if (CreatesFile(mode) || std::strchr(mode, '+')) {
    std::fprintf(stderr, "open error:%s (files inside the pack archive are read-only)\n", name);
    return nullptr;
  }
  std::string lookup = Cp932AsciiLower(name);
  int64_t position = 0, length = 0;
  if (!PackIndex()->Locate(lookup, &position, &length)) {
    std::fputs("\n[openfile:: iospacktype open:ret err : ] ", stdout);
    std::fputs(lookup.c_str(), stdout);
    return nullptr;
  }
  FILE* f = OpenHostFile(PackHostPath(), "rb");
  if (!f) return nullptr;
  if (fseeko(f, static_cast<off_t>(position), SEEK_SET) != 0) {
    std::fclose(f);
    return nullptr;
  }
  if (size) *size = length;
  return f;
}

// The line of a player's file that did not open; one not read because a link
// on its way leads out of the game folder says so. errno stays the open's.
void SayOpenError(const char* name, const std::string& outside = {}) {
  const int error = errno;
  std::fprintf(stderr, "open error:%s%s\n", Cp932ToUtf8Lossy(NameForMessages(name)).c_str(),
               outside.empty() ? "" : (" (" + LeadsOutsideText(outside) + ")").c_str());
  errno = error;
}

// A player's file opened for reading (see OpenFile), errno set on failure;
// *outside names the link when one leads out.
FILE* OpenPlayerFileToRead(const char* name, int64_t* size, std::string* outside) {
  errno = 0;
  FILE* f = OpenLoose(name, "rb", size, EPathUse::kPlayerData, false, outside);
  if (!f && errno == 0) errno = ENOENT;
  return f;
}

}  // namespace

FILE* OpenPackedFile(const char* name, const char* mode, int64_t* size, int* error) {
  if (size) *size = 0;
  errno = 0;
  FILE* f = IsPackMode() ? OpenFromPack(name, mode, size) : OpenLoose(name, mode, size, EPathUse::kGameData, true);
  if (error) *error = f ? 0 : (errno != 0 ? errno : ENOENT);
  return f;
}

FILE* OpenPackedPlayerFile(const char* name, int64_t* size, int* error) {
  if (IsPackMode()) return OpenPackedFile(name, "rb", size, error);
  if (size) *size = 0;
  std::string outside;
  FILE* f = OpenPlayerFileToRead(name, size, &outside);
  if (!outside.empty()) SayOpenError(name, outside);
  if (error) *error = f ? 0 : errno;
  return f;
}

FILE* OpenFile(const char* name, const char* mode, int64_t* size, int* error) {
  errno = 0;
  std::string outside;
  FILE* f = OpenLoose(name, mode, size, EPathUse::kPlayerData, false, &outside);
  const int openError = f ? 0 : (errno != 0 ? errno : ENOENT);
  if (!f) SayOpenError(name, outside);
  if (error) *error = openError;
  return f;
}

FILE* OpenFileToCopy(const char* name, int64_t* size, std::string* outside) {
  std::string link;
  FILE* f = OpenPlayerFileToRead(name, size, &link);
  if (!link.empty()) {
    *outside = LeadsOutsideText(link);
    return nullptr;
  }
  if (!f) SayOpenError(name);
  return f;
}

bool IsMissingFileError(int error) { return error == ENOENT || error == ENOTDIR; }

size_t ReadUpTo(FILE* f, void* data, size_t size, int* error) {
  if (size == 0) return 0;
  errno = 0;
  const size_t got = std::fread(data, 1, size, f);
  if (std::ferror(f)) *error = errno != 0 ? errno : EIO;
  return got;
}

}  // namespace tsumugi
