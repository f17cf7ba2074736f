#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CNameList.h"
#include "graphics/CLayerSaveBuffer.h"
#include "ui/CAnimeControl.h"
#include "ui/CAnimeLayer.h"
#include "ui/CAnimePart.h"
#include "unit/ui/SpriteFixture.h"

namespace tsumugi {
namespace {

using testing::CellColour;
using testing::kBackground;

// The current frames of counters 0 .. count - 1.
std::vector<int32_t> Sequence(int32_t type, int32_t pattern, int32_t speed, int32_t count) {
  std::vector<int32_t> frames;
  for (int32_t c = 0; c < count; ++c) frames.push_back(AnimeFrameAt(type, pattern, speed, c).current);
  return frames;
}

TEST(AnimationArithmetic, SequencesOfTheEightTypes) {
  struct SCase {
    int32_t type, pattern, speed;
    std::vector<int32_t> frames;
  } cases[] = {
      {2, 3, 2, {0, 0, 1, 1, 2, 2, 2, 2, 2}},
      {4, 4, 2, {0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 0, 0, 0}},
      {1, 3, 1, {0, 1, 2, 0, 1}},  // counters past the total wrap
      {3, 3, 1, {0, 1, 2, 1, 0, 1}},
      {6, 2, 1, {0, 1, 1, 1}},
      {9, 2, 1, {0, 1, 0, 1}},   // an unknown type counts as 1
      {2, 1, 3, {0, 0, 0, 0}},   // one frame
      {2, 0, 0, {0, 0, 0}},      // pattern and speed below 1 count as 1
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " pattern " + std::to_string(c.pattern));
    EXPECT_EQ(Sequence(c.type, c.pattern, c.speed, static_cast<int32_t>(c.frames.size())), c.frames);
  }
  // The frame faded towards: one ahead, held at the end of a type that runs once.
  EXPECT_EQ(AnimeFrameAt(5, 3, 1, 2).next, 0);
  EXPECT_EQ(AnimeFrameAt(6, 3, 1, 2).next, 2);
  EXPECT_EQ(AnimeFrameAt(7, 3, 1, 2).next, 1);
  EXPECT_EQ(AnimeFrameAt(8, 3, 1, 3).next, 0);
  // Cross-fade shares over one frame of speed 4; none for types 1-4.
  std::vector<int32_t> blends;
  for (int32_t c = 0; c < 5; ++c) blends.push_back(AnimeFrameAt(5, 3, 4, c).percent);
  EXPECT_EQ(blends, (std::vector<int32_t>{100, 75, 50, 25, 100}));
  EXPECT_EQ(AnimeFrameAt(3, 3, 4, 1).percent, 100);
}

TEST(AnimationArithmetic, CalcReportsTheEndAndWrapsOrHolds) {
  CAnimeControl once;
  once.Set(3, 2, 2);
  for (int32_t c = 1; c < 6; ++c) EXPECT_EQ(once.Calc(1), 0) << c;
  EXPECT_EQ(once.Calc(1), 1);  // counter 6: the end
  EXPECT_EQ(once.currentFrame, 2);
  EXPECT_EQ(once.counter, 6);
  EXPECT_EQ(once.Calc(1), 1);  // and every later step
  EXPECT_EQ(once.counter, 6);
  EXPECT_EQ(once.currentFrame, 2);

  CAnimeControl loop;
  loop.Set(3, 2, 1);
  for (int32_t c = 1; c < 6; ++c) EXPECT_EQ(loop.Calc(1), 0);
  EXPECT_EQ(loop.Calc(1), 1);  // 5 -> 6 wraps to 0
  EXPECT_EQ(loop.counter, 0);
  EXPECT_EQ(loop.currentFrame, 0);

  CAnimeControl big;
  big.Set(3, 2, 1);
  EXPECT_EQ(big.TotalTicks(), 6);
  EXPECT_EQ(big.Calc(10), 1);
  EXPECT_EQ(big.counter, 4);
  EXPECT_EQ(big.currentFrame, 2);
  EXPECT_EQ(big.Calc(0), 0);
}

// Frames of 4 x 4; two per row of the sheet.
class AnimatedParts : public testing::CSpriteFixture {
 protected:
  AnimatedParts() : testing::CSpriteFixture(16, 8) {}
  void LoadList(const std::string& text) {
    folder.Write("init/screen.xtx", text);
    ASSERT_EQ(list.LoadSetupFile("screen"), 1);
  }
  CNameList list;
};

TEST_F(AnimatedParts, PartDrawsItsFramesRowByRowAndCrossFades) {
  WriteSheet("ta_mark", 4, 4, 2, 2);
  LoadList("markType 1\nmarkPattern 3\nmarkSpeed 1\nmarkSizeX 4\nmarkSizeY 4\nfilenamemark ta_mark\n"
           "fadeType 5\nfadePattern 2\nfadeSpeed 2\nfadeSizeX 4\nfadeSizeY 4\nfilenamefade ta_mark\n");
  CAnimePart mark(&list, "mark");
  EXPECT_EQ(mark.framesPerRow, 2);
  EXPECT_EQ(mark.totalTicks, 3);
  const uint32_t cells[] = {CellColour(0, 0), CellColour(1, 0), CellColour(0, 1), CellColour(0, 0)};
  for (const uint32_t expected : cells) {
    mark.Print(2, 1);
    EXPECT_TRUE(BoxIs(2, 1, 4, 4, expected));
    mark.Advance();
  }
  EXPECT_EQ(DirtyRectList.count, 1);
  EXPECT_EQ(DirtyRectList.rects[0].x, 2);

  CAnimePart fade(&list, "fade");
  fade.counter = 1;  // half-way from frame 0 to frame 1
  fade.Print(8, 0);
  const uint32_t mixed = screen.At(9, 1);
  EXPECT_NE(mixed, CellColour(0, 0));
  EXPECT_NE(mixed, CellColour(1, 0));
  EXPECT_EQ(mixed & 0x00FF0000u, 0x00100000u);  // both cells share the red byte
}

TEST_F(AnimatedParts, LayerFollowsItsValueAndKeepsTheBackgroundInItsSlot) {
  WriteSheet("ta_layer", 4, 4, 2, 3);
  LoadList("autoType 1\nautoPattern 2\nautoSizeX 4\nautoSizeY 4\nfilenameauto ta_layer\nautoVarName @none\n");
  CLayerSaveBuffer buffer;
  CAnimeLayer layer(&list, "auto", nullptr, 1, &buffer, 30);
  ASSERT_NE(layer.picture, nullptr);
  EXPECT_EQ(buffer.sizes[30].w, 4);
  EXPECT_STREQ(layer.varName, "@none");

  layer.Print(2, 0, 1, 1);  // value 2: frames 2 and 3
  EXPECT_TRUE(BoxIs(1, 1, 4, 4, CellColour(0, 1)));
  EXPECT_EQ(buffer.saved[30], 1);
  buffer.Restore(30);
  EXPECT_TRUE(ScreenIsBackground());
  layer.Print(2, 0, 1, 1);
  EXPECT_TRUE(BoxIs(1, 1, 4, 4, CellColour(1, 1)));
  buffer.Restore(30);
  layer.Print(3, 0, 1, 1);  // a new value restarts at its group's first frame
  EXPECT_TRUE(BoxIs(1, 1, 4, 4, CellColour(0, 2)));
  EXPECT_EQ(layer.shownValue, 3);
  EXPECT_EQ(layer.counter, 1);
  buffer.Restore(30);

  DirtyRectList.Clear();
  layer.Print(0, 0, 1, 1);  // hidden: nothing drawn, nothing saved
  EXPECT_TRUE(ScreenIsBackground());
  EXPECT_EQ(buffer.saved[30], 0);
  EXPECT_EQ(DirtyRectList.count, 0);

  // The message mode's marks draw without putting anything back.
  layer.Print(1, 1, 6, 1);
  EXPECT_EQ(buffer.saved[30], 0);
  EXPECT_TRUE(BoxIs(6, 1, 4, 4, CellColour(0, 0)));
}

TEST_F(AnimatedParts, BackPictureGoesUnderTheLayerUnlessTheScreenDrawsWhole) {
  WriteSheet("ta_layer", 4, 4, 2, 1);
  CPicture back(16, 8, 0, 0);
  for (int32_t i = 0; i < 16 * 8; ++i) back.WritePixels32()[i] = 0x00777777u;
  for (const char* text : {"", "mustAllPrint 1\n", "backScriptFlag 1\n"}) {
    SCOPED_TRACE(text);
    screen.Fill(kBackground);
    LoadList(std::string(text) + "aType 1\naPattern 1\naSizeX 10\naSizeY 4\nfilenamea ta_layer\n");
    CAnimeLayer layer(&list, "a", &back, 1, nullptr, -1);
    layer.Print(1, 0, 0, 0);
    // The 10-wide frame reaches 2 columns past the 8-wide sheet: there the
    // back picture shows, when it is put at all.
    EXPECT_EQ(screen.At(0, 0), CellColour(0, 0));
    EXPECT_EQ(screen.At(9, 2), *text ? kBackground : 0x00777777u);
  }
}

}  // namespace
}  // namespace tsumugi
