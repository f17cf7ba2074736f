// The text renderer's rasterised glyphs, kept across lines and pages: what a
// font face rendered for a code (its ink and metrics) and, beside it, the
// glyph's form inked at every offset of a pattern at once (the shadow or the
// outline under the glyph), so a character met again is neither rendered by
// the font nor inked offset by offset. Ink is all or nothing, so the form
// holds exactly the pixels the offset copies would ink.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/Fonts.h"

namespace tsumugi {

// Ink of one glyph: width x height bytes (1 ink, 0 none) with its top-left
// corner at (left, top) from the pen.
struct SGlyphInk {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> ink;
};

struct SRasterGlyph {
  bool drawn = false;  // the face rendered the code
  int32_t advance = 0;
  SGlyphInk glyph;
  // The glyph inked at every offset of `pattern` (bit 8 * y + x for the
  // offset (x, y); no form while pattern is 0).
  uint64_t pattern = 0;
  SGlyphInk form;
};

class CRasterGlyphCache {
 public:
  // The kept bitmaps are dropped together once they pass this size.
  static constexpr size_t kMaxBytes = size_t(32) << 20;
  // Offsets of a pattern lie in 0 .. kMaxOffset on both axes.
  static constexpr int32_t kMaxOffset = 7;

  // The glyph of the code in the face, rendered on first use.
  // The reference holds until the next call.
  SRasterGlyph& Glyph(IFontFace* face, uint32_t code);
  // The glyph's form at the offsets (each 0 .. kMaxOffset; false for others,
  // which the caller inks one by one).
  bool Form(SRasterGlyph& glyph, const int32_t (*offsets)[2], int32_t offsetCount, const SGlyphInk** form);
  // Forgets every glyph (the faces they came from are gone).
  void Clear();
  size_t Count() const { return glyphs_.size(); }

 private:
  struct SKey {
    const IFontFace* face;
    uint32_t code;
    bool operator==(const SKey& o) const { return face == o.face && code == o.code; }
  };
  struct SKeyHash {
    size_t operator()(const SKey& k) const {
      return std::hash<const void*>()(k.face) ^ (size_t(k.code) * 0x9E3779B97F4A7C15ull);
    }
  };

  std::unordered_map<SKey, SRasterGlyph, SKeyHash> glyphs_;
  SGlyph scratch_;
  size_t bytes_ = 0;
};

}  // namespace tsumugi
