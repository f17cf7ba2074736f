// The game date display: which cells of its two fonts land where for the
// default layout and the running layout with a year, the separators and marks,
// numbers that draw nothing, and the weekday of a date.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "data/CNameList.h"
#include "graphics/CAllPicture.h"
#include "graphics/PicturePacks.h"
#include "lib/DwqWriter.h"
#include "modes/gamesystem/CGameDatePrint.h"
#include "support/TempGameFolder.h"
#include "support/TestScreen.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using testing::CTestScreen;

constexpr int32_t kCell = 16;
constexpr uint32_t kBlank = 0x000000;

// Cell k of a strip is drawn in a colour of its own.
uint32_t CellColour(uint32_t base, int32_t k) { return base + static_cast<uint32_t>(k + 1) * 0x10; }

void WriteStrip(CTempGameFolder& folder, const std::string& name, uint32_t base) {
  tools::SDwqPicture p;
  p.width = kCell * 13;
  p.height = kCell;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) p.pixels.push_back(CellColour(base, x / kCell));
  p.mask.assign(p.pixels.size(), 255);
  folder.Write("dwq/sys/" + name + ".dwq", tools::BuildDwq(p));
}

class GameDatePrint : public ::testing::Test {
 protected:
  static constexpr uint32_t kDate = 0x200000, kWeek = 0x400000;
  void SetUp() override {
    OpenPicturePacks();
    WriteStrip(folder, "ta_font", kDate);
    WriteStrip(folder, "wk", kWeek);
  }
  // The display over a list of keys; drawn at (ox, oy).
  void Draw(const std::string& keys, int32_t year, int32_t month, int32_t day, int32_t ox = 8, int32_t oy = 4) {
    folder.Write("init/date.xtx", keys);
    list = std::make_unique<CNameList>();
    list->LoadSetupFile("date");
    date.Init(list.get());
    screen.Fill(kBlank);
    date.Print(year, month, day, ox, oy);
  }
  // The cell shown at cell position (x, y) of the screen's cell grid from the
  // origin, or -1 for none; base tells the font.
  int32_t CellAt(int32_t x, uint32_t base, int32_t ox = 8, int32_t oy = 4) {
    const uint32_t c = screen.At(ox + x + 2, oy + 2);
    for (int32_t k = 0; k < 13; ++k)
      if (c == CellColour(base, k)) return k;
    return -1;
  }

  void TearDown() override { ReleasePicturePacks(); }

  CTempGameFolder folder;
  CAllPicture blitters;
  CTestScreen screen{400, 40};
  std::unique_ptr<CNameList> list;
  CGameDatePrint date;
};

TEST_F(GameDatePrint, TheDefaultsShowMonthDayAndWeekday) {
  Draw("", 2000, 1, 5);
  EXPECT_EQ(date.yearPrint, nullptr);
  // Month 01 with its slash (cell 11), the day three steps on, the weekday
  // (Wednesday) two after the day, then marks 10 and 11.
  const int32_t expect[] = {0, 1, 11, 0, 5, 3, 10, 11};
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(CellAt(i * kCell, kDate), expect[i]) << "cell " << i;
  }
  EXPECT_EQ(screen.At(8 + 8 * kCell + 2, 6), kBlank);
  EXPECT_EQ(screen.At(4, 6), kBlank);
  // What it covers: from the month to the weekday's second mark.
  int32_t left = 0, top = 0, w = 0, h = 0;
  date.Area(8, 4, &left, &top, &w, &h);
  EXPECT_EQ(left, 8);
  EXPECT_EQ(top, 4);
  EXPECT_EQ(w, 8 * kCell);
  EXPECT_EQ(h, kCell);
}

TEST_F(GameDatePrint, AYearMovesTheRunningLayoutAndTheWeekdayFontIsItsOwn) {
  Draw("gameYearPrintFlag 1\r\nfilenameGameWeekFont wk\r\ngameWeekBiPrintFlag 0\r\n", 2024, 2, 29);
  const int32_t cells[] = {2, 0, 2, 4, 11, 0, 2, 11, 2, 9};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(CellAt(i * kCell, kDate), cells[i]) << "cell " << i;
  EXPECT_EQ(CellAt(10 * kCell, kWeek), 4) << "Thursday";
  EXPECT_EQ(CellAt(11 * kCell, kWeek), 10);
  EXPECT_EQ(CellAt(12 * kCell, kWeek), -1) << "the second mark is off";
  // Without the common slash switch no separators, but the same steps.
  Draw("gameYearPrintFlag 1\r\ngameDateSlashPrintFlag 0\r\ngameWeekPrintFlag 0\r\ngameTimePrintX 4\r\n", 2024, 2, 29);
  EXPECT_EQ(CellAt(4 + 4 * kCell, kDate), -1);
  EXPECT_EQ(CellAt(4 + 5 * kCell, kDate), 0);
  EXPECT_EQ(CellAt(4 + 7 * kCell, kDate), -1);
  EXPECT_EQ(CellAt(4 + 8 * kCell, kDate), 2);
  EXPECT_EQ(date.weekPrint, nullptr);
  EXPECT_EQ(date.weekFont, nullptr);
}

TEST_F(GameDatePrint, NumbersThatDrawNothingKeepTheirSeparators) {
  Draw("gameMonthUpZeroPrintFlag 0\r\ngameDaySlashPrintFlag 3\r\ngameDatePrintX 50\r\n", 2000, -3, 7);
  EXPECT_EQ(date.datePrintX, 50) << "the owner's origin, not added by the display";
  EXPECT_EQ(CellAt(0, kDate), -1);
  EXPECT_EQ(CellAt(kCell, kDate), -1) << "a negative month draws no digit";
  EXPECT_EQ(CellAt(2 * kCell, kDate), 11);
  EXPECT_EQ(CellAt(3 * kCell, kDate), 0);
  EXPECT_EQ(CellAt(4 * kCell, kDate), 7);
  EXPECT_EQ(CellAt(5 * kCell, kDate), 12) << "the day's separator, cell 9 + 3";
  EXPECT_EQ(CellAt(6 * kCell, kDate), 1) << "the weekday starts three steps after the day";
  Draw("gameMonthUpZeroPrintFlag 0\r\n", 2000, 4, 1);
  EXPECT_EQ(CellAt(0, kDate), -1) << "no leading zero";
  EXPECT_EQ(CellAt(kCell, kDate), 4);
  date.Release();
  date.Release();
  EXPECT_EQ(date.dateFont, nullptr);
  date.Print(2000, 1, 1, 0, 0);
}

TEST(DayOfWeek, GregorianWeekdays) {
  struct Case {
    int32_t y, m, d, week;
  } cases[] = {{2000, 1, 1, 6}, {2024, 2, 29, 4}, {2023, 2, 29, 3}, {1999, 12, 31, 5}, {2025, 7, 14, 1}};
  for (const Case& c : cases) EXPECT_EQ(DayOfWeek(c.y, c.m, c.d), c.week) << c.y << "-" << c.m << "-" << c.d;
  for (int32_t v : {INT_MIN, -1, INT_MAX}) {
    const int32_t w = DayOfWeek(v, v, v);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 6);
  }
}

}  // namespace
}  // namespace tsumugi
