#include "base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tsumugi {
namespace {

// 0 for a regular file, else the errno of its refusal.
int RefusalOf(mode_t type) {
  if (S_ISREG(type)) return 0;
  return S_ISDIR(type) ? EISDIR : EINVAL;
}

// open(2) flags of a C mode: 'r', 'w' or 'a' first, then any of '+', 'b',
// 'x' (the file must be new) and 'e' (close on exec, which every open has).
// A mode that writes never follows a link at the name.
bool FlagsOfMode(const char* mode, int* flags) {
  if (!mode) return false;
  const bool update = std::strchr(mode, '+') != nullptr;
  int f = 0;
  switch (mode[0]) {
    case 'r':
      f = update ? O_RDWR : O_RDONLY;
      break;
    case 'w':
      f = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      f = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      return false;
  }
  if (std::strchr(mode, 'x')) f |= O_EXCL;
  if ((f & O_ACCMODE) != O_RDONLY) f |= O_NOFOLLOW;
  *flags = f;
  return true;
}

}  // namespace

CHeldFolder::~CHeldFolder() {
  if (fd_ >= 0) close(fd_);
}

CHeldFolder& CHeldFolder::operator=(CHeldFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

CHeldFolder CHeldFolder::Dup() const { return CHeldFolder(fd_ >= 0 ? fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1); }

int OpenRegularFileDescriptor(const char* path, int flags, mode_t permissions) {
  return OpenRegularFileDescriptorAt(AT_FDCWD, path, flags, permissions);
}

int OpenRegularFileDescriptorAt(int folder, const char* path, int flags, mode_t permissions, bool onlyName) {
  // Opening a device can act on it by itself, so what is plainly no regular
  // file is refused unopened. A missing entry is left to the open.
  const bool noFollow = (flags & O_NOFOLLOW) != 0;
  struct stat st {};
  if (fstatat(folder, path, &st, noFollow ? AT_SYMLINK_NOFOLLOW : 0) == 0) {
    if (int refusal = noFollow && S_ISLNK(st.st_mode) ? ELOOP : RefusalOf(st.st_mode)) {
      errno = refusal;
      return -1;
    }
  }
  // The file is cut only once it has proved to have no other name.
  const int truncate = onlyName ? flags & O_TRUNC : 0;
  const int fd = openat(folder, path, (flags & ~truncate) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, permissions);
  if (fd < 0) return -1;
  int refusal = fstat(fd, &st) != 0 ? errno : RefusalOf(st.st_mode);
  if (refusal == 0 && onlyName && st.st_nlink > 1) refusal = EMLINK;
  if (refusal == 0 && truncate && ftruncate(fd, 0) != 0) refusal = errno;
  if (refusal == 0) {
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) refusal = errno;
  }
  if (refusal != 0) {
    close(fd);
    errno = refusal;
    return -1;
  }
  return fd;
}

FILE* OpenRegularFile(const char* path, const char* mode) { return OpenRegularFileAt(AT_FDCWD, path, mode); }

FILE* OpenRegularFileAt(int folder, const char* path, const char* mode, bool onlyName) {
  int flags = 0;
  if (!FlagsOfMode(mode, &flags)) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = OpenRegularFileDescriptorAt(folder, path, flags, 0666, onlyName);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, mode);
  if (!f) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return f;
}

FILE* CreateNewRegularFile(const char* path) { return CreateNewRegularFileAt(AT_FDCWD, path); }

FILE* CreateNewRegularFileAt(int folder, const char* name) {
  // unlinkat(2) takes a link itself away, never its target; a folder refuses it.
  if (unlinkat(folder, name, 0) != 0 && errno != ENOENT) return nullptr;
  return OpenRegularFileAt(folder, name, "wxb");
}

const char* OpenErrorText(int error) {
  if (error == EINVAL) return "it is not a regular file";
  if (error == EXDEV) return "it lies behind a link that leads out of the game folder";
  return std::strerror(error);
}

}  // namespace tsumugi
