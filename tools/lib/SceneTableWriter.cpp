/*
 * Flattens the scene lists into one run of 32-bit words and then into little-endian bytes, which
 * WriteSceneTable hands to the whole-file writer.
 */
#include "lib/SceneTableWriter.h"

#include <filesystem>

#include "base/ByteOrder.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {

std::vector<uint8_t> SceneTableBytes(const std::vector<SSceneCharacter>& characters) {
  // Word 0 is a placeholder until the last word is in. One character with one scene of two entries
  // gives 2 + 1 + 2 + 2 = 7 words, so it becomes 28.
  std::vector<int32_t> words = {0, static_cast<int32_t>(characters.size())};
  for (const SSceneCharacter& scenes : characters) {
    words.push_back(static_cast<int32_t>(scenes.size()));
    for (const SSceneRecord& r : scenes) {
      words.push_back(r.script);
      words.push_back(static_cast<int32_t>(r.entries.size()));
      words.insert(words.end(), r.entries.begin(), r.entries.end());
    }
  }
  words[0] = static_cast<int32_t>(words.size() * 4);
  std::vector<uint8_t> bytes(words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i) WriteLE32(bytes.data() + 4 * i, words[i]);
  return bytes;
}

bool WriteSceneTable(const std::string& hostPath, const std::vector<SSceneCharacter>& characters,
                     std::string* error) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(hostPath).parent_path();
  // This overload does not throw; ec is not looked at, so the write below decides between success
  // and failure.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!WriteWholeFile(hostPath, SceneTableBytes(characters))) {
    if (error) *error = "cannot write " + hostPath;
    return false;
  }
  return true;
}

}  // namespace tsumugi::tools
