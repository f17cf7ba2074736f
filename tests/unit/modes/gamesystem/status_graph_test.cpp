// The status screen's graphs: keys that repeat the graph before them, the bar
// arithmetic (64-bit, nothing for a maximum of 0 or below), opaque and
// translucent boxes, the pie's sectors, the line's points and the radar, and
// the rectangle each kind says it draws in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/CNameList.h"
#include "graphics/CAllGeo.h"
#include "modes/gamesystem/CStatusGraph.h"
#include "support/TempGameFolder.h"
#include "support/TestScreen.h"

namespace tsumugi {
namespace {

using testing::CTestScreen;

constexpr uint32_t kBack = 0x000000;

class StatusGraph : public ::testing::Test {
 protected:
  StatusGraph() : screen(200, 150, kBack), spans(static_cast<size_t>(150) * 32), geo(spans.data()) {}
  void Load(const std::string& keys) {
    folder.Write("init/PrintStatus.xtx", keys);
    list = std::make_unique<CNameList>();
    ASSERT_EQ(list->LoadSetupFile("PrintStatus"), 1);
    graph.Load(list.get(), "set1");
    graph.originX = graph.originY = 0;
  }
  // Pixels of the colour in the rectangle (right and bottom exclusive).
  int Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) const {
    int n = 0;
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) n += screen.At(x, y) == colour;
    return n;
  }

  testing::CTempGameFolder folder;
  CTestScreen screen;
  std::vector<uint8_t> spans;
  CAllGeo geo;
  std::unique_ptr<CNameList> list;
  CStatusGraph graph;
};

TEST_F(StatusGraph, KeysRepeatTheGraphBeforeThem) {
  Load("set1GraphNumber 3\r\nset1_1SizeX 30\r\nset1_1SizeY 12\r\nset1_1ColorR 10\r\nset1_1Max 60\r\n"
       "set1NextX 20\r\nset1_3PrintX 100\r\nset1_1VarName hp\r\nset1_3ColorG 7\r\n");
  ASSERT_EQ(graph.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const CStatusGraph::SGraph& g = graph.graphs[static_cast<size_t>(i)];
    EXPECT_EQ(g.sizeX, 30) << i;
    EXPECT_EQ(g.sizeY, 12) << i;
    EXPECT_EQ(g.colour[0], 10) << i;
    EXPECT_EQ(g.maximum, 60) << i;
    EXPECT_EQ(g.y, 0) << i;
  }
  EXPECT_EQ(graph.graphs[0].x, 0);
  EXPECT_EQ(graph.graphs[1].x, 20);
  EXPECT_EQ(graph.graphs[2].x, 100);
  EXPECT_EQ(graph.graphs[2].colour[1], 7);
  EXPECT_EQ(graph.graphs[1].colour[1], 255);
  EXPECT_STREQ(graph.graphs[0].varName, "hp");
  // A graph without a name carries one that no variable has.
  EXPECT_STRNE(graph.graphs[1].varName, "hp");
  EXPECT_GT(std::string(graph.graphs[1].varName).size(), 0u);
  EXPECT_EQ(graph.type, CStatusGraph::kHorizontalBars);
  EXPECT_EQ(graph.lineSize, 3);
}

TEST_F(StatusGraph, BarArithmetic) {
  struct SCase {
    int64_t value, size, percent, maximum, length;
  } cases[] = {
      {50, 64, 50, 100, 16},            // half of half of 64
      {100, 64, 100, 100, 64},
      {30, 50, 100, 60, 25},
      {1, 64, 100, 0, 0},               // no maximum: no bar
      {10, 64, 100, -5, 0},
      {-10, 64, 100, 100, -6},          // negative: drawn as nothing by the caller
      {2000000000, 2000000000, 100, 1, 4000000000000000000LL},  // no 32-bit overflow
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(CStatusGraph::BarLength(c.value, c.size, c.percent, c.maximum), c.length) << c.value << " " << c.maximum;
  }
  EXPECT_EQ(CStatusGraph::LineRise(50, 40, 100), 20);
  EXPECT_EQ(CStatusGraph::LineRise(3, 40, 0), 120);  // a maximum below 1 counts as 1
}

TEST_F(StatusGraph, HorizontalAndVerticalBarsInOpaqueAndTranslucentBoxes) {
  Load("set1GraphNumber 2\r\nset1_1SizeX 64\r\nset1_1SizeY 10\r\nset1_1ColorR 255\r\nset1_1ColorG 0\r\n"
       "set1_1ColorB 0\r\nset1_2PrintY 20\r\nset1_2ColorA 128\r\nset1_2ColorR 0\r\nset1_2ColorB 200\r\n");
  graph.graphs[0].value = 50;
  graph.graphs[1].value = 100;
  graph.originX = 5;
  graph.originY = 7;
  graph.Print(50);
  EXPECT_EQ(Count(0, 0, 200, 150, 0xFF0000), 16 * 10);
  EXPECT_EQ(screen.At(5, 7), 0xFF0000u);
  EXPECT_EQ(screen.At(20, 16), 0xFF0000u);
  EXPECT_EQ(screen.At(21, 16), kBack);
  // Alpha 128: 50 percent (12800 / 255) over black.
  const uint32_t half = screen.At(5, 27);
  EXPECT_NE(half, kBack);
  EXPECT_EQ(Count(0, 0, 200, 150, half), 32 * 10);
  EXPECT_LT(half & 0xFF, 200u);
  // Alpha 255, 256 and 257 fill opaque boxes.
  for (int32_t alpha : {255, 256, 257}) {
    screen.Fill(kBack);
    const int32_t colour[4] = {1, 2, 3, alpha};
    CStatusGraph::FillBox(0, 0, 4, 4, colour);
    EXPECT_EQ(screen.At(3, 3), 0x010203u) << alpha;
  }
  // Vertical: value 100 of 100, height 64: rows y - 63 to y.
  Load("set1GraphType 2\r\nset1_1SizeX 8\r\nset1_1SizeY 64\r\nset1_1ColorG 0\r\nset1_1PrintY 80\r\n");
  screen.Fill(kBack);
  graph.graphs[0].value = 100;
  graph.Print(100);
  EXPECT_EQ(Count(0, 0, 200, 150, 0xFF00FF), 8 * 64);
  EXPECT_EQ(screen.At(0, 80), 0xFF00FFu);
  EXPECT_EQ(screen.At(0, 17), 0xFF00FFu);
  EXPECT_EQ(screen.At(0, 16), kBack);
  EXPECT_EQ(screen.At(0, 81), kBack);
  // A maximum of 0, a negative value or maximum: no bar.
  for (auto [value, maximum] : {std::pair{50, 0}, std::pair{-50, 100}, std::pair{50, -100}}) {
    screen.Fill(kBack);
    graph.graphs[0].value = value;
    graph.graphs[0].maximum = maximum;
    graph.Print(100);
    EXPECT_EQ(Count(0, 0, 200, 150, kBack), 200 * 150) << value << " " << maximum;
  }
}

TEST_F(StatusGraph, PieSectorsClockwiseFromTwelveInGraphOrder) {
  // Values 1, 1, 2 out of their sum: a quarter, a quarter and a half.
  Load("set1GraphType 3\r\nset1GraphNumber 3\r\nset1PerFlag 1\r\nset1_1SizeX 41\r\nset1_1SizeY 41\r\n"
       "set1_1ColorR 255\r\nset1_1ColorG 0\r\nset1_1ColorB 0\r\nset1_2ColorR 0\r\nset1_2ColorG 255\r\n"
       "set1_3ColorG 0\r\nset1_3ColorB 255\r\n");
  graph.graphs[0].value = 1;
  graph.graphs[1].value = 1;
  graph.graphs[2].value = 2;
  graph.Print(100);
  EXPECT_EQ(screen.At(28, 12), 0xFF0000u);  // upper right
  EXPECT_EQ(screen.At(28, 28), 0x00FF00u);  // lower right
  EXPECT_EQ(screen.At(12, 28), 0x0000FFu);  // lower left
  EXPECT_EQ(screen.At(12, 12), 0x0000FFu);  // upper left
  // Without the sum the first graph's maximum is the whole.
  Load("set1GraphType 3\r\nset1_1SizeY 41\r\nset1_1Max 4\r\n");
  screen.Fill(kBack);
  graph.graphs[0].value = 1;
  graph.Print(0);  // the percent only scales bars
  EXPECT_EQ(screen.At(28, 12), 0xFFFFFFu);
  EXPECT_EQ(screen.At(28, 28), kBack);
}

TEST_F(StatusGraph, LinePointsRiseByTheHeightAtTheMaximum) {
  Load("set1GraphType 4\r\nset1GraphNumber 2\r\nset1_1SizeY 40\r\nset1_1PrintX 10\r\nset1_1PrintY 100\r\n"
       "set1_2PrintX 60\r\nset1LineSize 1\r\nset1_1ColorB 0\r\n");
  graph.graphs[0].value = 0;
  graph.graphs[1].value = 100;
  graph.Print(100);
  // From (10, 100) to (60, 60) in graph 1's colour, one pixel thick.
  EXPECT_EQ(screen.At(10, 100), 0xFFFF00u);
  EXPECT_EQ(Count(35, 79, 36, 82, 0xFFFF00), 1);  // halfway: y 80
  EXPECT_GE(Count(58, 59, 61, 63, 0xFFFF00), 2);  // the far end near (60, 60)
  EXPECT_EQ(Count(0, 0, 200, 150, 0xFFFF00), 51);
  EXPECT_EQ(screen.At(10, 101), kBack);
  // Three pixels thick: offsets -1, 0, +1 both ways.
  Load("set1GraphType 4\r\nset1GraphNumber 2\r\nset1_1SizeY 40\r\nset1_1PrintX 10\r\nset1_1PrintY 100\r\n"
       "set1_2PrintX 60\r\n");
  screen.Fill(kBack);
  graph.graphs[1].value = 100;
  graph.Print(100);
  EXPECT_EQ(screen.At(9, 101), 0xFFFFFFu);
  EXPECT_EQ(screen.At(11, 99), 0xFFFFFFu);
  EXPECT_EQ(screen.At(12, 102), kBack);
}

TEST_F(StatusGraph, RadarNeedsThreeAxes) {
  Load("set1GraphType 5\r\nset1GraphNumber 2\r\nset1_1SizeY 41\r\n");
  graph.graphs[0].value = graph.graphs[1].value = 100;
  graph.Print(100);
  EXPECT_EQ(Count(0, 0, 200, 150, kBack), 200 * 150);
  Load("set1GraphType 5\r\nset1GraphNumber 4\r\nset1_1SizeY 41\r\n");
  for (auto& g : graph.graphs) g.value = 100;
  graph.Print(100);
  EXPECT_EQ(screen.At(20, 20), 0xFFFFFFu);
  EXPECT_EQ(screen.At(20, 3), 0xFFFFFFu);   // the upper corner
  EXPECT_EQ(screen.At(3, 3), kBack);        // outside the square
}

// What a set says it draws in is the box around the pixels it draws: the
// screen kept there is all a frame needs to take the set away again.
TEST_F(StatusGraph, AreaIsTheBoxAroundWhatIsDrawn) {
  struct SCase {
    const char* name;
    const char* keys;
    std::vector<int32_t> values;
    int32_t originX, originY, percent;
  } cases[] = {
      {"bars", "set1GraphNumber 3\r\nset1_1SizeX 40\r\nset1_1SizeY 6\r\nset1NextY 9\r\n", {30, 100, 70}, 20, 30, 100},
      {"bars beyond the maximum, off the right", "set1GraphNumber 2\r\nset1_1SizeX 90\r\nset1_1SizeY 5\r\nset1NextY 7\r\n",
       {250, 40}, 60, 10, 100},
      {"bars growing", "set1GraphNumber 2\r\nset1_1SizeX 80\r\nset1_1SizeY 5\r\nset1NextY 7\r\n", {100, 60}, 0, 0, 30},
      {"vertical bars, off the top", "set1GraphType 2\r\nset1GraphNumber 3\r\nset1_1SizeX 6\r\nset1_1SizeY 50\r\n"
       "set1NextX 10\r\nset1_1PrintY 40\r\n", {100, 20, 55}, 30, 0, 100},
      {"pie, a quarter and a half", "set1GraphType 3\r\nset1GraphNumber 2\r\nset1_1SizeY 41\r\nset1_1Max 4\r\n", {1, 2}, 50, 60, 100},
      {"pie, off the left", "set1GraphType 3\r\nset1_1SizeY 61\r\nset1_1Max 8\r\n", {3}, -25, 20, 100},
      {"radar", "set1GraphType 5\r\nset1GraphNumber 5\r\nset1_1SizeY 51\r\n", {100, 40, 80, 10, 60}, 70, 40, 100},
      {"thin line", "set1GraphType 4\r\nset1GraphNumber 3\r\nset1_1SizeY 40\r\nset1LineSize 1\r\nset1_1PrintY 90\r\n"
       "set1NextX 30\r\n", {10, 90, 40}, 25, 10, 100},
      {"thick line, off the bottom", "set1GraphType 4\r\nset1GraphNumber 3\r\nset1_1SizeY 40\r\nset1LineSize 4\r\n"
       "set1_1PrintY 148\r\nset1NextX 30\r\n", {0, 70, 20}, 25, 0, 100},
  };
  for (const SCase& c : cases) {
    Load(c.keys);
    ASSERT_EQ(static_cast<size_t>(graph.Count()), c.values.size()) << c.name;
    for (size_t i = 0; i < c.values.size(); ++i) graph.graphs[i].value = c.values[i];
    graph.originX = c.originX;
    graph.originY = c.originY;
    screen.Fill(kBack);
    int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(graph.Area(c.percent, &x, &y, &w, &h)) << c.name;
    graph.Print(c.percent);
    int32_t left = 200, top = 150, right = 0, bottom = 0;
    for (int32_t py = 0; py < 150; ++py) {
      for (int32_t px = 0; px < 200; ++px) {
        if (screen.At(px, py) == kBack) continue;
        left = std::min(left, px);
        top = std::min(top, py);
        right = std::max(right, px + 1);
        bottom = std::max(bottom, py + 1);
      }
    }
    EXPECT_EQ(x, left) << c.name;
    EXPECT_EQ(y, top) << c.name;
    EXPECT_EQ(x + w, right) << c.name;
    EXPECT_EQ(y + h, bottom) << c.name;
  }
  // Nothing drawn, nothing said; nor for a set wholly off the screen.
  Load("set1GraphNumber 1\r\n");
  int32_t x = 0, y = 0, w = 0, h = 0;
  graph.graphs[0].value = 0;
  EXPECT_FALSE(graph.Area(100, &x, &y, &w, &h));
  graph.graphs[0].value = 100;
  graph.originX = 0x7FFFFFFF;
  EXPECT_FALSE(graph.Area(100, &x, &y, &w, &h));
}

}  // namespace
}  // namespace tsumugi
