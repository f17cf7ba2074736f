/*
 * Overwrites up to two leading bytes of a copy of the path; a shorter name or path replaces fewer,
 * a null name none.
 */
#include "graphics/PicturePath.h"

#include <algorithm>
#include <cstring>

namespace tsumugi {

std::string PicturePath(const char* name, const std::string& formatted) {
  std::string path = formatted;
  const size_t take = name ? std::min<size_t>(2, std::strlen(name)) : 0;
  for (size_t i = 0; i < take && i < path.size(); ++i) path[i] = name[i];
  return path;
}

}  // namespace tsumugi
