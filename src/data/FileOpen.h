// Opening files. Game data goes through OpenPackedFile, which reads from the pack
// archive "iospack.zuq" when the game has one and from loose files otherwise.
// Player data, logs and the system file go through OpenFile, always the file system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace tsumugi {

// A stream positioned at the file's first byte, or null. With the pack the stream
// runs on into the next file: read at most *size bytes. The caller closes it.
FILE* OpenPackedFile(const char* name, const char* mode, int64_t* size = nullptr);
FILE* OpenFile(const char* name, const char* mode, int64_t* size = nullptr);

struct SFileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<FILE, SFileCloser>;

}  // namespace tsumugi
