// The host the program runs on: SDL for windows, sound and boxes; POSIX for the
// clock, the user's folders and the single-instance lock.
#pragma once

#include <memory>

#include "host/Host.h"

namespace tsumugi {

class CSdlHost {
 public:
  CSdlHost();
  ~CSdlHost();
  CSdlHost(const CSdlHost&) = delete;
  CSdlHost& operator=(const CSdlHost&) = delete;

  const SHost& Seam() const { return seam_; }

 private:
  struct SParts;
  std::unique_ptr<SParts> parts_;
  SHost seam_;
};

}  // namespace tsumugi
