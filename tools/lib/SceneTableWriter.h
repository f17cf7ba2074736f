// Writes the scene table "spt\scene.dat": little-endian int32 words, the file
// size in bytes, the character count, then per character its scene count and
// its scene records (script number, entry count, entries).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi::tools {

struct SSceneRecord {
  int32_t script = 0;            // the script's number in the project list; negative marks the scene
  std::vector<int32_t> entries;  // entry numbers from 1 (0 or below: no film bit)
};
using SSceneCharacter = std::vector<SSceneRecord>;

// The file's bytes; word 0 holds their count.
std::vector<uint8_t> SceneTableBytes(const std::vector<SSceneCharacter>& characters);
// Writes them to hostPath (parent folders made); false, with the reason in
// *error, when that fails.
bool WriteSceneTable(const std::string& hostPath, const std::vector<SSceneCharacter>& characters,
                     std::string* error);

}  // namespace tsumugi::tools
