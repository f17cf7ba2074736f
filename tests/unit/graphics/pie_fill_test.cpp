// The sector and triangle span builder: golden span tables drawn as rows of
// the box ('#' a column inside a span; a digit names the triangle of a radar
// polygon), the rebuild rule, and the painting into the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/CPicture.h"
#include "graphics/fills/CPieFill.h"
#include "support/TestScreen.h"

namespace tsumugi {
namespace {

using testing::CTestScreen;
using Rows = std::vector<std::string>;

// The box's rows with mark at every column of a span; a column covered twice shows 'X'.
void Draw(const CPieFill& f, char mark, Rows* rows) {
  for (int32_t r = 0; r < f.Rows(); ++r)
    for (int k = 0; k < 2; ++k) {
      const CPieFill::SSpan s = f.Span(r, k);
      for (int32_t c = s.start; c < s.start + s.length; ++c) {
        char& cell = (*rows)[static_cast<size_t>(r)][static_cast<size_t>(c)];
        cell = cell == '.' ? mark : 'X';
      }
    }
}
Rows Blank(int32_t w, int32_t h) { return Rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.')); }
Rows Sector(int32_t size, int64_t start, int64_t end, int64_t whole) {
  CPieFill f(size, size);
  f.MakeSector(end, start, whole);
  Rows rows = Blank(size, size);
  Draw(f, '#', &rows);
  return rows;
}
// Every triangle of a radar of these values out of 100.
Rows Radar(int32_t size, const std::vector<int32_t>& values) {
  Rows rows = Blank(size, size);
  const int32_t n = static_cast<int32_t>(values.size());
  for (int32_t i = 0; i < n; ++i) {
    CPieFill f(size, size);
    f.MakeTriangle(n, i, values[i], values[(i + 1) % n], 100);
    Draw(f, static_cast<char>('0' + i), &rows);
  }
  return rows;
}

TEST(PieFill, SectorsOfTheTwentyOneBox) {
  // The whole circle: rows 2 to 18, two spans meeting at the centre column;
  // row 10 runs from column 1 to 18.
  EXPECT_EQ(Sector(21, 0, 100, 100), (Rows{
                                          ".....................",
                                          ".....................",
                                          "......########.......",
                                          ".....##########......",
                                          "....############.....",
                                          "...##############....",
                                          "..################...",
                                          "..################...",
                                          "..################...",
                                          "..################...",
                                          ".##################..",
                                          "..################...",
                                          "..################...",
                                          "..################...",
                                          "..################...",
                                          "...##############....",
                                          "....############.....",
                                          ".....##########......",
                                          "......########.......",
                                          ".....................",
                                          ".....................",
                                      }));
  // Twelve o'clock to 36 degrees: the arc on row 2, then the edge from (15, 3) to the centre.
  EXPECT_EQ(Sector(21, 0, 10, 100), (Rows{
                                        ".....................",
                                        ".....................",
                                        "..........####.......",
                                        "..........#####......",
                                        "..........#####......",
                                        "..........####.......",
                                        "..........###........",
                                        "..........###........",
                                        "..........##.........",
                                        "..........#..........",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                        ".....................",
                                    }));
  // 288 to 342 degrees: left of the centre, the circle's own arc rows.
  const Rows late = Sector(21, 80, 95, 100);
  EXPECT_EQ(Rows(late.begin() + 1, late.begin() + 11), (Rows{
                                                           ".....................",
                                                           "......##.............",
                                                           ".....###.............",
                                                           "....####.............",
                                                           "...#####.............",
                                                           "..#######............",
                                                           "..#######............",
                                                           "..#######............",
                                                           "......###............",
                                                           ".....................",
                                                       }));
  for (size_t r = 11; r < late.size(); ++r) EXPECT_EQ(late[r], std::string(21, '.')) << r;
}

TEST(PieFill, SectorOfOddRadiusAcrossQuarters) {
  // 80 to 280 degrees of a 17 x 17 box (radius 7): the lower half, both quarters.
  EXPECT_EQ(Sector(17, 2, 7, 9), (Rows{
                                     ".................",
                                     ".................",
                                     ".................",
                                     ".................",
                                     ".................",
                                     ".................",
                                     ".................",
                                     ".................",
                                     ".##############..",
                                     "..############...",
                                     "..############...",
                                     "..############...",
                                     "...##########....",
                                     "....########.....",
                                     ".....######......",
                                     ".................",
                                     ".................",
                                 }));
  CPieFill f(17, 17);
  f.MakeSector(7, 2, 9);
  EXPECT_EQ(f.Span(8, 0).start, 8);
  EXPECT_EQ(f.Span(8, 0).length, 7);
  EXPECT_EQ(f.Span(8, 1).start, 1);
  EXPECT_EQ(f.Span(8, 1).length, 7);
}

TEST(PieFill, EmptySectors) {
  EXPECT_EQ(Sector(21, 30, 30, 100), Blank(21, 21));  // start = end
  EXPECT_EQ(Sector(21, 0, 50, 0), Blank(21, 21));     // a whole of 0
  EXPECT_EQ(Sector(21, 0, 50, -5), Blank(21, 21));
  EXPECT_EQ(Sector(21, 120, 150, 100), Blank(21, 21));  // past the whole
  // The end is held to the whole.
  EXPECT_EQ(Sector(21, 0, 500, 100), Sector(21, 0, 100, 100));
  CPieFill tiny(1, 1);
  tiny.MakeSector(50, 0, 100);
  EXPECT_FALSE(tiny.HasSpans());
  CPieFill negative(-21, 21);
  negative.MakeSector(50, 0, 100);
  EXPECT_FALSE(negative.HasSpans());
}

TEST(PieFill, RadarPolygons) {
  // Five values at the maximum: a regular pentagon, one corner straight up,
  // its triangles side by side without overlap.
  EXPECT_EQ(Radar(21, {100, 100, 100, 100, 100}), (Rows{
                                                      ".....................",
                                                      ".....................",
                                                      ".........40..........",
                                                      ".......444000........",
                                                      "......44440000.......",
                                                      "....444444000000.....",
                                                      "...44444440000000....",
                                                      ".444444444000000000..",
                                                      ".333444444000000111..",
                                                      ".333333444000111111..",
                                                      ".333333333111111111..",
                                                      "..3333333311111111...",
                                                      "..3333333221111111...",
                                                      "..3333332222111111...",
                                                      "..3333322222211111...",
                                                      "...33332222221111....",
                                                      "...33322222222111....",
                                                      "...33222222222211....",
                                                      ".....................",
                                                      ".....................",
                                                      ".....................",
                                                  }));
  // Six uneven values on an odd box.
  EXPECT_EQ(Radar(17, {30, 90, 55, 100, 10, 70}), (Rows{
                                                     ".................",
                                                     ".................",
                                                     ".................",
                                                     ".................",
                                                     ".................",
                                                     ".................",
                                                     "....5555000011...",
                                                     ".....455001111...",
                                                     ".......311111....",
                                                     ".......322111....",
                                                     ".......32222.....",
                                                     ".......32222.....",
                                                     ".......3222......",
                                                     ".......322.......",
                                                     ".......322.......",
                                                     ".......32........",
                                                     ".................",
                                                 }));
  // Fewer than three axes, a maximum of 0 and values below 0 give nothing.
  EXPECT_EQ(Radar(21, {100, 100}), Blank(21, 21));
  CPieFill f(21, 21);
  f.MakeTriangle(4, 0, 50, 50, 0);
  EXPECT_FALSE(f.HasSpans());
  f.MakeTriangle(4, 0, -50, -70, 100);
  EXPECT_FALSE(f.HasSpans());
  // A value past the maximum stands on the circle.
  CPieFill over(21, 21), full(21, 21);
  over.MakeTriangle(5, 1, 900, 5000, 100);
  full.MakeTriangle(5, 1, 100, 100, 100);
  for (int32_t r = 0; r < 21; ++r) EXPECT_EQ(over.Span(r, 0).length, full.Span(r, 0).length) << r;
}

TEST(PieFill, RebuildsOnlyWhenItsInputsChange) {
  CPieFill f(21, 21);
  f.MakeSector(10, 0, 100);
  ASSERT_EQ(f.Kind(), CPieFill::kSector);
  // Fewer than three axes change nothing at all; the same inputs leave the spans alone.
  f.MakeTriangle(2, 0, 1, 1, 1);
  ASSERT_EQ(f.Kind(), CPieFill::kSector);
  const int32_t row2 = f.Span(2, 0).length;
  f.MakeSector(10, 0, 100);
  EXPECT_EQ(f.Span(2, 0).length, row2);
  // Changing only the start rebuilds.
  f.MakeSector(10, 5, 100);
  EXPECT_GT(f.Span(2, 0).start, 10);
  EXPECT_EQ(f.Span(9, 0).length, 0);
  // A triangle after a sector rebuilds, and back.
  f.MakeTriangle(5, 0, 100, 100, 100);
  EXPECT_EQ(f.Kind(), CPieFill::kTriangle);
  EXPECT_EQ(f.Span(2, 0).start, 10);
  f.MakeSector(10, 0, 100);
  EXPECT_EQ(f.Span(2, 0).length, row2);
}

TEST(PieFill, PaintsInAColourClippedToTheScreen) {
  CTestScreen screen(30, 20, 0x00102030);
  CPieFill f(21, 21);
  f.MakeSector(100, 0, 100);
  // Partly left of and above the screen: the visible part in place.
  f.PrintColor(255, 0, 0, 255, -5, -3);
  EXPECT_EQ(screen.At(0, 7), 0xFF0000u);   // box row 10 from column 1, at screen x -4 .. 13
  EXPECT_EQ(screen.At(13, 7), 0xFF0000u);
  EXPECT_EQ(screen.At(14, 7), 0x102030u);
  EXPECT_EQ(screen.At(0, 0), 0xFF0000u);   // box row 3: columns 5 .. 14, screen x 0 .. 9
  EXPECT_EQ(screen.At(9, 0), 0xFF0000u);
  EXPECT_EQ(screen.At(10, 0), 0x102030u);
  // Past the right edge: cut there, nothing into the next row.
  screen.Fill(0);
  f.PrintColor(0, 255, 0, 255, 20, 0);
  EXPECT_EQ(screen.At(29, 10), 0x00FF00u);
  EXPECT_EQ(screen.At(0, 11), 0u);
  EXPECT_TRUE(screen.SpareRowsUntouched());
  // Below the screen: the rows past the bottom are not painted.
  f.PrintColor(0, 0, 255, 255, 0, 15);
  EXPECT_TRUE(screen.SpareRowsUntouched());
  // Alpha blends each channel on its own: screen (255 - a) / 256 + colour a / 256.
  screen.Fill(0x00C86400);
  f.PrintColor(0, 100, 255, 128, 0, 0);
  const uint32_t r = 200 * 127 / 256, g = 100 * 127 / 256 + 100 * 128 / 256, b = 255 * 128 / 256;
  EXPECT_EQ(screen.At(10, 10), r << 16 | g << 8 | b);
  // Wholly off the screen: nothing.
  screen.Fill(0);
  f.PrintColor(255, 255, 255, 255, 30, 0);
  f.PrintColor(255, 255, 255, 255, -21, 0);
  f.PrintColor(255, 255, 255, 255, 0, -21);
  for (uint32_t p : screen.Visible()) EXPECT_EQ(p, 0u);
}

TEST(PieFill, PaintsFromAPictureThroughItsMask) {
  CTestScreen screen(40, 30, 0);
  CPieFill f(21, 21);
  f.MakeSector(100, 0, 100);
  // A 12 x 12 picture, smaller than the box: columns and rows past it are left out.
  CPicture small(12, 12, 1, 0);
  for (int32_t i = 0; i < 144; ++i) {
    small.WritePixels32()[i] = 0x00FFFFFF;
    small.mask[i] = 255;
  }
  small.mask[10 * 12 + 5] = 0;
  f.PrintPicture(&small, 2, 3);
  EXPECT_EQ(screen.At(2 + 11, 3 + 10), 0xFEFEFEu);  // 255 * 255 / 256 per channel
  EXPECT_EQ(screen.At(2 + 12, 3 + 10), 0u);         // past the picture's width
  EXPECT_EQ(screen.At(2 + 10, 3 + 12), 0u);         // past its height
  EXPECT_EQ(screen.At(2 + 5, 3 + 10), 0u);          // mask 0
  EXPECT_EQ(screen.At(2 + 1, 3 + 10), 0xFEFEFEu);
  // Without a mask nothing is painted.
  screen.Fill(0);
  CPicture plain(21, 21, 0, 0);
  for (int32_t i = 0; i < 21 * 21; ++i) plain.WritePixels32()[i] = 0x00FFFFFF;
  f.PrintPicture(&plain, 0, 0);
  f.PrintPicture(nullptr, 0, 0);
  for (uint32_t p : screen.Visible()) EXPECT_EQ(p, 0u);
}

}  // namespace
}  // namespace tsumugi
