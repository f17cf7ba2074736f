// Opening files. Game data goes through OpenPackedFile, which reads from the pack
// archive "iospack.zuq" when the game has one and from loose files otherwise.
// Player data, logs and the system file go through OpenFile, always the file system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace tsumugi {

// A stream positioned at the file's first byte, or null. With the pack the stream
// runs on into the next file: read at most *size bytes. The caller closes it.
// On failure *error (optional) gets why, 0 on success: an errno that
// IsMissingFileError takes when no file is there (a name not in the pack
// counts so), another one when something stands there that could not be
// opened (no permission, a folder, a FIFO or a device, a loop of links ...).
FILE* OpenPackedFile(const char* name, const char* mode, int64_t* size = nullptr, int* error = nullptr);
FILE* OpenFile(const char* name, const char* mode, int64_t* size = nullptr, int* error = nullptr);

// OpenFile for reading a file whose bytes go into another file of the
// player's (a damaged file kept aside, a backup): a file of the game folder
// opens only when it and every folder on its way lie inside the game folder,
// so that no copy takes in a file from elsewhere through a symbolic link.
// One that leads out gives null, errno EXDEV, and the reason in *outside;
// another failure gives null with errno telling why.
FILE* OpenFileToCopy(const char* name, int64_t* size, std::string* outside);

// True for the errno of an open that found no file there (ENOENT, ENOTDIR):
// only such a file is one the game may start anew.
bool IsMissingFileError(int error);

// Reads up to size bytes from f: the count read. A read that fails part way
// sets *error to its errno (EIO when it gives none); *error is kept otherwise.
size_t ReadUpTo(FILE* f, void* data, size_t size, int* error);

struct SFileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<FILE, SFileCloser>;

}  // namespace tsumugi
