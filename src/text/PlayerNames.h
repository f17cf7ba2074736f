// The player's family and given names as the text machinery reads them: two
// program-wide 16-byte buffers holding at most 15 bytes of code page 932 text,
// as their fields in the system file do. The message markup inserts them, voice
// playback matches the given name, and the game writes them from the system
// file, the name entry and the title screen (CGameCallBack::SetPlayerName).
// They start as the placeholder names "《◆姓》" and "《◆名》".
#pragma once

namespace tsumugi {

inline constexpr int kPlayerNameSize = 16;

extern char PlayerFamilyName[kPlayerNameSize];
extern char PlayerGivenName[kPlayerNameSize];

// The name the flower markup inserts: "花の名前", never written.
extern char FlowerName[kPlayerNameSize];

}  // namespace tsumugi
