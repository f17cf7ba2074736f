#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CNameList.h"
#include "ui/CMouseState.h"
#include "ui/CNumberPrint.h"
#include "ui/CPagePrint.h"
#include "ui/CSliderPart.h"
#include "unit/ui/SpriteFixture.h"

namespace tsumugi {
namespace {

using testing::CellColour;
using testing::kBackground;

// Digit cells of 4 x 4 on a 64 x 8 screen; the digits read back from it.
class NumberDisplays : public testing::CSpriteFixture {
 protected:
  NumberDisplays() : testing::CSpriteFixture(64, 8) {}

  // The digit in each 4-pixel place from x 0, '.' for an untouched place.
  std::string Places(int32_t count) const {
    std::string s;
    for (int32_t i = 0; i < count; ++i) {
      const uint32_t v = screen.At(i * 4 + 1, 1);
      char c = '.';
      for (int32_t d = 0; d < 12; ++d)
        if (v == CellColour(d, 0)) c = d < 10 ? static_cast<char>('0' + d) : '/';
      s += c;
    }
    return s;
  }
};

TEST_F(NumberDisplays, DigitsFillTheirPlacesByAlignmentAndZeroFlag) {
  auto strip = MakeSheet(4, 4, 12, 1);
  struct SCase {
    int32_t value, places, zero, left;
    const char* shown;  // the first 5 places
  } cases[] = {
      {0, 3, 0, 0, "..0.."},   {105, 3, 0, 0, "105.."}, {5, 3, 1, 0, "005.."},  {7, 3, 0, 0, "..7.."},
      {1234, 3, 0, 0, "234.."}, {42, 3, 0, 1, "42..."}, {0, 3, 0, 1, "0...."},  {7, 3, 1, 1, "007.."},
      {-1, 3, 1, 0, "....."},   {105, 3, 0, 1, "105.."}, {9, 1, 0, 0, "9...."}, {123456, 5, 0, 0, "23456"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.places) + (c.left ? " left" : " right") +
                 (c.zero ? " zero" : ""));
    screen.Fill(kBackground);
    CNumberPrint printer;
    printer.Set(strip.get(), 4, 4, c.places, CNumberPrint::kStepIsWidth, c.zero, c.left);
    EXPECT_EQ(printer.stepX, 4);
    printer.Print(0, 0, c.value);
    EXPECT_EQ(Places(5), c.shown);
    EXPECT_EQ(DirtyRectList.count, 0);  // the caller covers the area
  }
  // Left aligned with more digits than places: the first place takes the
  // strip's cell of the whole quotient (113 in 2 places: cell 11, then 3).
  screen.Fill(kBackground);
  CNumberPrint printer;
  printer.Set(strip.get(), 4, 4, 2, CNumberPrint::kStepIsWidth, 0, 1);
  printer.Print(0, 0, 113);
  EXPECT_EQ(Places(3), "/3.");
}

TEST_F(NumberDisplays, LoadedPrinterReadsItsKeysAndDrawsNothingWithoutAPicture) {
  WriteSheet("digits", 4, 4, 10, 1);
  folder.Write("init/screen.xtx", "filenamenum digits\nnumFontSizeX 4\nnumFontSizeY 4\nnumNextX 8\nnumKeta 3\n"
                                  "numUpZeroFlag 1\n");
  CNameList list;
  ASSERT_EQ(list.LoadSetupFile("screen"), 1);
  auto* printer = new CNumberPrint();
  ASSERT_EQ(printer->Load(&list, "num"), 1);
  printer->Print(0, 0, 42);
  EXPECT_EQ(Places(6), "0.4.2.");
  printer->Delete();

  screen.Fill(kBackground);
  CNumberPrint none;
  EXPECT_EQ(none.Load(&list, "other"), 0);  // no "filenameother"
  none.Print(0, 0, 42);
  EXPECT_TRUE(ScreenIsBackground());
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
}

TEST_F(NumberDisplays, PageDisplayPlacesPageSlashAndCount) {
  WriteSheet("ta_font_sl3", 4, 4, 12, 1);
  folder.Write("init/off.xtx", "pageMaxPrintFlag 1\n");
  folder.Write("init/on.xtx", "pagePrintFlag 1\npageFontSizeX 4\npageFontSizeY 4\npageMaxPrintFlag 1\n"
                              "slashPrintFlag 1\npageUpZeroPrintFlag 1\nmaxPageUpZeroPrintFlag 0\n");
  CNameList off, on;
  ASSERT_EQ(off.LoadSetupFile("off"), 1);
  ASSERT_EQ(on.LoadSetupFile("on"), 1);

  CPagePrint hidden;
  hidden.Load(&off, nullptr);
  EXPECT_EQ(hidden.strip, nullptr);  // nothing loaded
  hidden.Print(1, 2);
  EXPECT_TRUE(ScreenIsBackground());

  // Two places each: page at 0-1, slash in place 2, count at 3-4.
  CPicture back(64, 8, 0, 0);
  for (int32_t i = 0; i < 64 * 8; ++i) back.WritePixels32()[i] = kBackground;
  screen.Fill(0x00FFFFFFu);
  CPagePrint page;
  page.Load(&on, &back);
  EXPECT_EQ(page.slashX, 8);
  EXPECT_EQ(page.countX, 12);
  page.Print(3, 7);
  EXPECT_EQ(Places(6), "03/.7.");
  EXPECT_EQ(screen.At(12 + 1, 1), kBackground);  // the count's empty place was put back

  int32_t v = 5;
  EXPECT_EQ(page.GetInt(&v, "pageKeta"), 0);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(page.GetInt(&v, "pagePrintFlag"), 1);
  EXPECT_EQ(v, 1);
  page.Release();
  EXPECT_EQ(page.strip, nullptr);
}

// Width 100, maximum 10, at (10, 20), 8 high; a knob 6 high 2 above the bar.
class Slider : public ::testing::Test {
 protected:
  void SetUp() override {
    slider.printX = 10;
    slider.printY = 20;
    slider.width = 100;
    slider.height = 8;
    slider.maximum = 10;
  }
  int32_t Frame(int32_t x, int32_t y, bool clicked, bool held) {
    mouse.x = x;
    mouse.y = y;
    mouse.leftClicked = clicked ? 1 : 0;
    mouse.leftDown = held ? 1 : 0;
    return slider.Calcu(&mouse);
  }
  CSliderPart slider;
  CMouseState mouse;
};

TEST_F(Slider, ClickPicksByRoundingOrBuckets) {
  struct SCase {
    int32_t dx, bucket, expected;
  } cases[] = {{54, 0, 5}, {54, 1, 5}, {100, 0, 10}, {100, 1, 10}, {101, 0, -1}, {-1, 0, -1},
               {0, 0, 0},  {4, 0, 0},  {5, 0, 1},    {9, 1, 0},    {10, 1, 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + (c.bucket ? " buckets" : " rounding"));
    slider.bucketFlag = c.bucket;
    slider.dragging = 0;
    EXPECT_EQ(Frame(10 + c.dx, 24, true, true), c.expected);
  }
  // The band: the bar's rows, both ends counted; the knob widens it.
  slider.dragging = 0;
  EXPECT_EQ(Frame(60, 28, true, false), 5);
  slider.dragging = 0;
  EXPECT_EQ(Frame(60, 29, true, false), -1);
  EXPECT_EQ(Frame(60, 18, true, false), -1);
  slider.knobFlag = 1;
  slider.knobDeltaY = -2;
  slider.knobHeight = 6;
  EXPECT_EQ(Frame(60, 18, true, false), 5);
  // Without a click nothing happens.
  slider.dragging = 0;
  EXPECT_EQ(Frame(60, 24, false, true), -1);
  EXPECT_EQ(slider.Calcu(nullptr), -1);
}

TEST_F(Slider, DragKeepsTheSliderUntilReleaseWhereverThePointerGoes) {
  EXPECT_EQ(Frame(60, 24, true, true), 5);
  EXPECT_EQ(Frame(-500, 300, false, true), 0);  // far left and off the bar
  EXPECT_EQ(Frame(-400, 0, false, true), 0);
  EXPECT_EQ(slider.previousValue, 0);
  EXPECT_EQ(Frame(900, 0, false, false), 10);  // the release frame still counts
  EXPECT_EQ(slider.dragging, 0);
  EXPECT_EQ(Frame(900, 0, false, false), -1);
  EXPECT_EQ(slider.value, 10);
}

class SliderDrawing : public testing::CSpriteFixture {
 protected:
  SliderDrawing() : testing::CSpriteFixture(40, 8) {}
};

TEST_F(SliderDrawing, BarFillsToTheValueAndTheKnobMovesWithoutCopies) {
  auto bar = MakeSheet(20, 2, 1, 1);
  auto knob = MakeSheet(2, 4, 1, 1);
  CPicture back(40, 8, 0, 0);
  for (int32_t i = 0; i < 40 * 8; ++i) back.WritePixels32()[i] = kBackground;
  CSliderPart s;
  s.barPicture = bar.get();
  s.knobPicture = knob.get();
  s.backPicture = &back;
  s.printX = 10;
  s.printY = 2;
  s.width = 20;
  s.height = 2;
  s.maximum = 4;
  s.knobFlag = 1;
  s.knobDeltaY = -1;
  s.knobWidth = 2;
  s.knobHeight = 4;
  s.previousValue = -1;
  s.value = 1;  // 5 pixels filled, the knob at x 15
  s.Print(0);
  EXPECT_TRUE(BoxIs(10, 2, 5, 2, CellColour(0, 0)));
  EXPECT_EQ(screen.At(15, 1), CellColour(0, 0));  // knob
  EXPECT_EQ(screen.At(17, 3), kBackground);
  EXPECT_GE(DirtyRectList.count, 2);

  s.previousValue = 1;
  s.value = 3;  // 15 pixels, knob at 25
  s.Print(0);
  EXPECT_EQ(screen.At(15, 1), kBackground);  // the old knob's top row is gone
  EXPECT_EQ(screen.At(24, 3), CellColour(0, 0));
  EXPECT_EQ(screen.At(25, 1), CellColour(0, 0));
  EXPECT_EQ(screen.At(27, 3), kBackground);

  // Dimmed: half strength over the background.
  s.knobFlag = 0;
  s.Print(1);
  EXPECT_NE(screen.At(11, 2), CellColour(0, 0));
  EXPECT_NE(screen.At(11, 2), kBackground);
}

}  // namespace
}  // namespace tsumugi
