/*
 * Finds folders from environment variables, the password database, user-dirs.dirs and /proc. A
 * value counts only when it starts with '/'; an empty or relative one falls through to the next
 * source. Lookups answer nullopt when no source is left, and none of them checks that the folder
 * exists.
 */
#include "host/posix/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace tsumugi {
namespace {

std::optional<std::string> HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home);
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return std::string(pw->pw_dir);
  return std::nullopt;
}

std::optional<std::string> ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::string(config);
  auto home = HomeFolder();
  if (!home) return std::nullopt;
  return *home + "/.config";
}

// Reads XDG_DOCUMENTS_DIR="$HOME/..." from user-dirs.dirs.
std::optional<std::string> UserDirsDocuments(const std::string& home) {
  auto config = ConfigFolder();
  if (!config) return std::nullopt;
  // A file that cannot be opened makes the first getline fail, which ends in nullopt and the
  // caller's default.
  std::ifstream in(*config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With home "/h", "$HOME/Docs" becomes "/h/Docs"; 5 is the length of "$HOME".
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    // The first absolute value wins; a line with another value is passed over and reading goes on.
    if (!value.empty() && value.front() == '/') return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CXdgFolders::ExecutableFolder() {
  std::vector<char> buffer(4096);
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::nullopt;
  // readlink writes no terminating zero, so the length it returned bounds the string.
  std::string path(buffer.data(), static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  // "/opt/game/bin" gives "/opt/game"; "/bin" gives "/", where the cut would leave an empty
  // string.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::optional<std::string> CXdgFolders::DocumentsFolder() {
  auto home = HomeFolder();
  if (!home) return std::nullopt;
  if (auto fromConfig = UserDirsDocuments(*home)) return fromConfig;
  return *home + "/Documents";
}

std::optional<std::string> CXdgFolders::AppDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data);
  auto home = HomeFolder();
  if (!home) return std::nullopt;
  return *home + "/.local/share";
}

}  // namespace tsumugi
