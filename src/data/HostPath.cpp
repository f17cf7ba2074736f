#include "data/HostPath.h"

#include <sys/stat.h>

#include <string>

namespace tsumugi {

// First form: separators only, no case-blind matching yet.
std::optional<std::string> ResolveHostPath(std::string_view name, EPathUse, EPathMode) {
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool GamePathExists(std::string_view name, EPathUse use) {
  auto path = ResolveHostPath(name, use, EPathMode::kExisting);
  struct stat st {};
  return path && stat(path->c_str(), &st) == 0;
}

bool MakeGameFolder(std::string_view name, EPathUse use) {
  auto path = ResolveHostPath(name, use, EPathMode::kCreate);
  if (!path) return false;
  mkdir(path->c_str(), 0755);
  struct stat st {};
  return stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ForgetFolderListings() {}

}  // namespace tsumugi
