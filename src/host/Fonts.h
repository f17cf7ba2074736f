// Glyph rasterising for the face names and sizes the game asks for, mapped to
// installed fonts. The text renderer draws every glyph aliased: a coverage byte
// is either 0 (no ink) or 255 (ink); backends render in that manner.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tsumugi {

struct SGlyph {
  int32_t width = 0;     // of the coverage bitmap
  int32_t height = 0;
  int32_t left = 0;      // bitmap origin relative to the pen, y down from the cell top
  int32_t top = 0;
  int32_t advance = 0;
  std::vector<uint8_t> coverage;  // width * height, 0..255
};

// How the codes given to IFontFace::Render are read.
enum class EFontCharset {
  kShiftJis,  // code page 932: a single byte or lead << 8 | trail
  kAnsi,      // one byte of code page 1252
};

class IFontFace {
 public:
  virtual ~IFontFace() = default;
  // code: one character of the face's character set. False when nothing can be
  // drawn for it (the glyph is then left empty).
  virtual bool Render(uint32_t code, SGlyph* glyph) = 0;
};

class IFonts {
 public:
  virtual ~IFonts() = default;
  // pixelSize is the em height. Null when the face name cannot be resolved to
  // an installed font that covers the character set; a caller then tries its
  // fallback face.
  virtual std::unique_ptr<IFontFace> Open(std::string_view faceNameCp932, int32_t pixelSize,
                                          int32_t weight, bool italic) = 0;
  virtual std::unique_ptr<IFontFace> OpenCharset(std::string_view faceNameCp932, int32_t pixelSize,
                                                 int32_t weight, bool italic, EFontCharset charset) {
    (void)charset;
    return Open(faceNameCp932, pixelSize, weight, italic);
  }
  // Bitmap user fonts are read by the engine from the game's data files; a
  // backend has nothing to load.
  virtual bool LoadUserFont(std::string_view fileName) {
    (void)fileName;
    return false;
  }
};

// The host's fonts (null without them): for the parts that draw text and need
// not know the rest of the host.
IFonts* HostFonts();

}  // namespace tsumugi
