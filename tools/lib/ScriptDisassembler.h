// The script disassembler: turns any compiled script "spt\%s.spt" back into the
// script text form, such that assembling the text gives the same file bytes.
// Files laid out the way the assembler lays them out come back with labels,
// texts and blocks; any other file (damaged, truncated, hand-built) comes back
// in the ".fixed" form, instruction by instruction where the words decode and
// as raw words where they do not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi::tools {

// From the stored (scrambled) file bytes.
std::string DisassembleScript(const std::vector<uint8_t>& fileBytes);
// From the plain words; fileBytes is the file's length (4 per word unless the
// last word is cut).
std::string DisassembleWords(const std::vector<uint32_t>& plainWords, size_t fileBytes);

// A code page 932 text as a quoted literal of the text form (UTF-8, with
// escapes for bytes that have no exact UTF-8 round trip).
std::string QuoteScriptText(const std::string& cp932);

}  // namespace tsumugi::tools
