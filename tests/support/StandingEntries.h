// Entries a test puts where the game expects a player's file, and what stands
// at a name, so that a test can tell whether a write went over it.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tsumugi::testing {

// A file of the player's bytes at the host path that its owner may not read
// (mode 0); false when it cannot be made. The superuser still reads it.
inline bool WriteFileWithoutReadPermission(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  const bool written = f && std::fputs("the player's bytes", f) >= 0;
  if (f) std::fclose(f);
  return written && chmod(path.c_str(), 0) == 0;
}

// What stands at the host path, as far as a write over it would change it:
// its inode, type, size and time of change, a link's target, and whether a
// folder still holds its entry "inside"; "absent" when nothing does.
inline std::string EntrySnapshot(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return "absent";
  std::string shot = std::to_string(st.st_ino) + " " + std::to_string(st.st_mode) + " " +
                     std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                     std::to_string(st.st_mtim.tv_nsec);
  std::error_code ignored;
  if (S_ISLNK(st.st_mode)) shot += " -> " + std::filesystem::read_symlink(path, ignored).string();
  if (S_ISDIR(st.st_mode)) shot += std::filesystem::exists(path + "/inside") ? " with its entry" : " emptied";
  return shot;
}

}  // namespace tsumugi::testing
