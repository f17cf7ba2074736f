// The table of a voice pack ("cdvaw\XX.vtb"): 12-byte entries, each an 8-byte
// zero-padded voice name and the int32 start of the voice's vaw image in the
// pack's data file ("cdvaw\XX.vpk"), -1 for a voice that is absent. The last
// entry only closes the table: its start is the end of the last image.
#pragma once

#include <cstdint>
#include <string_view>

namespace tsumugi {

inline constexpr int32_t kVoicePackEntryBytes = 12;
inline constexpr int32_t kVoicePackNameBytes = 8;

struct SVoicePackImage {
  int64_t start = 0;   // from the start of the data file
  int64_t length = 0;  // bytes of the image
};

// Finds the voice in the table. The first entry whose name equals the voice's
// name (ignoring ASCII case) decides: no image when its start is -1 (or below 0,
// or not inside the data file) or when it is the closing entry. The image runs
// to the start of the next entry whose start is valid and not before its own,
// cut at the data file's size (the file's end when no such entry follows).
// A name longer than 8 bytes never matches.
bool FindVoicePackImage(const uint8_t* table, int64_t tableBytes, std::string_view name, int64_t dataFileBytes,
                        SVoicePackImage* image);

}  // namespace tsumugi
