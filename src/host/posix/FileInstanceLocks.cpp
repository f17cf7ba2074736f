#include "host/posix/FileInstanceLocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/CKeyedHash.h"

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

// A held lock file: its descriptor (closing it drops the record lock) and its
// entry among the held ones. The holder is made before the file is opened, so
// memory that runs out after the open closes the file again.
class CFileLock final : public IInstanceLock {
 public:
  explicit CFileLock(std::string path) : path_(std::move(path)) {}
  ~CFileLock() override {
    if (fd_ >= 0) close(fd_);
    if (!listed_) return;
    std::lock_guard<std::mutex> guard(HeldLock());
    Held().erase(path_);
  }

  const std::string& Path() const { return path_; }
  int Fd() const { return fd_; }
  void SetFd(int fd) { fd_ = fd; }
  // Called with HeldLock held: the path is among the held ones from now on.
  void List() {
    Held().insert(path_);
    listed_ = true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool listed_ = false;
};

}  // namespace

std::string CFileInstanceLocks::LockFilePath(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = (runtime && *runtime == '/') ? runtime : "/tmp";
  constexpr std::string_view kPrefix = "tsumugi-", kSuffix = ".lock";
  constexpr size_t kEntryLimit = 255;  // NAME_MAX
  constexpr size_t kHashDigits = 16;
  std::string escaped;
  // Where each byte's escaped form starts, so a cut never splits one.
  std::vector<size_t> starts;
  for (unsigned char c : name) {
    starts.push_back(escaped.size());
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
      escaped += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      escaped += hex;
    }
  }
  if (kPrefix.size() + escaped.size() + kSuffix.size() > kEntryLimit) {
    // The hash's key is fixed: the name must give the same file in every run.
    CKeyedHash hash(SHashKey{});
    hash.Add(name);
    const size_t room = kEntryLimit - kPrefix.size() - kSuffix.size() - 1 - kHashDigits;
    size_t cut = 0;
    for (size_t start : starts) {
      if (start > room) break;
      cut = start;
    }
    char digits[kHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash.Finish()));
    escaped = escaped.substr(0, cut) + "~" + digits;
  }
  return folder + "/" + std::string(kPrefix) + escaped + std::string(kSuffix);
}

std::unique_ptr<IInstanceLock> CFileInstanceLocks::Acquire(std::string_view name, ELockResult* result) {
  auto lock = std::make_unique<CFileLock>(LockFilePath(name));
  const std::string& path = lock->Path();
  std::lock_guard<std::mutex> guard(HeldLock());
  if (Held().count(path) != 0) {
    *result = ELockResult::kAlreadyHeld;
    return nullptr;
  }
  // Without the lock a second copy of the game is not kept from running; the
  // player is told so, and why.
  auto failed = [&](const char* step, int error) {
    std::fprintf(stderr,
                 "lock: the single-instance lock file %s could not be %s (%s); the game runs without it, and a "
                 "second copy is not kept from running\n",
                 path.c_str(), step, std::strerror(error));
    *result = ELockResult::kFailed;
    return nullptr;
  };
  lock->SetFd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (lock->Fd() < 0) return failed("opened", errno);
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(lock->Fd(), F_SETLK, &whole) != 0) {
    const int error = errno;
    if (error == EACCES || error == EAGAIN) {
      *result = ELockResult::kAlreadyHeld;
      return nullptr;
    }
    return failed("locked", error);
  }
  lock->List();
  *result = ELockResult::kAcquired;
  return lock;
}

}  // namespace tsumugi
