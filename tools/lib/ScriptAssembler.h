// The script assembler: turns the script text form (UTF-8, described in
// tools/README.md) into the word array of a compiled script "spt\%s.spt", and
// the word array into the stored, scrambled file bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tsumugi::tools {

struct SAssembled {
  std::vector<uint32_t> words;      // the plain (unscrambled) words
  size_t fileBytes = 0;             // the file's length: 4 per word unless cut by ".bytes"
  std::vector<std::string> errors;  // "file:line: message"; empty when the source assembled
  bool Ok() const { return errors.empty(); }
};

SAssembled AssembleScript(std::string_view utf8Source, std::string_view fileName);

// The stored form: the words scrambled, little-endian, cut to fileBytes.
std::vector<uint8_t> ScriptFileBytes(const std::vector<uint32_t>& plainWords, size_t fileBytes);
inline std::vector<uint8_t> ScriptFileBytes(const SAssembled& a) { return ScriptFileBytes(a.words, a.fileBytes); }

// The plain words of a stored file: (size + 3) / 4 words, the last one filled
// up with zero bytes before it is unscrambled.
std::vector<uint32_t> ScriptFileWords(const std::vector<uint8_t>& fileBytes);

}  // namespace tsumugi::tools
