// The window trace "wmlog.txt" in the working folder, written while debug
// mode's trace switch is on: each text is appended as it stands; a text that
// cannot be written is dropped. A link at the name, or a file there with other
// names (hard links), is never appended to.
#pragma once

namespace tsumugi {

void AppendWindowLog(const char* text);

}  // namespace tsumugi
