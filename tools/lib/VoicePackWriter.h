// Writing voice packs: the table "cdvaw\XX.vtb" (12-byte entries: an 8-byte
// zero-padded name and the int32 start of its vaw image in the data file, -1 for
// an absent voice, closed by one entry whose start is the end of the last image)
// and the data file "cdvaw\XX.vpk" (the images one after the other). XX is the
// first two characters of the names the pack holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tsumugi::tools {

struct SVoicePackEntry {
  std::string name;            // at most 8 characters are stored
  std::vector<uint8_t> image;  // a whole vaw image
  bool absent = false;         // listed with start -1 and no image
};

struct SVoicePack {
  std::vector<uint8_t> table;
  std::vector<uint8_t> data;
};

SVoicePack BuildVoicePack(const std::vector<SVoicePackEntry>& entries);

// Writes cdvaw/XX.vtb and cdvaw/XX.vpk under the game folder (host path), XX
// being the prefix as given.
bool WriteVoicePack(const std::filesystem::path& gameFolder, const std::string& prefix,
                    const std::vector<SVoicePackEntry>& entries, std::string* error);

}  // namespace tsumugi::tools
