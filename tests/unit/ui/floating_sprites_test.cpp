/*
 * Draws the mouse cursor and the notices on a 64 x 48 screen and compares pixels, dirty rectangles
 * and returned sounds with values worked out by hand. A full frame has a fixed order: RestoreAll
 * puts back the backgrounds saved in the previous frame, then Print, with its save flag set, keeps
 * what lies under the new place and draws over it. The cursor uses slot 0 of the save buffer, the
 * notices start at slot 32. Setup lists must be written before the sprite that reads them is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/SystemRandom.h"
#include "graphics/CAllGeo.h"
#include "graphics/CLayerSaveBuffer.h"
#include "graphics/FullRedraw.h"
#include "ui/CFloatingLayer.h"
#include "ui/CGameMouse.h"
#include "ui/CNotice.h"
#include "unit/ui/SpriteFixture.h"

namespace tsumugi {
namespace {

using testing::CellColour;
using testing::kBackground;

// FullRedraw outlives a test, so the constructor copies it and the destructor puts it back; a
// request made by a cursor trail then cannot reach the next test. The buffer is a member because
// the sprites, locals of the test body, are given its address and must go first.
class FloatingSprites : public testing::CSpriteFixture {
 protected:
  FloatingSprites() : testing::CSpriteFixture(64, 48) { savedFull_ = FullRedraw; }
  ~FloatingSprites() override { FullRedraw = savedFull_; }

  // The frame's first drawing step: every saved background back, in slot order.
  void RestoreAll() {
    for (int32_t n = 0; n < CLayerSaveBuffer::kSlots; ++n) buffer.Restore(n);
  }

  CLayerSaveBuffer buffer;

 private:
  SFullRedrawState savedFull_;
};

TEST_F(FloatingSprites, SlotSizesFollowTheFirstSlot) {
  // With a first slot of -1 the sizes are kept in the object only, and no picture is made in the
  // buffer.
  CFloatingLayer none(nullptr, &buffer, -1);
  none.SetSlotSize(7, 5, 0);
  EXPECT_EQ(none.slotWidths[0], 7);
  EXPECT_EQ(none.slotHeights[0], 5);
  for (int32_t n = 0; n < CLayerSaveBuffer::kSlots; ++n) EXPECT_EQ(buffer.pictures[n], nullptr);

  CFloatingLayer layer(nullptr, &buffer, 10);
  layer.AllocSlots(3);
  EXPECT_EQ(layer.slotCount, 3);
  // Slot numbers are relative to the first slot: 10 + 2 is buffer slot 12, while 3 would be slot
  // 13, outside the three allocated.
  layer.SetSlotSize(4, 2, 2);
  layer.SetSlotSize(9, 9, 3);  // beyond its slots: ignored
  EXPECT_EQ(buffer.sizes[12].w, 4);
  EXPECT_EQ(buffer.sizes[13].w, 0);
  layer.SaveUnder(1, 1, 2);
  EXPECT_EQ(buffer.saved[12], 1);
  EXPECT_EQ(buffer.positions[12].x, 1);
}

TEST_F(FloatingSprites, MovedCursorLeavesNoCopyAndSitsOnItsHotPoint) {
  WriteSheet("ta_mouse", 8, 8, 1, 1);
  folder.Write("init/gameMouse.xtx", "hotPointX 4\nhotPointY 2\nsizeX 8\nsizeY 8\n");
  CGameMouse mouse(&buffer);
  EXPECT_EQ(buffer.sizes[0].w, 8);
  RestoreAll();
  // The picture's corner is the pointer minus the hot point: 20 - 4 = 16 across and 20 - 2 = 18
  // down.
  mouse.Print(20, 20, 0, 1);
  EXPECT_TRUE(BoxIs(16, 18, 8, 8, CellColour(0, 0)));
  ASSERT_EQ(DirtyRectList.count, 1);
  EXPECT_EQ(DirtyRectList.rects[0].x, 16);
  EXPECT_EQ(DirtyRectList.rects[0].y, 18);

  RestoreAll();
  EXPECT_TRUE(ScreenIsBackground());
  mouse.Print(30, 20, 0, 1);  // 10 pixels right
  EXPECT_TRUE(BoxIs(26, 18, 8, 8, CellColour(0, 0)));
  // The old copy covered x 16 to 23 and the new one starts at 26, so the ten columns before it
  // must be background again.
  EXPECT_TRUE(BoxIs(16, 18, 10, 8, kBackground));
  RestoreAll();  // a frame without the cursor
  EXPECT_TRUE(ScreenIsBackground());
  EXPECT_EQ(DirtyRectList.fullRedraw, 0);  // no trail, no full redraw
}

TEST_F(FloatingSprites, CursorAnimatesAndCrossFadesFromItsRow) {
  WriteSheet("ta_mouse", 4, 4, 3, 2);
  folder.Write("init/gameMouse.xtx", "sizeX 4\nsizeY 4\nanime 3\nanimeSpeed 2\nanimeType 5\n");
  CGameMouse mouse(&buffer);
  mouse.Print(0, 0, 1, 0);
  EXPECT_TRUE(BoxIs(0, 0, 4, 4, CellColour(0, 1)));
  EXPECT_EQ(buffer.saved[0], 0);  // no save flag
  // An animeSpeed of 2 means two steps per column, so this moves from column 0 to column 1 while
  // the third Print argument keeps row 1.
  mouse.AnimeStep(2);
  mouse.Print(0, 0, 1, 0);
  EXPECT_TRUE(BoxIs(0, 0, 4, 4, CellColour(1, 1)));
  mouse.AnimeStep(1);  // half-way to frame 2
  mouse.Print(0, 0, 1, 0);
  EXPECT_NE(screen.At(1, 1), CellColour(1, 1));
  EXPECT_NE(screen.At(1, 1), CellColour(2, 1));
}

TEST_F(FloatingSprites, DesignTableNamesAndLoadsTheSelectedDesign) {
  WriteSheet("ta_mouse", 4, 4, 1, 1);
  WriteSheet("m21", 4, 4, 1, 1);
  folder.Write("init/gameMouse.xtx", "sizeX 4\nsizeY 4\nmouseNumberConfig 3\nmouseNumberScript 1\n"
                                     "filenameMouse1 m1\nfilenameMouse3 m3\n");
  {
    // The inner block ends this cursor before the list is rewritten and a second cursor takes over
    // slot 0.
    CGameMouse mouse(&buffer);
    EXPECT_EQ(mouse.DesignName(0, 0), std::string("m1"));
    // The list has no filenameMouse2, so the default name fills the gap.
    EXPECT_EQ(mouse.DesignName(1, 0), std::string("ta_mouse"));
    EXPECT_EQ(mouse.DesignName(2, 0), std::string("m3"));
  }
  // With more than one script value the keys carry two numbers from 1 up, the script value first:
  // filenameMouse1_2 is DesignName(1, 0). fileNameMouse replaces the default name for entries
  // without a key.
  folder.Write("init/gameMouse.xtx", "sizeX 4\nsizeY 4\nmouseNumberConfig 2\nmouseNumberScript 2\n"
                                     "fileNameMouse base\nfilenameMouse1_2 m12\nfilenameMouse2_1 m21\n");
  CGameMouse mouse(&buffer);
  EXPECT_EQ(mouse.DesignName(0, 0), std::string("base"));
  EXPECT_EQ(mouse.DesignName(1, 0), std::string("m12"));
  EXPECT_EQ(mouse.DesignName(0, 1), std::string("m21"));
  EXPECT_EQ(mouse.names.size(), 4u);
  mouse.Print(0, 0, 0, 0);  // "base" is missing: nothing shows
  EXPECT_TRUE(ScreenIsBackground());
  // Print itself notices the changed scriptValue and loads the sheet of the new entry; no other
  // call is needed in between.
  mouse.scriptValue = 1;  // row 1, column 0: entry 2 x 1 + 0
  mouse.Print(0, 0, 0, 0);
  EXPECT_TRUE(BoxIs(0, 0, 4, 4, CellColour(0, 0)));
  EXPECT_EQ(mouse.loadedScriptValue, 1);
}

TEST_F(FloatingSprites, AfterimagesFadeBehindTheCursorAndForceFullRedraws) {
  WriteSheet("ta_mouse", 2, 2, 1, 1);
  folder.Write("init/gameMouse.xtx", "sizeX 2\nsizeY 2\nspecialMode 1\n");
  CGameMouse mouse(&buffer);
  EXPECT_EQ(mouse.afterimages, 5);
  // Steps of 3 pixels keep the 2-pixel copies apart, and call 20 wraps to x 0 on a row 4 lower.
  auto position = [](int32_t call) { return std::pair<int32_t, int32_t>(call * 3 % 60, call / 20 * 4 + 2); };
  for (int32_t call = 0; call < 20; ++call) mouse.Print(position(call).first, position(call).second, 0, 0);

  // The last frame alone, against the same frame drawn by hand: the ring of
  // 15 entries gives the positions of calls 15, 12, 9, 6 and 18.
  screen.Fill(kBackground);
  DirtyRectList.fullRedraw = 0;
  mouse.Print(position(20).first, position(20).second, 0, 0);
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);
  const std::vector<uint32_t> drawn = screen.Visible();

  screen.Fill(kBackground);
  auto sheet = MakeSheet(2, 2, 1, 1);
  // Going back 5, 8, 11, 14 and 17 calls from call 20 gives 15, 12, 9, 6 and 3. The ring holds 15
  // entries, so call 3 has been overwritten by call 18, and the newest of the five positions gets
  // the weakest percent.
  const int32_t calls[] = {15, 12, 9, 6, 18};
  const int32_t percents[] = {70, 58, 46, 34, 22};
  for (int32_t i = 0; i < 5; ++i) {
    sheet->TransMaskPut(position(calls[i]).first, position(calls[i]).second, 0, 0, 2, 2, percents[i]);
  }
  sheet->Put(position(20).first, position(20).second, 0, 0, 2, 2, 1);
  EXPECT_EQ(drawn, screen.Visible());
}

TEST_F(FloatingSprites, TrailSettingsOutOfRange) {
  WriteSheet("ta_mouse", 2, 2, 1, 1);
  folder.Write("init/gameMouse.xtx", "sizeX 2\nsizeY 2\nspecialMode 1\nzanzouNumber 20\n");
  {
    CGameMouse mouse(&buffer);
    EXPECT_EQ(mouse.afterimages, 10);
    // More calls than afterimages, to see trailCount stop at the limit of 10.
    for (int32_t call = 0; call < 40; ++call) mouse.Print(call, 10, 0, 0);
    EXPECT_EQ(mouse.trailCount, 10);
  }
  // No afterimage at all: the trail is off, with no full redraws.
  for (const char* n : {"0", "-3"}) {
    folder.Write("init/gameMouse.xtx", std::string("sizeX 2\nsizeY 2\nspecialMode 2\nzanzouNumber ") + n + "\n");
    CGameMouse mouse(&buffer);
    DirtyRectList.fullRedraw = 0;
    FullRedraw.request = 0;
    mouse.Print(10, 10, 0, 0);
    EXPECT_EQ(DirtyRectList.fullRedraw, 0) << n;
    EXPECT_EQ(mouse.trailCount, 0) << n;
  }
}

TEST_F(FloatingSprites, SparksFlyFromTheSharedGeneratorAndFall) {
  std::vector<uint8_t> spans(32 * 48);
  CAllGeo fills(spans.data());
  WriteSheet("ta_mouse", 2, 2, 1, 1);
  folder.Write("init/gameMouse.xtx", "sizeX 2\nsizeY 2\nspecialMode 2\nzanzouNumber 1\n");
  CGameMouse mouse(&buffer);
  // Both generators get the same seed, so the local one replays the draws that Print takes from
  // the shared one. Comparing their states afterwards also proves the number of draws: 3 groups x
  // 10 sparks x 2 = 60.
  SystemRandom().Seed(12345);
  CSystemRandom random;
  random.Seed(12345);
  // Three groups of ten sparks, two draws each, in the order they are stored;
  // a ring of 3 entries, the last one written at (40, 40).
  struct SSpark {
    int32_t ox, oy, vx, vy;
  };
  SSpark groups[3][10];
  const int32_t origins[3][2] = {{30, 20}, {30, 20}, {40, 40}};
  for (int32_t g = 0; g < 3; ++g) {
    for (SSpark& spark : groups[g]) {
      spark.ox = origins[g][0];
      spark.oy = origins[g][1];
      // The horizontal speed must be drawn before the vertical one, or the replay goes out of
      // step.
      spark.vx = random.Next() % 14 - 7;
      spark.vy = -4 - random.Next() % 16;
    }
  }
  mouse.Print(30, 20, 0, 0);
  mouse.Print(30, 20, 0, 0);
  // The first two calls only fill the ring. Black is the starting point of the third, so the added
  // colours can be computed from zero.
  screen.Fill(0);
  mouse.Print(40, 40, 0, 0);
  EXPECT_EQ(SystemRandom().State(), random.State());

  // By hand: group 1 at age 1 (k 3 of 3), group 0 at age 2, group 2 at age 3;
  // the first four sparks of each, added with saturation; then the cursor.
  std::vector<uint32_t> expected(64 * 48, 0);
  const int32_t order[3] = {1, 0, 2};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t t = i + 1, k = 3 - i;
    // The colour weakens with age: k 3 gives 128, 224, 176 and k 1 gives 64, 117, 90.
    const int32_t colour[3] = {k * 96 / 3 + 32, k * 160 / 3 + 64, k * 128 / 3 + 48};
    for (int32_t n = 0; n < 4; ++n) {
      const SSpark& sp = groups[order[i]][n];
      const int32_t x = sp.ox + sp.vx * t;
      // Integer division makes the fall 2, 10 and 22 pixels at ages 1, 2 and 3.
      const int32_t y = sp.oy + sp.vy * t + 5 * t * t / 2;
      if (x < 0 || y < 0 || x >= 64 || y >= 48) continue;
      uint32_t& px = expected[static_cast<size_t>(y * 64 + x)];
      uint32_t out = 0;
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t shift = 16 - 8 * c;
        const uint32_t sum = std::min<uint32_t>(255, ((px >> shift) & 0xFF) + static_cast<uint32_t>(colour[c]));
        out |= sum << shift;
      }
      px = out;
    }
  }
  for (int32_t y = 40; y < 42; ++y)
    for (int32_t x = 40; x < 42; ++x) expected[static_cast<size_t>(y * 64 + x)] = CellColour(0, 0);
  EXPECT_EQ(screen.Visible(), expected);
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);
}

class Notices : public FloatingSprites {
 protected:
  void Write(const std::string& list) { folder.Write("init/notice.xtx", list); }
};

TEST_F(Notices, ThreePhasesGiveTheirSoundsAndDrawBetween) {
  WriteSheet("ta_notice", 8, 4, 1, 1);
  Write("sizeX 8\nsizeY 4\nstartX1 0\nstartY1 0\nwaitX1 30\nwaitY1 10\nendX1 30\nendY1 40\n"
        "startSound1 5\nwaitSound1 6\nEndSound1 7\n");
  CNotice notice(&buffer, 32);
  EXPECT_EQ(buffer.sizes[32].w, 8);
  notice.Push(0);
  std::vector<int32_t> soundCalls, drawnCalls;
  for (int32_t call = 1; call <= 95; ++call) {
    RestoreAll();
    // Emptied after the restore, so a count above zero means that this Print drew something.
    DirtyRectList.Clear();
    const int32_t sound = notice.Print(1);
    // Packs call and sound into one number: sound 6 on call 30 becomes 306. A result of -1 means
    // no phase began on that call.
    if (sound != -1) soundCalls.push_back(call * 10 + sound);
    if (DirtyRectList.count > 0) drawnCalls.push_back(call);
    if (call == 15) {  // half-way along the start path
      EXPECT_EQ(DirtyRectList.rects[0].x, 15);
      EXPECT_EQ(DirtyRectList.rects[0].y, 5);
      EXPECT_TRUE(BoxIs(15, 5, 8, 4, CellColour(0, 0)));
    }
    if (call == 30) {
      EXPECT_EQ(DirtyRectList.rects[0].x, 30);  // drawn at the wait point
    }
  }
  EXPECT_EQ(soundCalls, (std::vector<int32_t>{15, 306, 607}));
  // Calls 2 to 89. Call 1 only starts the notice, and call 90 removes it without drawing.
  ASSERT_EQ(drawnCalls.size(), 88u);
  EXPECT_EQ(drawnCalls.front(), 2);
  EXPECT_EQ(drawnCalls.back(), 89);
  EXPECT_EQ(notice.length, 0);
  EXPECT_TRUE(ScreenIsBackground());  // the last drawing was put back
}

TEST_F(Notices, QueuedNoticeStartsTheFrameAfterTheFirstEnds) {
  Write("bufferMax 3\nnoticeNumber 2\nstartTime1 1\nwaitTime1 1\nendTime1 1\nstartSound2 9\n");
  CNotice notice(&buffer, 32);
  notice.Push(0);
  notice.Push(1);
  std::vector<int32_t> results;
  // A phase that begins without a sound returns 0. Kind 1 has no times of its own and takes those
  // keyed 1, so its wait phase already begins on the last call.
  for (int32_t call = 0; call < 6; ++call) results.push_back(notice.Print(0));
  // Kind 0: start, wait, end, removed; kind 1 (times taken from kind 1) starts next.
  EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, -1, 9, 0}));
  EXPECT_EQ(notice.Queued(0), 1);
}

TEST_F(Notices, TimesBelowOneFrameLastOneFrame) {
  Write("startTime1 0\nwaitTime1 -5\nendTime1 0\nstartSound1 1\nwaitSound1 2\nEndSound1 3\n");
  CNotice notice(&buffer, 32);
  notice.Push(0);
  std::vector<int32_t> results;
  for (int32_t call = 0; call < 5; ++call) results.push_back(notice.Print(0));
  EXPECT_EQ(results, (std::vector<int32_t>{1, 2, 3, -1, -1}));
}

TEST_F(Notices, KindPicksSheetAndCell) {
  WriteSheet("ta_notice2", 4, 4, 2, 2);
  Write("noticeNumber 6\nsizeX 4\nsizeY 4\nblockX 2\nblockY 2\n");
  CNotice notice(&buffer, 32);
  // Sheets hold 2 x 2 = 4 cells, so kind 5 is cell 1 of sheet 1: column 1, row 0 of ta_notice2.
  notice.Push(5);
  EXPECT_EQ(notice.loadedSheet, 1);
  notice.Print(0);
  notice.Print(0);
  EXPECT_TRUE(BoxIs(0, 0, 4, 4, CellColour(1, 0)));
}

TEST_F(Notices, NoPixelWhileThePercentIsZeroOrLess) {
  WriteSheet("ta_notice", 4, 4, 1, 1);
  Write("sizeX 4\nsizeY 4\nstartPercent1 -50\nwaitPercent1 100\n");
  CNotice notice(&buffer, 32);
  notice.Push(0);
  notice.Print(0);
  for (int32_t counter = 2; counter <= 12; ++counter) {
    notice.Print(0);
    // Counter 10 gives exactly 0 and still draws nothing; counter 11 gives 5, the first visible
    // frame.
    const int32_t percent = -50 + 150 * counter / 30;
    EXPECT_EQ(ScreenIsBackground(), percent <= 0) << counter;
  }
}

TEST_F(Notices, NoticeUnderTheCursorLeavesACleanScreen) {
  WriteSheet("ta_notice", 8, 8, 1, 1);
  WriteSheet("ta_mouse", 8, 8, 2, 1);
  Write("sizeX 8\nsizeY 8\nstartX1 10\nstartY1 10\n");
  folder.Write("init/gameMouse.xtx", "sizeX 8\nsizeY 8\n");
  CNotice notice(&buffer, 32);
  CGameMouse mouse(&buffer);
  notice.Push(0);
  for (int32_t frame = 0; frame < 5; ++frame) {
    // Slot order undoes the drawing order: slot 0 first removes the cursor, whose saved area may
    // contain notice pixels, then slot 32 removes the notice. The reverse would bring notice
    // pixels back.
    RestoreAll();
    EXPECT_TRUE(ScreenIsBackground()) << frame;
    notice.Print(1);
    mouse.Print(12 + frame, 12, 0, 1);  // over the notice
  }
  RestoreAll();
  EXPECT_TRUE(ScreenIsBackground());
}

}  // namespace
}  // namespace tsumugi
