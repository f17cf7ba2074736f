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
// A player's file (its name begins with the save folder's) or a log. Read,
// it opens in its folder as the writes hold it: a file of the game folder
// opens only when it and every folder on its way lie inside the game folder
// (links between folders of the game folder are fine), so that nothing from
// elsewhere is read, parsed or copied in through a symbolic link, even while
// a folder on the way is swapped for one. One that leads out gives null,
// errno EXDEV: a file that stands there but cannot be read. The save folder
// under the player's own documents or data folder is read as it stands.
FILE* OpenFile(const char* name, const char* mode, int64_t* size = nullptr, int* error = nullptr);
// A game file that the player's saves write too (a chart layout, a shipped
// default copy in the save folder), read: from the pack in a packed game,
// else as OpenFile reads a player's file. No line for a missing file.
FILE* OpenPackedPlayerFile(const char* name, int64_t* size = nullptr, int* error = nullptr);

// OpenFile for reading a file whose bytes go into another file of the
// player's (a damaged file kept aside, a backup): one that leads out of the
// game folder gives null, errno EXDEV, the reason in *outside and no line;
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
