/*
 * Hands out faces whose glyphs are computed from the character code and pixel size alone, with no
 * font file. Both ways of opening end in OpenCharset, which logs the request and then refuses the
 * name or makes a box face. Rendering always succeeds.
 */
#include "host/headless/HeadlessFonts.h"

#include <algorithm>

namespace tsumugi {
namespace {

class CBoxFace final : public IFontFace {
 public:
  explicit CBoxFace(int32_t pixelSize) : size_(std::max(pixelSize, 1)) {}

  // At size 24, code 0x41 advances 12 with a 10 x 22 box.
  bool Render(uint32_t code, SGlyph* glyph) override {
    const bool wide = code > 0xFF;
    glyph->advance = wide ? size_ : size_ / 2;
    glyph->left = 1;
    glyph->top = 1;
    // Blanks keep their advance and return true, so they don't count as missing glyphs.
    if (code == 0 || code == 0x20 || code == 0x8140) {
      glyph->width = glyph->height = 0;
      glyph->coverage.clear();
      return true;
    }
    glyph->width = std::max((wide ? size_ : size_ / 2) - 2, 1);
    glyph->height = std::max(size_ - 2, 1);
    glyph->coverage.assign(size_t(glyph->width) * size_t(glyph->height), 255);
    return true;
  }

 private:
  int32_t size_;
};

}  // namespace

std::unique_ptr<IFontFace> CHeadlessFonts::Open(std::string_view faceNameCp932, int32_t pixelSize, int32_t weight,
                                                bool italic) {
  return OpenCharset(faceNameCp932, pixelSize, weight, italic, EFontCharset::kShiftJis);
}

std::unique_ptr<IFontFace> CHeadlessFonts::OpenCharset(std::string_view faceNameCp932, int32_t pixelSize,
                                                       int32_t weight, bool italic, EFontCharset charset) {
  // Logged before the refusal check, so refused names appear in opens too.
  opens.push_back(SHeadlessFontOpen{std::string(faceNameCp932), pixelSize, weight, italic, charset});
  if (refusedFaces.count(std::string(faceNameCp932))) return nullptr;
  return std::make_unique<CBoxFace>(pixelSize);
}

}  // namespace tsumugi
