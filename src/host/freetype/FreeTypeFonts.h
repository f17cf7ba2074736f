// Fonts on FreeType and fontconfig. A face name (code page 932) is resolved
// through an alias table for the standard Japanese and single-byte faces, then
// through fontconfig (with lang=ja for Japanese text); a match is taken only
// when it covers the character set (kana and kanji, or the Latin letters), so a
// name that leads nowhere lets the caller try its fallback face. Glyphs are
// rendered aliased at an em of the asked pixel size, emboldened by one pixel
// for weights of 550 and more and slanted for italic.
#pragma once

#include <memory>

#include "host/Fonts.h"

namespace tsumugi {

class CFreeTypeFonts final : public IFonts {
 public:
  CFreeTypeFonts();
  ~CFreeTypeFonts() override;
  CFreeTypeFonts(const CFreeTypeFonts&) = delete;
  CFreeTypeFonts& operator=(const CFreeTypeFonts&) = delete;

  std::unique_ptr<IFontFace> Open(std::string_view faceNameCp932, int32_t pixelSize, int32_t weight,
                                  bool italic) override;
  std::unique_ptr<IFontFace> OpenCharset(std::string_view faceNameCp932, int32_t pixelSize, int32_t weight,
                                         bool italic, EFontCharset charset) override;

  struct SState;

 private:
  std::unique_ptr<SState> state_;
};

// The Unicode code point of one code page 932 character (a byte, or lead << 8 |
// trail), 0 when it has none. Made once per code through glibc's "CP932".
uint32_t Cp932CodePoint(uint32_t code);
// The code point of a code page 1252 byte, 0 for the five unassigned bytes.
uint32_t Cp1252CodePoint(uint8_t b);

}  // namespace tsumugi
