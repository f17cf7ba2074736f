// The window trace "wmlog.txt" in the working folder, written while debug
// mode's trace switch is on: each text is appended as it stands; a text that
// cannot be written is dropped.
#pragma once

namespace tsumugi {

void AppendWindowLog(const char* text);

}  // namespace tsumugi
