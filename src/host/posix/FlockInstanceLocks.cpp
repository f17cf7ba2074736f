/*
 * Turns a name into a file path, opens or creates that file, and tries a non-blocking flock on it,
 * which separates acquired, already held and failed. The returned object owns the descriptor, so
 * the lock lasts as long as that object.
 */
#include "host/posix/FlockInstanceLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tsumugi {
namespace {

class CFlockLock final : public IInstanceLock {
 public:
  explicit CFlockLock(int fd) : fd_(fd) {}
  ~CFlockLock() override {
    // Unlocking frees the lock even while a forked child still has a copy of the descriptor; close
    // alone would not.
    flock(fd_, LOCK_UN);
    close(fd_);
  }

 private:
  int fd_;
};

}  // namespace

std::string CFlockInstanceLocks::LockFilePath(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = (runtime && *runtime == '/') ? runtime : "/tmp";
  std::string file = "tsumugi-";
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
      file += static_cast<char>(c);
    } else {
      // Room for '%', two hex digits and the terminating zero: '/' becomes "%2F".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      file += hex;
    }
  }
  return folder + "/" + file + ".lock";
}

std::unique_ptr<IInstanceLock> CFlockInstanceLocks::Acquire(std::string_view name, ELockResult* result) {
  std::string path = LockFilePath(name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *result = ELockResult::kFailed;
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    *result = errno == EWOULDBLOCK ? ELockResult::kAlreadyHeld : ELockResult::kFailed;
    // Closed only after errno was read, since close may change it.
    close(fd);
    return nullptr;
  }
  *result = ELockResult::kAcquired;
  return std::make_unique<CFlockLock>(fd);
}

}  // namespace tsumugi
