// Glyph rasterising for the face names and sizes the game asks for, mapped to
// installed Japanese fonts.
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

class IFontFace {
 public:
  virtual ~IFontFace() = default;
  // code: one code page 932 character (a single byte or lead << 8 | trail).
  virtual bool Render(uint32_t code, SGlyph* glyph) = 0;
};

class IFonts {
 public:
  virtual ~IFonts() = default;
  virtual std::unique_ptr<IFontFace> Open(std::string_view faceNameCp932, int32_t pixelSize,
                                          int32_t weight, bool italic) = 0;
  virtual bool LoadUserFont(std::string_view fileName) = 0;
};

}  // namespace tsumugi
