#include "host/posix/FileInstanceLocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace tsumugi {
namespace {

// The lock files this process holds. Record locks never conflict inside one
// process, and closing any descriptor of a locked file drops the lock, so a
// second hold of the same name in this process is refused here.
std::mutex& HeldLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::set<std::string>& Held() {
  static std::set<std::string>* held = new std::set<std::string>;
  return *held;
}

class CFileLock final : public IInstanceLock {
 public:
  CFileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~CFileLock() override {
    close(fd_);  // drops the record lock
    std::lock_guard<std::mutex> guard(HeldLock());
    Held().erase(path_);
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

std::string CFileInstanceLocks::LockFilePath(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = (runtime && *runtime == '/') ? runtime : "/tmp";
  std::string file = "tsumugi-";
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
      file += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      file += hex;
    }
  }
  return folder + "/" + file + ".lock";
}

std::unique_ptr<IInstanceLock> CFileInstanceLocks::Acquire(std::string_view name, ELockResult* result) {
  std::string path = LockFilePath(name);
  std::lock_guard<std::mutex> guard(HeldLock());
  if (Held().count(path) != 0) {
    *result = ELockResult::kAlreadyHeld;
    return nullptr;
  }
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *result = ELockResult::kFailed;
    return nullptr;
  }
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &whole) != 0) {
    *result = (errno == EACCES || errno == EAGAIN) ? ELockResult::kAlreadyHeld : ELockResult::kFailed;
    close(fd);
    return nullptr;
  }
  Held().insert(path);
  *result = ELockResult::kAcquired;
  return std::make_unique<CFileLock>(fd, path);
}

}  // namespace tsumugi
