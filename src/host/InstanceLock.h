// The single-instance lock: a named lock held from the start-up check to the
// end of the program. The name comes from the game's setup list.
#pragma once

#include <memory>
#include <string_view>

namespace tsumugi {

class IInstanceLock {
 public:
  virtual ~IInstanceLock() = default;  // releases the lock
};

enum class ELockResult {
  kAcquired,       // this process now holds the lock
  kAlreadyHeld,    // another running copy holds it
  kFailed,         // the lock could not be made at all
};

class IInstanceLocks {
 public:
  virtual ~IInstanceLocks() = default;
  // On kAcquired the returned object holds the lock until it is destroyed.
  virtual std::unique_ptr<IInstanceLock> Acquire(std::string_view name, ELockResult* result) = 0;
};

}  // namespace tsumugi
