// The user's folders after the XDG conventions: documents from user-dirs.dirs
// (else ~/Documents), application data from $XDG_DATA_HOME (else ~/.local/share).
#pragma once

#include "host/Folders.h"

namespace tsumugi {

class CXdgFolders final : public IFolders {
 public:
  std::optional<std::string> ExecutableFolder() override;
  std::optional<std::string> DocumentsFolder() override;
  std::optional<std::string> AppDataFolder() override;
};

}  // namespace tsumugi
