// The single-instance lock as an exclusive record lock (fcntl) on a file in the
// runtime folder ($XDG_RUNTIME_DIR, else /tmp). A record lock belongs to the
// process that took it: the kernel drops it when that process ends, even when
// it crashes, and no child inherits it, so nothing the game starts can keep a
// later start from running. The file is opened close-on-exec. A lock that
// cannot be taken for a reason other than another holder is told on stderr,
// and the game runs without it.
#pragma once

#include <string>

#include "host/InstanceLock.h"

namespace tsumugi {

class CFileInstanceLocks final : public IInstanceLocks {
 public:
  std::unique_ptr<IInstanceLock> Acquire(std::string_view name, ELockResult* result) override;

  // The lock file for a name: only letters, digits, '-', '_' and '.' are kept
  // (other bytes become '%' and their hex value), so a name from game data
  // cannot reach another folder. A name whose file name would pass the 255
  // bytes a folder entry can have keeps as much of its start as fits with
  // '~' and the 16 hex digits of a fixed hash of the whole name after it:
  // the same name gives the same file in every run, and distinct names
  // distinct files ('~' stands in no name that is kept whole).
  static std::string LockFilePath(std::string_view name);
};

}  // namespace tsumugi
