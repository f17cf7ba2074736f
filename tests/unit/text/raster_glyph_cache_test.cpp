// The rasterised glyphs the text renderer keeps across lines and pages.
#include <gtest/gtest.h>

#include <vector>

#include "text/CRasterGlyphCache.h"

namespace tsumugi {
namespace {

// A face whose glyph of code c is a c-pixel wide bar over an ink pixel
// below its left end; every render counted.
class CCountingFace final : public IFontFace {
 public:
  bool Render(uint32_t code, SGlyph* glyph) override {
    ++renders;
    if (code == 0) return false;
    glyph->width = int32_t(code);
    glyph->height = 2;
    glyph->left = 1;
    glyph->top = 3;
    glyph->advance = int32_t(code) + 1;
    glyph->coverage.assign(size_t(code) * 2, 0);
    for (uint32_t x = 0; x < code; ++x) glyph->coverage[x] = 255;
    glyph->coverage[code] = 200;
    return true;
  }
  int renders = 0;
};

TEST(RasterGlyphCache, RendersACodeOnceAndKeepsItsInkAndItsForms) {
  CCountingFace face, other;
  CRasterGlyphCache cache;
  const SRasterGlyph& a = cache.Glyph(&face, 3);
  EXPECT_TRUE(a.drawn);
  EXPECT_EQ(a.advance, 4);
  EXPECT_EQ(a.glyph.left, 1);
  EXPECT_EQ(a.glyph.top, 3);
  EXPECT_EQ(a.glyph.ink, (std::vector<uint8_t>{1, 1, 1, 1, 0, 0}));
  cache.Glyph(&face, 3);
  EXPECT_FALSE(cache.Glyph(&face, 0).drawn);
  cache.Glyph(&face, 0);
  cache.Glyph(&other, 3);
  EXPECT_EQ(face.renders, 2);
  EXPECT_EQ(other.renders, 1);

  // The form is the union of the glyph at every offset, inside a box that
  // reaches the largest offsets.
  SRasterGlyph& g = cache.Glyph(&face, 2);
  const int32_t ring[2][2] = {{0, 0}, {2, 1}};
  const SGlyphInk* form = nullptr;
  ASSERT_TRUE(cache.Form(g, ring, 2, &form));
  EXPECT_EQ(form->width, 4);
  EXPECT_EQ(form->height, 3);
  EXPECT_EQ(form->ink, (std::vector<uint8_t>{1, 1, 0, 0,  //
                                             1, 0, 1, 1,  //
                                             0, 0, 1, 0}));
  // Another pattern replaces the form; offsets beyond the kept range are refused.
  const int32_t shadow[1][2] = {{1, 1}};
  ASSERT_TRUE(cache.Form(g, shadow, 1, &form));
  EXPECT_EQ(form->ink, (std::vector<uint8_t>{0, 0, 0,  //
                                             0, 1, 1,  //
                                             0, 1, 0}));
  const int32_t far[1][2] = {{CRasterGlyphCache::kMaxOffset + 1, 0}};
  EXPECT_FALSE(cache.Form(g, far, 1, &form));

  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  cache.Glyph(&face, 3);
  EXPECT_EQ(face.renders, 4);
}

}  // namespace
}  // namespace tsumugi
