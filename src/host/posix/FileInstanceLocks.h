// The single-instance lock as an exclusive record lock (fcntl) on a file in the
// runtime folder ($XDG_RUNTIME_DIR, else /tmp). A record lock belongs to the
// process that took it: the kernel drops it when that process ends, even when
// it crashes, and no child inherits it, so nothing the game starts can keep a
// later start from running. The file is opened close-on-exec.
#pragma once

#include <string>

#include "host/InstanceLock.h"

namespace tsumugi {

class CFileInstanceLocks final : public IInstanceLocks {
 public:
  std::unique_ptr<IInstanceLock> Acquire(std::string_view name, ELockResult* result) override;

  // The lock file for a name: only letters, digits, '-', '_' and '.' are kept
  // (other bytes become their hex value), so a name from game data cannot reach
  // another folder.
  static std::string LockFilePath(std::string_view name);
};

}  // namespace tsumugi
