/*
 * Walks code page 932 text from its start, because a trail byte can have the value of a lead byte
 * and a boundary cannot be told from the cut alone.
 */
#include "base/TextCut.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/Cp932.h"

namespace tsumugi {

size_t Cp932CutLength(std::string_view text, size_t maxBytes) {
  size_t limit = std::min(text.size(), maxBytes);
  size_t i = 0;
  while (i < limit) {
    size_t width = IsCp932LeadByte(static_cast<uint8_t>(text[i])) ? 2 : 1;
    // One single-byte and one double-byte character give 3 at limit 3, but 1 at limit 2.
    if (i + width > limit) break;
    i += width;
  }
  return i;
}

std::string CutCp932(std::string_view text, size_t maxBytes) {
  return std::string(text.substr(0, Cp932CutLength(text, maxBytes)));
}

size_t CopyCp932Cut(char* dst, size_t capacity, const char* text, size_t maxBytes) {
  if (!dst || capacity == 0) return 0;
  std::memset(dst, 0, capacity);
  if (!text) return 0;
  // Never look further into text than can be copied.
  size_t limit = std::min(maxBytes, capacity - 1);
  // strnlen stops at limit, so text needs no NUL within that many bytes.
  size_t length = Cp932CutLength(std::string_view(text, strnlen(text, limit)), limit);
  std::memcpy(dst, text, length);
  return length;
}

}  // namespace tsumugi
