// The single-instance lock as an exclusive flock on a file in the runtime folder
// ($XDG_RUNTIME_DIR, else /tmp). The kernel drops it when the holder ends, even
// when it crashes.
#pragma once

#include <string>

#include "host/InstanceLock.h"

namespace tsumugi {

class CFlockInstanceLocks final : public IInstanceLocks {
 public:
  std::unique_ptr<IInstanceLock> Acquire(std::string_view name, ELockResult* result) override;

  // The lock file for a name: only letters, digits, '-', '_' and '.' are kept
  // (other bytes become their hex value), so a name from game data cannot reach
  // another folder.
  static std::string LockFilePath(std::string_view name);
};

}  // namespace tsumugi
