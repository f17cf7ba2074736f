// The font service of tests and tools: every glyph is a known shape, so text
// pixels can be compared exactly. At em size p (the pixel size asked for):
//  - blanks (0x00, the space 0x20, the full-width space 0x8140) draw nothing;
//  - a double-byte character (code above 0xFF) is a solid box of (p - 2) x (p - 2)
//    with its top-left at (1, 1) of the cell; advance p;
//  - a single-byte character is a solid box of (p / 2 - 2) x (p - 2) at (1, 1);
//    advance p / 2.
// Boxes narrower than 1 pixel are drawn 1 wide. Weight and slant are ignored.
// Every face name opens except the ones listed in refusedFaces; each open is
// recorded.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "host/Fonts.h"

namespace tsumugi {

struct SHeadlessFontOpen {
  std::string face;  // code page 932, as asked
  int32_t pixelSize = 0;
  int32_t weight = 0;
  bool italic = false;
  EFontCharset charset = EFontCharset::kShiftJis;
};

class CHeadlessFonts final : public IFonts {
 public:
  std::unique_ptr<IFontFace> Open(std::string_view faceNameCp932, int32_t pixelSize, int32_t weight,
                                  bool italic) override;
  std::unique_ptr<IFontFace> OpenCharset(std::string_view faceNameCp932, int32_t pixelSize, int32_t weight,
                                         bool italic, EFontCharset charset) override;

  std::set<std::string> refusedFaces;
  std::vector<SHeadlessFontOpen> opens;
};

}  // namespace tsumugi
