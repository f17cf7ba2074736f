// The user's folders and the program's own location, as host paths (UTF-8).
#pragma once

#include <optional>
#include <string>

namespace tsumugi {

class IFolders {
 public:
  virtual ~IFolders() = default;
  // The folder the running executable lies in.
  virtual std::optional<std::string> ExecutableFolder() = 0;
  // The user's documents folder (save folder type 1).
  virtual std::optional<std::string> DocumentsFolder() = 0;
  // The user's application-data folder (save folder types other than 0 and 1).
  virtual std::optional<std::string> AppDataFolder() = 0;
};

}  // namespace tsumugi
