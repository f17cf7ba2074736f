#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CNameList.h"
#include "graphics/CSystemPictureCache.h"
#include "graphics/FullRedraw.h"
#include "host/Clock.h"
#include "text/CFpsPrint.h"
#include "ui/CFukaPrint.h"
#include "unit/ui/SpriteFixture.h"

namespace tsumugi {
namespace {

using testing::CellColour;
using testing::kBackground;

// A 64 x 8 screen, the font "nekofont" of 14 x 2 cells of 16 x 4 in the game's
// picture cache, and the list "game".
class OverlayDisplays : public testing::CSpriteFixture {
 protected:
  OverlayDisplays() : testing::CSpriteFixture(64, 8) {
    savedCache_ = TheSystemPictureCache;
    savedFull_ = FullRedraw;
    TheSystemPictureCache = &cache_;
    FullRedraw.request = 0;
  }
  ~OverlayDisplays() override {
    TheSystemPictureCache = savedCache_;
    FullRedraw = savedFull_;
  }
  void LoadGame(const std::string& text) {
    WriteSheet("nekofont", 16, 4, 14, 2);
    folder.Write("init/game.xtx", text);
    ASSERT_EQ(list.LoadSetupFile("game"), 1);
  }
  // The cell (column, row) drawn at screen x, or -1 for none.
  int32_t CellAt(int32_t x, int32_t row) const {
    for (int32_t c = 0; c < 14; ++c)
      if (screen.At(x, 1) == CellColour(c, row)) return c;
    return -1;
  }
  CNameList list;

 private:
  CSystemPictureCache cache_;
  CSystemPictureCache* savedCache_;
  SFullRedrawState savedFull_;
};

TEST_F(OverlayDisplays, LoadDisplayShowsTwoDigitsAndABlinkingMark) {
  LoadGame("fukaFuntSizeY 4\nfukaPrintX 4\nfukaPrintY 2\n");
  CFukaPrint fuka(&list);
  ASSERT_NE(fuka.fontPicture, nullptr);
  struct SCase {
    uint32_t start, end;
    int32_t tens, ones;
  } cases[] = {{100, 100, 0, 1}, {0, 250, 9, 9}, {5, 47, 4, 2}, {0xFFFFFFF0u, 9, 2, 5}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.end - c.start) + " ms");
    fuka.StartFrame(c.start);
    fuka.EndFrame(c.end);
    DirtyRectList.Clear();
    fuka.Print();
    // Digits 16 and 32 pixels right of x, from row 1; the rectangle three cells wide.
    for (int32_t y = 2; y < 6; ++y) EXPECT_EQ(screen.At(4 + 16 + 3, y), CellColour(c.tens, 1));
    EXPECT_EQ(screen.At(4 + 32 + 15, 5), CellColour(c.ones, 1));
    ASSERT_EQ(DirtyRectList.count, 1);
    EXPECT_EQ(DirtyRectList.rects[0].w, 48);
    EXPECT_EQ(DirtyRectList.rects[0].h, 4);
  }

  // The mark: 13 while the counter (stepped first) is below 10, else 0; 11 in
  // a frame drawn whole.
  fuka.blinkCounter = 0;
  for (int32_t frame = 1; frame <= 40; ++frame) {
    fuka.Print();
    ASSERT_EQ(screen.At(5, 3), CellColour(frame % 20 < 10 ? 13 : 0, 0)) << frame;
  }
  DirtyRectList.fullRedraw = 1;
  for (int32_t frame = 0; frame < 3; ++frame) {
    fuka.Print();
    EXPECT_EQ(screen.At(5, 3), CellColour(11, 0));
  }
  DirtyRectList.fullRedraw = 0;
  FullRedraw.request = 1;
  fuka.Print();
  EXPECT_EQ(screen.At(5, 3), CellColour(11, 0));
}

TEST_F(OverlayDisplays, FrameRateIsMeasuredOnceASecond) {
  LoadGame("fpsFuntSizeY 4\nFpsPrintY 1\n");
  SLocalTime noon;
  noon.hour = 12;
  noon.minute = 30;
  noon.second = 15;
  noon.milliseconds = 250;
  folder.host.clock.SetLocalTime(noon);
  const int64_t start = ((12 * 3600 + 30 * 60 + 15) * 1000) + 250;
  EXPECT_EQ(GetDayMilliseconds(noon), start);
  EXPECT_EQ(GetDayMilliseconds(), start);

  CFpsPrint fps(&list);
  EXPECT_EQ(fps.lastMeasurement, start);
  EXPECT_EQ(fps.y, 1);
  for (int32_t f = 1; f < 60; ++f) fps.CountFrame(start + f * 16);
  EXPECT_EQ(fps.shownRate, 0);  // not a second yet
  fps.CountFrame(start + 1000);
  EXPECT_EQ(fps.shownRate, 60);
  EXPECT_EQ(fps.frames, 0);
  fps.Print();
  EXPECT_EQ(screen.At(1, 1), kBackground);  // no hundreds digit
  EXPECT_EQ(CellAt(17, 1), 6);
  EXPECT_EQ(CellAt(33, 1), 0);

  for (int32_t f = 1; f <= 1000; ++f) fps.CountFrame(start + 1000 + f);
  EXPECT_EQ(fps.shownRate, 999);
  fps.Print();
  EXPECT_EQ(CellAt(1, 1), 9);
  EXPECT_EQ(CellAt(17, 1), 9);
  EXPECT_EQ(CellAt(33, 1), 9);

  // Past midnight the clock runs from 0 again: the rate stays until a whole
  // second has passed beyond the last reading.
  fps.CountFrame(500);
  fps.CountFrame(90000);
  EXPECT_EQ(fps.shownRate, 999);
  EXPECT_EQ(fps.frames, 2);
  fps.CountFrame(start + 2000 + 1000);
  EXPECT_EQ(fps.shownRate, 3);
}

TEST_F(OverlayDisplays, WideCellsStillStandSixteenApart) {
  LoadGame("fpsFontSizeX 24\nfpsFuntSizeY 4\nFpsPrintY 1\n");
  CFpsPrint fps(&list);
  fps.shownRate = 123;
  DirtyRectList.Clear();
  fps.Print();
  // Digit d is taken from x = d x 24 of the font (its 16-wide cells here),
  // and each is overdrawn by the next one 16 pixels on.
  EXPECT_EQ(screen.At(0, 1), CellColour(1, 1));       // 1 from x 24
  EXPECT_EQ(screen.At(16 + 1, 1), CellColour(3, 1));  // 2 from x 49
  EXPECT_EQ(screen.At(32, 1), CellColour(4, 1));      // 3 from x 72
  ASSERT_EQ(DirtyRectList.count, 1);
  EXPECT_EQ(DirtyRectList.rects[0].w, 64);  // 72 clipped to the screen
}

}  // namespace
}  // namespace tsumugi
