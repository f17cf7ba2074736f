#include "core/WindowLog.h"

#include <cstdio>

#include "base/RegularFile.h"

namespace tsumugi {

void AppendWindowLog(const char* text) {
  if (FILE* f = OpenRegularFile("wmlog.txt", "ab")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

}  // namespace tsumugi
