#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "support/TestScreen.h"

namespace tsumugi {
namespace {

using testing::CTestScreen;

constexpr uint32_t kBack = 0x00102030u;  // the screen before each put
constexpr uint32_t kWhite = 0x00FFFFFFu;

// A distinct value for every picture position.
uint32_t Pixel(int x, int y) { return 0x00100000u * static_cast<uint32_t>(y) + 0x100u * static_cast<uint32_t>(x) + 0x11u; }

std::unique_ptr<CPicture> Make32(int w, int h, bool withMask, const std::function<uint32_t(int, int)>& px = Pixel,
                                 const std::function<uint8_t(int, int)>& m = {}) {
  auto p = std::make_unique<CPicture>(w, h, withMask ? 1 : 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p->WritePixels32()[y * w + x] = px(x, y);
      if (withMask) p->mask[y * w + x] = m ? m(x, y) : 255;
    }
  return p;
}

// An indexed picture: index (x + y) % 4 through a palette of four colours.
std::unique_ptr<CPicture> MakeIndexed(int w, int h, bool withPalette, bool withMask = false) {
  auto p = std::make_unique<CPicture>(w, h, withMask ? 1 : 0, 1);
  for (int i = 0; i < w * h; ++i) {
    p->WriteIndices()[i] = static_cast<uint8_t>((i % w + i / w) % 4);
    if (withMask) p->mask[i] = 255;
  }
  if (withPalette) {
    p->paletteBlock.reset(new uint8_t[1088]());
    p->palette = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(p->paletteBlock.get()) + 63) & ~uintptr_t{63});
    for (uint32_t i = 0; i < 4; ++i) p->palette[i] = 0x00404040u * (i + 1) - 0x00010101u * i;
  }
  return p;
}

class PicturePut : public ::testing::Test {
 protected:
  CTestScreen screen_{16, 8, kBack};
  std::unique_ptr<CAllPicture> blitters_ = std::make_unique<CAllPicture>();

  bool Untouched() const { return screen_.Visible() == std::vector<uint32_t>(16 * 8, kBack); }
  // n screen pixels from (x, y) on.
  std::vector<uint32_t> Span(int x, int y, int n) const {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(screen_.At(x + i, y));
    return v;
  }
};

// Every put on the picture p (with b as the second picture where one is needed).
struct SPutCall {
  const char* name;
  std::function<void(CPicture& p, CPicture& b)> call;
};

std::vector<SPutCall> EveryPut() {
  static const int32_t zeros[8] = {};
  static const int32_t limits[8] = {4, 4, 4, 4, 4, 4, 4, 4};
  return {
      {"Put", [](CPicture& p, CPicture&) { EXPECT_EQ(p.Put(0, 0, 0, 0, 8, 8, 0), 0); }},
      {"Put keyed", [](CPicture& p, CPicture&) { EXPECT_EQ(p.Put(0, 0, 0, 0, 8, 8, 1), 0); }},
      {"PutAll", [](CPicture& p, CPicture&) { EXPECT_EQ(p.PutAll(0, 0, 1), 0); }},
      {"TransPut0", [](CPicture& p, CPicture&) { p.TransPut0(0, 0, 0, 0, 8, 8, 50); }},
      {"TransPut", [](CPicture& p, CPicture&) { p.TransPut(0, 0, 0, 0, 8, 8, 50); }},
      {"TransMaskPut", [](CPicture& p, CPicture&) { EXPECT_EQ(p.TransMaskPut(0, 0, 0, 0, 8, 8, 50), 0); }},
      {"GreyPut", [](CPicture& p, CPicture&) { p.GreyPut(0, 0, 0, 0, 8, 8, 1); }},
      {"RedPut", [](CPicture& p, CPicture&) { p.RedPut(0, 0, 0, 0, 8, 8, 1); }},
      {"AddPut", [](CPicture& p, CPicture&) { p.AddPut(0, 0, 0, 0, 8, 8); }},
      {"StretchPut", [](CPicture& p, CPicture&) { p.StretchPut(0, 0, 16, 8, 0, 0, 4, 4, 100, 1); }},
      {"ColorAddPut", [](CPicture& p, CPicture&) { p.ColorAddPut(0, 0, 0, 0, 8, 8, 1, 10, 10, 10, 100); }},
      {"ChangeTransPut",
       [](CPicture& p, CPicture& b) { EXPECT_EQ(p.ChangeTransPut(0, 0, 0, 0, 8, 8, 50, 50, &b, 0, 0), 0); }},
      {"ChangeTransPut as B",
       [](CPicture& p, CPicture& b) { EXPECT_EQ(b.ChangeTransPut(0, 0, 0, 0, 8, 8, 50, 50, &p, 0, 0), 0); }},
      {"ChangeTransPutNoMask",
       [](CPicture& p, CPicture& b) { EXPECT_EQ(p.ChangeTransPutNoMask(0, 0, 0, 0, 8, 8, 50, 50, &b, 0, 0), 0); }},
      {"RasterPut", [](CPicture& p, CPicture&) { p.RasterPut(0, 0, 0, 0, 8, 8, 0, zeros); }},
      {"RasterPut keyed", [](CPicture& p, CPicture&) { p.RasterPut(0, 0, 0, 0, 8, 8, 1, zeros); }},
      {"TransMaskPutRowsTo", [](CPicture& p, CPicture&) { p.TransMaskPutRowsTo(0, 0, 0, 0, 8, 8, 0, limits, 50); }},
      {"TransMaskPutRowsFrom",
       [](CPicture& p, CPicture&) { p.TransMaskPutRowsFrom(0, 0, 0, 0, 8, 8, 0, limits, 50); }},
      {"OverrapPut", [](CPicture& p, CPicture& b) { p.OverrapPut(&b, 50, nullptr, nullptr); }},
      {"OverrapPut as B", [](CPicture& p, CPicture& b) { b.OverrapPut(&p, 50, nullptr, nullptr); }},
  };
}

TEST_F(PicturePut, PicturesThatCannotBeReadWholeDrawNothing) {
  struct SBad {
    const char* what;
    std::function<std::unique_ptr<CPicture>()> make;
  };
  const SBad bad[] = {
      {"never loaded", [] { return std::make_unique<CPicture>(); }},
      {"load failed", [] {
         auto p = Make32(16, 8, true);
         p->loaded = 0;
         return p;
       }},
      {"size past the pixel plane", [] {
         auto p = Make32(4, 4, true);
         p->width = p->opaqueRight = 16;
         p->height = p->opaqueBottom = 8;
         return p;
       }},
      {"mask flag without a mask plane", [] {
         auto p = Make32(16, 8, false);
         p->hasMask = 1;
         return p;
       }},
      {"indexed without a palette", [] { return MakeIndexed(16, 8, false, true); }},
  };
  auto good = Make32(16, 8, true);
  for (const SBad& b : bad) {
    for (const SPutCall& put : EveryPut()) {
      SCOPED_TRACE(std::string(b.what) + ": " + put.name);
      auto p = b.make();
      put.call(*p, *good);
      EXPECT_TRUE(Untouched());
    }
  }
}

TEST_F(PicturePut, ThirtyTwoBitPutsRefuseIndexedPictures) {
  auto indexed = MakeIndexed(16, 8, true, true);
  auto good = Make32(16, 8, true);
  const char* drawn[] = {"Put", "Put keyed", "PutAll", "GreyPut", "RedPut"};
  for (const SPutCall& put : EveryPut()) {
    if (std::find_if(std::begin(drawn), std::end(drawn), [&](const char* n) { return std::string(n) == put.name; }) !=
        std::end(drawn))
      continue;
    SCOPED_TRACE(put.name);
    put.call(*indexed, *good);
    EXPECT_TRUE(Untouched());
  }
  // Two indexed pictures cross-fade through their palettes.
  auto other = MakeIndexed(16, 8, true);
  EXPECT_EQ(indexed->ChangeTransPutNoMask(0, 0, 0, 0, 1, 1, 100, 0, other.get(), 0, 0), 1);
  EXPECT_EQ(screen_.At(0, 0), indexed->palette[0]);
}

TEST_F(PicturePut, PutPicksTheBlitterByKindAndKeyFlag) {
  // Row 0: the mask is 0, 128, 255, 255; pixel (3, 0) equals the key.
  auto masked = Make32(
      4, 1, true, [](int x, int) { return x == 3 ? 0x11u : kWhite; }, [](int x, int) { return uint8_t(x == 0 ? 0 : x == 1 ? 128 : 255); });
  masked->opaqueLeft = 1;  // the opaque rectangle leaves out column 0
  EXPECT_EQ(masked->Put(0, 0, 0, 0, 4, 1, 1), 1);
  EXPECT_EQ(screen_.At(0, 0), kBack);        // outside the opaque rectangle
  EXPECT_EQ(screen_.At(1, 0), 0x00878F97u);  // by the mask: (255 x 128) >> 8 + (back x 128) >> 8
  EXPECT_EQ(screen_.At(2, 0), kWhite);       // the colour key (pixel (0, 0)) plays no part
  EXPECT_EQ(screen_.At(3, 0), 0x11u);
  screen_.Fill(kBack);
  EXPECT_EQ(masked->Put(0, 0, 0, 0, 4, 1, 0), 1);  // opaque, mask aside, inside the opaque rectangle
  EXPECT_EQ(screen_.Visible()[0], kBack);
  EXPECT_EQ(Span(1, 0, 3),
            (std::vector<uint32_t>{kWhite, kWhite, 0x11u}));

  screen_.Fill(kBack);
  auto keyed = Make32(4, 1, false, [](int x, int) { return x % 2 ? kWhite : 0x11u; });
  EXPECT_EQ(keyed->PutAll(0, 0, 1), 1);
  EXPECT_EQ(Span(0, 0, 5),
            (std::vector<uint32_t>{kBack, kWhite, kBack, kWhite, kBack}));

  screen_.Fill(kBack);
  auto indexed = MakeIndexed(4, 1, true, true);  // indices 0 1 2 3, key index 0
  EXPECT_EQ(indexed->PutAll(0, 0, 1), 1);
  EXPECT_EQ(Span(0, 0, 4),
            (std::vector<uint32_t>{kBack, indexed->palette[1], indexed->palette[2], indexed->palette[3]}));
  EXPECT_EQ(indexed->PutAll(0, 0, 0), 1);
  EXPECT_EQ(screen_.At(0, 0), indexed->palette[0]);
}

// A screen's capture taken into a picture whose block held a smaller masked
// picture before (a system picture, then the screen of a larger window) puts
// the screen back: no mask of the picture before stays with it, and a
// picture resized with its mask gets a mask plane of the new size.
TEST_F(PicturePut, AScreenTakenAfterASmallerMaskedPicturePutsBack) {
  CPicture p(16, 8, 0, 0);
  ASSERT_EQ(p.Resize(4, 4), 1);
  ASSERT_EQ(p.AllocMask(4 * 4), 1);
  ASSERT_EQ(p.Resize(16, 8), 1);
  EXPECT_EQ(p.hasMask, 1);
  EXPECT_GE(p.maskCapacity, 16 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) screen_.At(x, y) = 0x00010203u * (y * 16 + x);
  const std::vector<uint32_t> taken = screen_.Visible();
  ASSERT_EQ(p.GetScreen(), 1);
  EXPECT_EQ(p.hasMask, 0);
  screen_.Fill(kBack);
  EXPECT_EQ(p.PutAll(0, 0, 0), 1);
  EXPECT_EQ(screen_.Visible(), taken);
}

TEST_F(PicturePut, ClippingMovesSourceAndDestinationTogether) {
  auto p = Make32(8, 6, false);
  struct SCase {
    const char* what;
    SClipWindow clip;
    int32_t x, y, srcX, srcY, w, h;
    int expectDrawn;
    int32_t firstX, firstY;  // where the drawn rectangle starts on the screen
    int32_t fromX, fromY;    // the picture pixel that lands there
    int32_t w2, h2;          // its size
  };
  const SCase cases[] = {
      {"left of and above the clip window", {2, 1, 16, 8}, 0, 0, 0, 0, 4, 3, 1, 2, 1, 2, 1, 2, 2},
      {"source left of the opaque rectangle", {0, 0, 16, 8}, 5, 0, -2, 0, 4, 2, 1, 7, 0, 0, 0, 2, 2},
      {"cut at the clip window's right and bottom", {0, 0, 10, 7}, 8, 5, 0, 0, 4, 4, 1, 8, 5, 0, 0, 2, 2},
      {"exactly at the clip window's right edge", {0, 0, 10, 8}, 10, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0, 0},
      {"source wholly outside the picture", {0, 0, 16, 8}, 0, 0, 8, 0, 4, 4, 0, 0, 0, 0, 0, 0, 0},
      {"clip window reaching past the screen", {-5, -5, 40, 40}, -2, 6, 0, 0, 8, 6, 1, 0, 6, 2, 0, 6, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    screen_.Fill(kBack);
    ClipWindow = c.clip;
    EXPECT_EQ(p->Put(c.x, c.y, c.srcX, c.srcY, c.w, c.h, 0), c.expectDrawn);
    std::vector<uint32_t> expect(16 * 8, kBack);
    for (int j = 0; j < c.h2; ++j)
      for (int i = 0; i < c.w2; ++i) expect[(c.firstY + j) * 16 + c.firstX + i] = Pixel(c.fromX + i, c.fromY + j);
    EXPECT_EQ(screen_.Visible(), expect);
    EXPECT_TRUE(screen_.SpareRowsUntouched());
  }
}

TEST_F(PicturePut, GreyRedAndAddPuts) {
  // Pixel (0, 0) is the key; the others are (16, 32, 48).
  auto p = Make32(3, 1, false, [](int x, int) { return x == 0 ? 0x00FF00FFu : 0x00102030u; });
  p->RedPut(0, 0, 0, 0, 3, 1, 0);  // keyed whatever the flag
  EXPECT_EQ(Span(0, 0, 3),
            (std::vector<uint32_t>{kBack, 0x00100000, 0x00100000}));
  p->GreyPut(0, 1, 0, 0, 3, 1, 0);
  EXPECT_EQ(screen_.At(0, 1), 0u);  // opaque grey: the key's green is 0
  EXPECT_EQ(screen_.At(1, 1), 0x00202020u);
  p->GreyPut(0, 2, 0, 0, 3, 1, 1);
  EXPECT_EQ(screen_.At(0, 2), kBack);
  EXPECT_EQ(screen_.At(1, 2), 0x00202020u);
  // Through a mask the grey is the luminance, and the key flag is not consulted.
  auto masked = Make32(1, 1, true, [](int, int) { return kWhite; });
  masked->GreyPut(0, 3, 0, 0, 1, 1, 0);
  EXPECT_EQ(screen_.At(0, 3), 0xFDFDFDFDu);

  // AddPut reads from the picture's top-left corner whatever its source arguments.
  auto add = Make32(4, 4, false, [](int x, int y) { return x == 0 && y == 0 ? 0x00010101u : 0x00808080u; });
  add->AddPut(10, 5, 2, 2, 2, 2);
  EXPECT_EQ(screen_.At(10, 5), kBack + 0x00010101u);
  EXPECT_EQ(screen_.At(11, 6), 0x0090A0B0u);
  EXPECT_EQ(screen_.At(12, 5), kBack);
}

TEST_F(PicturePut, TranslucentAndColourPuts) {
  auto p = Make32(2, 1, true, [](int, int) { return kWhite; }, [](int x, int) { return uint8_t(x ? 128 : 0); });
  p->TransPut0(0, 0, 0, 0, 2, 1, 50);
  EXPECT_EQ(screen_.At(0, 0), 0x00878F97u);  // (255 x 128 + back x 128) >> 8, mask aside
  EXPECT_EQ(p->TransMaskPut(0, 1, 0, 0, 2, 1, 100), 1);
  EXPECT_EQ(screen_.At(0, 1), kBack);        // m = 0
  EXPECT_EQ(screen_.At(1, 1), 0x00878F97u);  // u = 128 against 127
  auto plain = Make32(2, 1, false);
  EXPECT_EQ(plain->TransMaskPut(0, 2, 0, 0, 2, 1, 100), 0);  // nothing without a mask
  EXPECT_EQ(screen_.At(0, 2), kBack);
  p->ColorAddPut(0, 3, 0, 0, 2, 1, 1, -255, 0, 0, 100);
  EXPECT_EQ(screen_.At(0, 3), kBack);
  EXPECT_EQ(screen_.At(1, 3), 0x00078F97u);  // e = (0, 255, 255) through mask 128 against 127
  p->StretchPut(0, 4, 4, 1, 0, 0, 2, 1, 100, 1);
  EXPECT_EQ(Span(0, 4, 4),
            (std::vector<uint32_t>{kBack, kBack, 0x00868E96u, 0x00868E96u}));  // 255 - m
}

TEST_F(PicturePut, ChangeTransPutCrossFadesTheUnion) {
  // A is opaque in columns 0-3 and B in columns 2-5 of the same 8 x 2 rectangle.
  auto a = Make32(8, 2, true, [](int, int) { return 0x00FF0000u; }, [](int x, int) { return uint8_t(x < 4 ? 255 : 0); });
  auto b = Make32(8, 2, true, [](int, int) { return 0x000000FFu; }, [](int x, int) { return uint8_t(x >= 2 && x < 6 ? 255 : 0); });
  a->opaqueRight = 4;
  b->opaqueLeft = 2;
  b->opaqueRight = 6;
  EXPECT_EQ(a->ChangeTransPut(1, 0, 0, 0, 8, 2, 100, 0, b.get(), 0, 0), 1);
  std::vector<uint32_t> row = Span(0, 0, 9);
  EXPECT_EQ(row, (std::vector<uint32_t>{kBack, 0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000, kBack, kBack, kBack,
                                         kBack}));
  // B shows in the union's part outside A's opaque rectangle.
  screen_.Fill(kBack);
  EXPECT_EQ(a->ChangeTransPut(1, 0, 0, 0, 8, 2, 0, 100, b.get(), 0, 0), 1);
  row = Span(0, 0, 9);
  EXPECT_EQ(row, (std::vector<uint32_t>{kBack, kBack, kBack, 0xFF, 0xFF, 0xFF, 0xFF, kBack, kBack}));

  // B's rectangle starts left of A's source: the union is cut to where A
  // exists, and both sources follow the destination.
  screen_.Fill(kBack);
  EXPECT_EQ(a->ChangeTransPut(4, 0, -2, 0, 8, 2, 50, 50, b.get(), 2, 0), 1);
  EXPECT_EQ(screen_.At(4, 0), kBack);
  EXPECT_EQ(screen_.At(5, 0), kBack);
  EXPECT_EQ(screen_.At(6, 0), 0x007F007Fu);  // A column 0 and B column 4, both masks 255
  EXPECT_EQ(screen_.At(7, 0), 0x007F007Fu);
  EXPECT_EQ(screen_.At(8, 0), 0x00871018u);  // B column 6 has mask 0: the screen takes B's share

  // Without masks on both: the plain cross-fade, which does not read the screen.
  screen_.Fill(kBack);
  auto plain = Make32(8, 2, false, [](int, int) { return 0x000000FFu; });
  EXPECT_EQ(a->ChangeTransPut(0, 0, 0, 0, 2, 1, 50, 50, plain.get(), 0, 0), 1);
  EXPECT_EQ(screen_.At(0, 0), 0x007F007Fu);
  EXPECT_EQ(screen_.At(2, 0), kBack);
}

TEST_F(PicturePut, OverrapPutBlendsTwoScreenSizedPictures) {
  auto a = Make32(18, 9, false, [](int, int) { return 0x00FF0000u; });
  auto b = Make32(17, 8, false, [](int x, int y) { return x == 1 && y == 0 ? 0x000000FFu : 0x0000FF00u; });
  auto small = Make32(15, 8, false);
  small->OverrapPut(b.get(), 50, nullptr, nullptr);
  a->OverrapPut(small.get(), 50, nullptr, nullptr);
  const int32_t negative[2] = {-1, 0};
  a->OverrapPut(b.get(), 50, negative, nullptr);
  const int32_t tooFar[2] = {2, 0};
  a->OverrapPut(b.get(), 50, nullptr, tooFar);
  EXPECT_TRUE(Untouched());

  const int32_t offsetA[2] = {2, 1}, offsetB[2] = {1, 0};
  a->OverrapPut(b.get(), 150, offsetA, offsetB);  // the percent is taken as 100
  EXPECT_EQ(screen_.At(0, 0), 0x000000FFu);
  EXPECT_EQ(screen_.At(15, 7), 0x0000FF00u);
  a->OverrapPut(b.get(), 25, nullptr, nullptr);
  EXPECT_EQ(screen_.At(3, 3), 0x00BF3F00u);  // 192 and 64 of 256
}

// A keyed row put on a picture without a mask skips the key colour, pixel (0, 0).
TEST_F(PicturePut, RasterPutWithTheKeyFlagSkipsTheKeyColourWithoutAMask) {
  auto p = Make32(4, 2, false, [](int x, int y) { return x == 0 || (x == 2 && y == 1) ? 0x00123456u : Pixel(x, y); });
  const int32_t offsets[2] = {0, 1};
  p->RasterPut(0, 0, 0, 0, 4, 2, 1, offsets);
  EXPECT_EQ(screen_.At(0, 0), kBack);
  EXPECT_EQ(screen_.At(1, 0), Pixel(1, 0));
  EXPECT_EQ(screen_.At(1, 1), kBack);  // picture column 0 of row 1, shifted by one
  EXPECT_EQ(screen_.At(2, 1), Pixel(1, 1));
  EXPECT_EQ(screen_.At(3, 1), kBack);  // the key colour inside the row
  EXPECT_EQ(screen_.At(4, 1), Pixel(3, 1));
}

TEST_F(PicturePut, RasterPutShiftsEachRow) {
  auto p = Make32(8, 4, true, Pixel, [](int x, int) { return uint8_t(x == 0 ? 0 : x == 1 ? 128 : 255); });
  // Zero offsets: the same as an opaque Put.
  const int32_t zeros[4] = {};
  p->RasterPut(2, 1, 1, 1, 5, 3, 0, zeros);
  const std::vector<uint32_t> raster = screen_.Visible();
  screen_.Fill(kBack);
  p->Put(2, 1, 1, 1, 5, 3, 0);
  EXPECT_EQ(screen_.Visible(), raster);

  // Each row starts at x + its offset and is cut at the screen's edges alone.
  screen_.Fill(kBack);
  ClipWindow = {4, 4, 8, 8};  // not consulted
  const int32_t offsets[4] = {-3, 0, 12, 100};
  p->RasterPut(0, -1, 0, 0, 8, 4, 0, offsets);  // row 0 is above the screen
  EXPECT_EQ(screen_.At(0, 0), Pixel(0, 1));
  EXPECT_EQ(screen_.At(12, 1), Pixel(0, 2));
  EXPECT_EQ(screen_.At(15, 1), Pixel(3, 2));
  EXPECT_EQ(screen_.At(0, 1), kBack);
  EXPECT_EQ(screen_.At(0, 2), kBack);  // row 3 lies right of the screen
  EXPECT_TRUE(screen_.SpareRowsUntouched());

  // Rows and columns past the picture are not read.
  screen_.Fill(kBack);
  const int32_t eight[8] = {};
  p->RasterPut(0, 0, -2, 2, 12, 8, 0, eight);
  EXPECT_EQ(screen_.At(0, 0), kBack);
  EXPECT_EQ(screen_.At(2, 0), Pixel(0, 2));
  EXPECT_EQ(screen_.At(9, 1), Pixel(7, 3));
  EXPECT_EQ(screen_.At(10, 1), kBack);
  EXPECT_EQ(screen_.At(2, 2), kBack);

  // With the key flag the mask blends against 255 - m.
  screen_.Fill(kWhite);
  p->RasterPut(0, 0, 0, 0, 3, 1, 1, zeros);
  EXPECT_EQ(screen_.At(0, 0), kWhite);
  EXPECT_EQ(screen_.At(1, 0), 0x007E7E86u);  // m = 128 against 255 - m
  EXPECT_EQ(screen_.At(2, 0), Pixel(2, 0));
}

TEST_F(PicturePut, RowLimitedMaskPuts) {
  auto p = Make32(6, 3, true, [](int, int) { return kWhite; }, [](int x, int) { return uint8_t(x == 5 ? 0 : 255); });
  const int32_t limits[3] = {2, 4, -1};
  p->TransMaskPutRowsTo(0, 0, 9, 9, 6, 3, 0, limits, 100);
  auto row = [&](int y) { return Span(0, y, 6); };
  EXPECT_EQ(row(0), (std::vector<uint32_t>{kWhite, kWhite, kBack, kBack, kBack, kBack}));
  EXPECT_EQ(row(1), (std::vector<uint32_t>{kWhite, kWhite, kWhite, kWhite, kBack, kBack}));
  EXPECT_EQ(row(2), std::vector<uint32_t>(6, kBack));

  screen_.Fill(kBack);
  ClipWindow = {0, 1, 16, 8};  // the first row is cut off and skips its limit
  p->TransMaskPutRowsFrom(0, 0, 0, 0, 6, 3, 0, limits, 50);
  const uint32_t half = 0x00868E96u;  // k = 127 against 256 - 127
  EXPECT_EQ(row(0), std::vector<uint32_t>(6, kBack));
  EXPECT_EQ(row(1), (std::vector<uint32_t>{kBack, kBack, kBack, kBack, half, kBack}));
  EXPECT_EQ(row(2), (std::vector<uint32_t>{half, half, half, half, half, kBack}));
}

TEST_F(PicturePut, RandomRequestsStayInsideThePlanesAndTheScreen) {
  // Run under the address and undefined-behaviour checks: any read past a
  // plane or write past the screen stops the test.
  std::mt19937 rng(99);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto coordinate = [&] { return pick(0, 9) == 0 ? pick(-100000, 100000) : pick(-24, 24); };
  for (int trial = 0; trial < 3000; ++trial) {
    const int w = pick(1, 20), h = pick(1, 12);
    const bool indexed = pick(0, 3) == 0;
    auto a = indexed ? MakeIndexed(w, h, true, pick(0, 1)) : Make32(w, h, pick(0, 1));
    auto b = pick(0, 1) ? MakeIndexed(pick(1, 20), pick(1, 12), true, pick(0, 1))
                        : Make32(pick(1, 20), pick(1, 12), pick(0, 1));
    for (CPicture* p : {a.get(), b.get()}) {
      if (pick(0, 2) == 0) {
        p->opaqueLeft = pick(-3, p->width + 3);
        p->opaqueRight = pick(-3, p->width + 3);
        p->opaqueTop = pick(-3, p->height + 3);
        p->opaqueBottom = pick(-3, p->height + 3);
      }
    }
    ClipWindow = {pick(-8, 8), pick(-8, 8), pick(8, 30), pick(4, 20)};
    std::vector<int32_t> table(40);
    for (int32_t& v : table) v = coordinate();
    const int x = coordinate(), y = coordinate(), sx = coordinate(), sy = coordinate();
    const int pw = pick(-2, 40), ph = pick(-2, 20), percent = pick(-20, 120), key = pick(0, 1);
    switch (pick(0, 17)) {
      case 0: a->Put(x, y, sx, sy, pw, ph, key); break;
      case 1: a->PutAll(x, y, key); break;
      case 2: a->TransPut0(x, y, sx, sy, pw, ph, percent); break;
      case 3: a->TransPut(x, y, sx, sy, pw, ph, percent); break;
      case 4: a->TransMaskPut(x, y, sx, sy, pw, ph, percent); break;
      case 5: a->GreyPut(x, y, sx, sy, pw, ph, key); break;
      case 6: a->RedPut(x, y, sx, sy, pw, ph, key); break;
      case 7: a->AddPut(x, y, sx, sy, pw, ph); break;
      case 8:
        a->StretchPut(x, y, pick(-2, 40), pick(-2, 20), sx, sy, pick(-25, 25), pick(-15, 15), percent, key);
        break;
      case 9: a->ColorAddPut(x, y, sx, sy, pw, ph, key, pick(-300, 300), pick(-300, 300), pick(-300, 300), percent); break;
      case 10: a->ChangeTransPut(x, y, sx, sy, pw, ph, percent, 100 - percent, b.get(), coordinate(), coordinate()); break;
      case 11: a->ChangeTransPutNoMask(x, y, sx, sy, pw, ph, percent, percent, b.get(), coordinate(), coordinate()); break;
      case 12: a->RasterPut(x, y, sx, sy, pw, ph < 40 ? ph : 40, key, table.data()); break;
      case 13: a->TransMaskPutRowsTo(x, y, 0, 0, pw, ph < 40 ? ph : 40, 0, table.data(), percent); break;
      case 14: a->TransMaskPutRowsFrom(x, y, 0, 0, pw, ph < 40 ? ph : 40, 0, table.data(), percent); break;
      case 15: {
        const int32_t offA[2] = {pick(-2, 6), pick(-2, 6)}, offB[2] = {pick(-2, 6), pick(-2, 6)};
        auto big = Make32(pick(14, 22), pick(6, 14), false);
        big->OverrapPut(b.get(), percent, offA, offB);
        big->OverrapPut(big.get(), percent, offA, nullptr);
        break;
      }
      default: a->Put(x, y, sx, sy, pw, ph, 1); break;
    }
    ASSERT_TRUE(screen_.SpareRowsUntouched()) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tsumugi
