// Pictures and a screen for the wipe tests. Every pixel of a side picture
// says where it came from: red is the side's tag, green the picture row and
// blue the picture column, so a screen pixel names its source exactly.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/wipes/WipeKinds.h"
#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "support/TestScreen.h"

namespace tsumugi::wipetest {

constexpr uint32_t kFromTag = 0x10;
constexpr uint32_t kToTag = 0x20;
constexpr uint32_t kBack = 0x00ABCDEFu;  // the screen before a step

inline uint32_t Coded(uint32_t tag, int32_t x, int32_t y) {
  return (tag << 16) | (static_cast<uint32_t>(y & 0xFF) << 8) | static_cast<uint32_t>(x & 0xFF);
}
inline uint32_t From(int32_t x, int32_t y) { return Coded(kFromTag, x, y); }
inline uint32_t To(int32_t x, int32_t y) { return Coded(kToTag, x, y); }

// A 32-bit picture of w x h coded pixels of one side.
inline std::unique_ptr<CPicture> CodedPicture(int32_t w, int32_t h, uint32_t tag) {
  auto p = std::make_unique<CPicture>(w, h, 0, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p->WritePixels32()[int64_t{y} * w + x] = Coded(tag, x, y);
  return p;
}

// A 32-bit picture of one colour.
inline std::unique_ptr<CPicture> PlainPicture(int32_t w, int32_t h, uint32_t colour) {
  auto p = std::make_unique<CPicture>(w, h, 0, 0);
  for (int64_t i = 0; i < int64_t{w} * h; ++i) p->WritePixels32()[i] = colour;
  return p;
}

// A 256-colour picture: index (x + y) % 4 through a palette of four colours of the side.
inline std::unique_ptr<CPicture> IndexedPicture(int32_t w, int32_t h, uint32_t tag) {
  auto p = std::make_unique<CPicture>(w, h, 0, 1);
  for (int32_t i = 0; i < w * h; ++i) p->WriteIndices()[i] = static_cast<uint8_t>((i % w + i / w) % 4);
  p->paletteBlock.reset(new uint8_t[1088]());
  p->palette = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(p->paletteBlock.get()) + 63) & ~uintptr_t{63});
  for (uint32_t i = 0; i < 4; ++i) p->palette[i] = (tag << 16) | (0x40u * i);
  return p;
}

// A screen of w x h with the blitter set, coded FROM and TO pictures of the
// screen's size and a kind set built for that screen.
class CWipeBench {
 public:
  CWipeBench(int32_t w, int32_t h)
      : screen(w, h, kBack),
        blitters(std::make_unique<CAllPicture>()),
        from(CodedPicture(w, h, kFromTag)),
        to(CodedPicture(w, h, kToTag)),
        kinds(std::make_unique<CWipeKindSet>()) {}

  int32_t W() const { return screen.Width(); }
  int32_t H() const { return screen.Height(); }

  // Draws kind k at pos of max from the bench's pictures onto a fresh screen.
  int32_t Draw(int32_t kind, int32_t pos, int32_t max, const int32_t* fromOffset = nullptr,
               const int32_t* toOffset = nullptr) {
    screen.Fill(kBack);
    return kinds->DrawKind(kind, from.get(), to.get(), pos, max, fromOffset, toOffset);
  }

  // True when every screen pixel (x, y) holds the side's pixel (x, y).
  bool Shows(uint32_t tag) const {
    for (int32_t y = 0; y < H(); ++y)
      for (int32_t x = 0; x < W(); ++x)
        if (screen.At(x, y) != Coded(tag, x, y)) return false;
    return true;
  }
  // Row y as text of sides: 'F' FROM at its own column, 'T' TO at its own
  // column, '.' the untouched screen, '?' anything else.
  std::string RowSides(int32_t y) const {
    std::string s;
    for (int32_t x = 0; x < W(); ++x) {
      const uint32_t v = screen.At(x, y);
      s += v == From(x, y) ? 'F' : v == To(x, y) ? 'T' : v == kBack ? '.' : '?';
    }
    return s;
  }
  // The number of screen pixels of row y from TO (at any position).
  int32_t ToCount(int32_t y) const {
    int32_t n = 0;
    for (int32_t x = 0; x < W(); ++x) n += (screen.At(x, y) >> 16) == kToTag;
    return n;
  }

  testing::CTestScreen screen;
  std::unique_ptr<CAllPicture> blitters;
  std::unique_ptr<CPicture> from, to;
  std::unique_ptr<CWipeKindSet> kinds;
};

// n repetitions of c.
inline std::string Repeat(char c, int32_t n) { return std::string(static_cast<size_t>(n > 0 ? n : 0), c); }

// n pixels of FROM ('F') or of TO ('T') in a row of sides.
inline std::string F(int32_t n) { return Repeat('F', n); }
inline std::string T(int32_t n) { return Repeat('T', n); }

// A mid step of a kind on a w x h bench and the sides expected in some rows.
struct SRowCase {
  const char* what;
  int32_t w, h, kind, pos, max;
  std::vector<std::pair<int32_t, std::string>> rows;  // row, expected sides
};

// Draws each case's step and checks the sides of its rows; a step that draws
// nothing ends the check.
template <size_t N>
void CheckRowSides(const SRowCase (&cases)[N]) {
  for (const SRowCase& c : cases) {
    SCOPED_TRACE(c.what);
    CWipeBench b(c.w, c.h);
    ASSERT_NE(b.Draw(c.kind, c.pos, c.max), 0);
    for (const auto& [row, sides] : c.rows) EXPECT_EQ(b.RowSides(row), sides) << "row " << row;
  }
}

}  // namespace tsumugi::wipetest
