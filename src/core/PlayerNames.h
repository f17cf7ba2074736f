// The player's family and given names as the text machinery reads them: two
// program-wide 16-byte buffers holding at most 15 bytes of code page 932 text,
// as their fields in the system file do.
#pragma once

namespace tsumugi {

inline constexpr int kPlayerNameSize = 16;

extern char PlayerFamilyName[kPlayerNameSize];
extern char PlayerGivenName[kPlayerNameSize];

}  // namespace tsumugi
