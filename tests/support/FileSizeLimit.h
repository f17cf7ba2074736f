// A full disk for a test: while a CFileSizeLimit lives, no file of the process
// grows past the given size. A write beyond it fails with EFBIG ("File too
// large") the way one on a full disk fails with ENOSPC, instead of raising
// the signal that would end the process. Only the soft limit is lowered, so
// the old one comes back at the end. It holds for the whole process: keep the
// span short and assert after it.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace tsumugi::testing {

class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(size_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~CFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

}  // namespace tsumugi::testing
