// The message loop's frame pacing against the virtual clock, and the ways a
// running game ends: the close box, a posted close, F9, Esc and SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "app/Entry.h"
#include "app/WindowMessages.h"
#include "base/ByteOrder.h"
#include "core/CGameCallBack.h"
#include "platform/CMyKeyStatus.h"
#include "ui/CMouseState.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using testing::CFrameProbe;
using testing::CTempGameFolder;

void WriteGame(const CTempGameFolder& f, const std::string& mainControl, const std::string& game) {
  f.Write("init/mainControl.xtx", mainControl);
  f.Write("init/game.xtx", game);
  f.Write("spt/project.xtx", "a\r\n");
}

SWindowEvent Key(int32_t vk) {
  SWindowEvent e;
  e.type = EWindowEvent::kKeyDown;
  e.key = vk;
  return e;
}

// Frame start times relative to the loop's start (the clock starts at base).
std::vector<uint32_t> Relative(const std::vector<uint32_t>& ticks, uint32_t base) {
  std::vector<uint32_t> r;
  for (uint32_t t : ticks) r.push_back(t - base);
  return r;
}

TEST(MessageLoop, PacesFramesByTheFrameTime) {
  struct {
    const char* what;
    int32_t frameTime;
    uint32_t base;
    int longFrame;       // this frame (1-based) takes 120 ms; 0 none
    int changeAt;        // after this frame the frame time becomes 20; 0 never
    std::vector<uint32_t> expected;
  } cases[] = {
      {"quick frames", 50, 0, 0, 0, {45, 95, 145, 195, 245}},
      // The late frame runs at once, a new period starts with it, no burst follows.
      {"one 120 ms frame", 50, 0, 2, 0, {45, 95, 215, 260, 310}},
      // The advance after the change still uses 50; the next wait uses 20.
      {"frame time changed", 50, 0, 0, 2, {45, 95, 115, 135, 155}},
      {"frame time 3", 3, 0, 0, 0, {0, 1, 2, 3, 4}},
      {"frame time 5", 5, 0, 0, 0, {0, 5, 10, 15, 20}},
      {"frame time 0", 0, 0, 0, 0, {0, 1, 2, 3, 4}},
      // The 32-bit clock wraps between the second and third frame.
      {"clock wrap", 50, 0xFFFFFFFFu - 100, 0, 0, {45, 95, 145, 195, 245}},
  };
  for (auto& c : cases) {
    CTempGameFolder f;
    WriteGame(f, "", "frameTime " + std::to_string(c.frameTime) + "\r\n");
    f.host.clock.SetTicks(c.base);
    CFrameProbe probe(
        [&](CGameCallBack& game, int frame) {
          if (frame == c.longFrame) f.host.clock.Advance(120);
          if (frame == c.changeAt) game.SetFrameTime(20);
        },
        5);
    ASSERT_EQ(RunGame(nullptr), 0);
    EXPECT_EQ(Relative(probe.Ticks(), c.base), c.expected) << c.what;
  }
}

// Between frames the loop sleeps on the window's events until the next frame is
// due: one wait per frame, cut short by input, which the next frame sees.
TEST(MessageLoop, SleepsUntilTheFrameIsDueAndWakesForInput) {
  CTempGameFolder f;
  WriteGame(f, "", "frameTime 50\r\n");
  using SWait = CHeadlessWindow::SWait;
  std::vector<SWait> waits;
  std::vector<int32_t> clicks, keys;
  CFrameProbe probe(
      [&](CGameCallBack& game, int frame) {
        CHeadlessWindow* w = f.host.windows.Window();
        clicks.push_back(game.GetMouseState()->leftClicked);
        keys.push_back(game.GetKeyStatus()->State(VK_SPACE));
        if (frame == 1) {
          w->recordWaits = true;
          SWindowEvent down;
          down.type = EWindowEvent::kMouseDown;
          w->PushEventAt(70, down);
          SWindowEvent up;
          up.type = EWindowEvent::kMouseUp;
          w->PushEventAt(70, up);
          w->PushEventAt(144, Key(VK_SPACE));
        }
        if (frame == 4) waits = w->Waits();
      },
      4);
  ASSERT_EQ(RunGame(nullptr), 0);
  EXPECT_EQ(probe.Ticks(), (std::vector<uint32_t>{45, 95, 145, 195}));
  // The click arrives at 70 and is the next frame's; the key pressed at 144 is
  // the frame's at 145.
  EXPECT_EQ(clicks, (std::vector<int32_t>{0, 1, 0, 0}));
  EXPECT_EQ(keys, (std::vector<int32_t>{0, 0, 3, 0}));
  auto same = [](const SWait& a, const SWait& b) {
    return a.start == b.start && a.timeout == b.timeout && a.slept == b.slept && a.event == b.event;
  };
  const std::vector<SWait> expected = {
      {45, 50, 25, true}, {70, 25, 25, false},  // the click, then the rest of the wait
      {95, 50, 49, true}, {144, 1, 1, false},   // the key
      {145, 50, 50, false},                     // a still frame: one wait
  };
  ASSERT_EQ(waits.size(), expected.size());
  for (size_t i = 0; i < waits.size(); ++i) {
    EXPECT_TRUE(same(waits[i], expected[i])) << i << ": " << waits[i].start << " " << waits[i].timeout << " "
                                             << waits[i].slept << " " << waits[i].event;
  }
}

TEST(MessageLoop, FramesPresentTheScreenAndTheCloseSavesTheSystemFile) {
  CTempGameFolder f;
  WriteGame(f, "windowSizeX 320\r\nwindowSizeY 240\r\n", "");
  uint64_t presentsBefore = 0;
  uint64_t presentsAfter = 0;
  CFrameProbe probe(
      [&](CGameCallBack&, int frame) {
        CHeadlessWindow* w = f.host.windows.Window();
        if (frame == 2) presentsBefore = w->PresentCount();
        if (frame == 3) presentsAfter = w->PresentCount();
        // The screen starts in the window's start colour.
        if (frame == 2) {
          EXPECT_EQ(w->LastFrame()->At(319, 239), 0xFFFFFFu);
        }
      },
      3);
  ASSERT_EQ(RunGame(nullptr), 0);
  EXPECT_EQ(probe.Frames(), 3);
  EXPECT_EQ(presentsAfter, presentsBefore + 1);  // one present per frame
  EXPECT_EQ(f.Read("sav/sysfile2.sav").size(), 142272u);
}

TEST(MessageLoop, ExitKeysAndSignals) {
  struct {
    const char* what;
    std::string game;
    int32_t key;        // pressed in frame 1; 0: SIGTERM raised in frame 1
    int32_t mode;       // the running mode
    int framesRun;      // 1 when the game ended after frame 1, else 4 (closed by the test)
  } cases[] = {
      {"F9 closes", "", VK_F9, 1, 1},
      {"F9 switched off", "f9KeyExitOffFlag 1\r\n", VK_F9, 1, 4},
      {"Esc is off by default", "", VK_ESCAPE, 1, 4},
      {"Esc switched on", "escKeyExitOffFlag 0\r\n", VK_ESCAPE, 1, 1},
      {"F9 in name input", "", VK_F9, 29, 4},
      {"Esc in name input", "escKeyExitOffFlag 0\r\n", VK_ESCAPE, 29, 4},
      {"SIGTERM closes", "", 0, 1, 1},
  };
  for (auto& c : cases) {
    CTempGameFolder f;
    WriteGame(f, "", c.game);
    CFrameProbe probe(
        [&](CGameCallBack& game, int frame) {
          game.SetCurrentModeNumber(c.mode);
          if (frame != 1) return;
          if (c.key) {
            f.host.windows.Window()->PushEvent(Key(c.key));
          } else {
            raise(SIGTERM);
          }
        },
        4);
    ASSERT_EQ(RunGame(nullptr), 0) << c.what;
    // The key is taken at the next wait, before another frame could run.
    EXPECT_EQ(probe.Frames(), c.framesRun) << c.what;
    EXPECT_EQ(f.Read("sav/sysfile2.sav").size(), 142272u) << c.what;
  }
}

TEST(MessageLoop, CloseWritesSystemVariablesAndTheWindowPosition) {
  CTempGameFolder f;
  WriteGame(f, "", "");
  CFrameProbe probe(
      [&](CGameCallBack&, int frame) {
        if (frame != 1) return;
        SWindowEvent moved;
        moved.type = EWindowEvent::kMoved;
        moved.x = 123;
        moved.y = 45;
        f.host.windows.Window()->PushEvent(moved);
        SWindowEvent close;
        close.type = EWindowEvent::kClose;
        f.host.windows.Window()->PushEvent(close);
      },
      10);
  ASSERT_EQ(RunGame(nullptr), 0);
  EXPECT_EQ(probe.Frames(), 1);
  std::string file = f.Read("sav/sysfile2.sav");
  ASSERT_EQ(file.size(), 142272u);
  auto at = [&](size_t offset) { return ReadLE32(reinterpret_cast<const uint8_t*>(file.data()) + offset); };
  EXPECT_EQ(at(64 + 64), 123);
  EXPECT_EQ(at(64 + 68), 45);
}

}  // namespace
}  // namespace tsumugi
