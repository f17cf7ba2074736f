/*
 * Opens, appends and closes per call; no line end is added.
 */
#include "core/WindowLog.h"

#include <cstdio>

#include "data/HostPath.h"

namespace tsumugi {

void AppendWindowLog(const char* text) {
  if (FILE* f = OpenHostFile("wmlog.txt", "ab")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

}  // namespace tsumugi
