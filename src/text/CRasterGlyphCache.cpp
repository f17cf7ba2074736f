/*
 * Renders a character once per face and code into a 0/1 bitmap, then merges shifted copies of it
 * into a second bitmap held in the same entry. Form works on an entry that Glyph returned, and an
 * entry holds one form, that of the latest pattern. Both add to bytes_, which Glyph checks before
 * it inserts.
 */
#include "text/CRasterGlyphCache.h"

#include <algorithm>

namespace tsumugi {

SRasterGlyph& CRasterGlyphCache::Glyph(IFontFace* face, uint32_t code) {
  const SKey key{face, code};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  // Clearing comes before the insertion, so the entry returned below survives it.
  if (bytes_ > kMaxBytes) Clear();
  SRasterGlyph& g = glyphs_[key];
  SGlyph& s = scratch_;
  s.width = s.height = s.left = s.top = s.advance = 0;
  s.coverage.clear();
  // A failed render stays in the map as not drawn, so the face is not asked for this code again.
  g.drawn = face && face->Render(code, &s);
  if (!g.drawn) return g;
  g.advance = s.advance;
  const int32_t w = std::max(s.width, 0), h = std::max(s.height, 0);
  g.glyph.left = s.left;
  g.glyph.top = s.top;
  g.glyph.width = w;
  g.glyph.height = h;
  g.glyph.ink.assign(size_t(w) * size_t(h), 0);
  // A bitmap shorter than its size inks only what it holds.
  const size_t n = std::min(g.glyph.ink.size(), s.coverage.size());
  for (size_t i = 0; i < n; ++i) g.glyph.ink[i] = s.coverage[i] != 0 ? 1 : 0;
  bytes_ += g.glyph.ink.size() + sizeof(SRasterGlyph) + sizeof(SKey);
  return g;
}

bool CRasterGlyphCache::Form(SRasterGlyph& glyph, const int32_t (*offsets)[2], int32_t offsetCount,
                             const SGlyphInk** form) {
  uint64_t pattern = 0;
  int32_t maxX = 0, maxY = 0;
  for (int32_t k = 0; k < offsetCount; ++k) {
    const int32_t x = offsets[k][0], y = offsets[k][1];
    if (x < 0 || y < 0 || x > kMaxOffset || y > kMaxOffset) return false;
    // Offset (2, 1) sets bit 10 and (7, 7) bit 63, the last one that fits. Order and duplicates do
    // not change the pattern.
    pattern |= uint64_t{1} << (8 * y + x);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  *form = &glyph.form;
  if (pattern == glyph.pattern) return true;
  const SGlyphInk& from = glyph.glyph;
  SGlyphInk& to = glyph.form;
  // The old form leaves the tally before its bitmap is resized.
  bytes_ -= std::min(bytes_, to.ink.size());
  glyph.pattern = pattern;
  to.left = from.left;
  to.top = from.top;
  // A glyph 10 wide with a largest x offset of 2 needs 12 columns.
  to.width = pattern != 0 && from.width > 0 ? from.width + maxX : 0;
  to.height = pattern != 0 && from.height > 0 ? from.height + maxY : 0;
  to.ink.assign(size_t(to.width) * size_t(to.height), 0);
  for (int32_t k = 0; k < offsetCount && to.width > 0 && to.height > 0; ++k) {
    const int32_t ox = offsets[k][0], oy = offsets[k][1];
    for (int32_t y = 0; y < from.height; ++y) {
      const uint8_t* in = from.ink.data() + size_t(y) * size_t(from.width);
      uint8_t* out = to.ink.data() + size_t(y + oy) * size_t(to.width) + size_t(ox);
      for (int32_t x = 0; x < from.width; ++x) out[x] |= in[x];
    }
  }
  bytes_ += to.ink.size();
  return true;
}

void CRasterGlyphCache::Clear() {
  glyphs_.clear();
  bytes_ = 0;
}

}  // namespace tsumugi
