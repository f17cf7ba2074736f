// The numbered setup keys of the game-system screens ("set%d_%dPrintX" ...):
// the format filled with up to three numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tsumugi {

inline std::string SetupKey(const char* format, int32_t a, int32_t b = 0, int32_t c = 0) {
  char key[128];
  std::snprintf(key, sizeof key, format, a, b, c);
  return key;
}

}  // namespace tsumugi
