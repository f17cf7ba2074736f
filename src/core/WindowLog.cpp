#include "core/WindowLog.h"

#include <cstdio>

namespace tsumugi {

void AppendWindowLog(const char* text) {
  if (FILE* f = std::fopen("wmlog.txt", "ab")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

}  // namespace tsumugi
