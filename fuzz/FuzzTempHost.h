// The headless host of the list fuzz targets: installed once, in a temporary
// folder that becomes the working folder for the whole run (the corpus folders
// are handed over as absolute paths).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/headless/HeadlessHost.h"

namespace tsumugi::fuzzing {

inline CHeadlessHost& FuzzTempHost() {
  static CHeadlessHost* host = [] {
    char pattern[] = "/tmp/tsumugi-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
    auto* h = new CHeadlessHost();
    h->Install();
    return h;
  }();
  return *host;
}

// Writes the input to a file of the working folder; false when it cannot.
inline bool WriteFuzzInput(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace tsumugi::fuzzing
