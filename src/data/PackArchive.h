// The pack archive "iospack.zuq": every game file in one file, found through an
// index read once at start-up (the layout is described in PackFormat.h). The
// index is checked as a whole when read; a damaged index is refused.
#pragma once

#include <string>

#include "data/CPackIndex.h"

namespace tsumugi {

// The process-wide pack: decided once at start-up and kept for the whole run.
// Reads "iospack.zuq" from the working folder. True when the pack is in use.
// Without the file, when something other than a regular file stands at its
// name or it cannot be read, or when its index is damaged (in these last
// cases a message naming the pack and why goes to stderr), the pack stays off
// and the game reads loose files.
bool LoadPackIndex();
void ReleasePackIndex();
bool IsPackMode();
// The index in use, null without the pack.
const CPackIndex* PackIndex();
// The host path of the pack file in use.
const std::string& PackHostPath();

// 1 when the pack is in use and its first folder named "spt" holds "cgvoice.xtx".
int CheckPackedCgVoice();

}  // namespace tsumugi
