#include "text/CTextInput.h"

#include <array>
#include <cstring>
#include <string>

#include "base/Cp932.h"

namespace tsumugi {
namespace {

// Codes 0x20-0x7E, then 0xA0-0xDF, as the full-width characters the box shows.
constexpr const char* kAscii =
    "　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
    "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿"
    "‘ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～";
constexpr const char* kKana =
    "　。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソ"
    "タチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

const std::array<uint16_t, 256>& Table() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    auto fill = [&t](const char* utf8, int first) {
      auto cp932 = Utf8ToCp932(utf8);
      if (!cp932) return;
      for (size_t i = 0; i + 1 < cp932->size() && first < 256; i += 2, ++first) {
        t[static_cast<size_t>(first)] =
            static_cast<uint16_t>(static_cast<uint8_t>((*cp932)[i]) << 8 | static_cast<uint8_t>((*cp932)[i + 1]));
      }
    };
    fill(kAscii, 0x20);
    fill(kKana, 0xA0);
    return t;
  }();
  return table;
}

}  // namespace

uint32_t FullWidthCharacter(int32_t code) {
  if (code < 0 || code > 0xFF) return 0;
  return Table()[static_cast<size_t>(code)];
}

int32_t CTextInput::Length() const { return static_cast<int32_t>(strnlen(text, kTextCapacity - 1)); }

int CTextInput::AddChar(int32_t lead, int32_t code) {
  const int32_t length = Length();
  const int32_t limit = maxBytes < kTextCapacity - 1 ? maxBytes : kTextCapacity - 1;
  const int32_t width = lead ? 2 : 1;
  if (length + width > limit) return 0;
  int32_t at = length;
  if (lead) text[at++] = static_cast<char>(lead & 0xFF);
  text[at++] = static_cast<char>(code & 0xFF);
  text[at] = '\0';
  return 1;
}

void CTextInput::RemoveLastChar() {
  const int32_t length = Length();
  int32_t last = 0;
  for (int32_t i = 0; i < length;) {
    last = i;
    i += (IsCp932LeadByte(static_cast<uint8_t>(text[i])) && i + 1 < length) ? 2 : 1;
  }
  if (length > 0) text[last] = '\0';
}

void CTextInput::SetImeWindow() {
  // The composition window follows the host's text input; nothing to move here yet.
}

}  // namespace tsumugi
