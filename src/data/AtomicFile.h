// Writing player data so that a crash, a full disk or an I/O error never costs the
// previous file: the bytes go to "<target>.tmp" in the same folder, every write is
// checked, the file is flushed to the disk, closed and renamed over the target.
#pragma once

#include <cstddef>

namespace tsumugi {

// nameCp932 is a player-data name (the save folder name, '\', the file name).
// True when the whole file is in place. On failure the temporary file is removed,
// the old file stays as it was, a line naming the cause goes to stderr, and false
// is returned.
bool WriteFileAtomically(const char* nameCp932, const void* data, size_t size);

}  // namespace tsumugi
