// The frame routine: its steps in their fixed order, the mode change at the
// very end of the frame, the skip counter, the full-redraw request and the
// per-frame input state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CStartUp.h"
#include "app/WindowMessages.h"
#include "core/CCommonGeneral.h"
#include "core/CFrameSkipState.h"
#include "core/CGame.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "platform/CMyKeyStatus.h"
#include "support/TempGameFolder.h"
#include "ui/CMouseState.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using testing::CFrameProbe;
using testing::CTempGameFolder;
using Trace = std::vector<std::string>;

// A game whose frame services write what they do into a trace.
class CTraceGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::keyStatus_;
  using CGameCallBack::mouseState_;

  // Each traced service writes its name before it calls the base version, so the trace holds the
  // order in which the frame routine enters its steps.
  void UpdateFrameTime(int32_t elapsed) override {
    trace.push_back("time");
    CGame::UpdateFrameTime(elapsed);
  }
  void UpdateMouseState() override {
    trace.push_back("mouse");
    CGame::UpdateMouseState();
  }
  void FlushRepaintRects() override {
    trace.push_back("repaint");
    CGame::FlushRepaintRects();
  }
  void ClearKeyStatus() override {
    trace.push_back("keys");
    CGame::ClearKeyStatus();
  }
  // Only the entry is written and the base restore is left out, so layer contents play no part in
  // these tests.
  void RestoreLayerBuffers() override { trace.push_back("layers"); }
  // Writes "present" only if the window's present count rose during the base call. A frame in
  // which the base class shows nothing therefore leaves no entry, which a plain note on entry
  // could not tell apart.
  void PresentScreen() override {
    const uint64_t before = headless ? headless->PresentCount() : 0;
    CGame::PresentScreen();
    if (headless && headless->PresentCount() > before) trace.push_back("present");
  }
  // The comma expression notes the step and returns 0 without calling the base step, so no script
  // line is executed.
  int StepScript(int32_t) override { return trace.push_back("script"), 0; }
  int IsNoFrameSkip() override { return noFrameSkip; }

  Trace trace;
  // Borrowed from the test host and set by Make once the window exists; while it is null,
  // PresentScreen records nothing.
  CHeadlessWindow* headless = nullptr;
  int noFrameSkip = 0;
};

// A screen that records its steps, optionally takes its catch-up frames every
// frame, and leaves for a scripted mode.
class CTraceMode : public CCommonGeneral {
 public:
  CTraceMode(CTraceGame* game, int32_t number) : CCommonGeneral(game), game_(game) { modeNumber_ = number; }
  int Init() override { return Record("init"), 0; }
  // The order inside matters to the hooks: skip frames are taken first, then onCalcu runs and sees
  // the state after that, and the decision to leave comes last. With leaveFor 6 the result is that
  // of ExitToMode(6); -1 keeps the screen.
  int Calcu() override {
    Record("calcu");
    // The argument is the number of frames to leave in the counter, so 0 takes all that are
    // offered.
    if (takeSkip) taken.push_back(game_->UseSkipFrame(0));
    if (onCalcu) onCalcu();
    return leaveFor > 0 ? ExitToMode(leaveFor) : -1;
  }
  int Print() override { return Record("print"), 0; }
  void Record(const char* what) { game_->trace.push_back(std::string(what) + std::to_string(modeNumber_)); }

  // Hides the base class member of the same name, because only CTraceGame has the trace.
  CTraceGame* game_;
  int32_t leaveFor = -1;
  bool takeSkip = false;
  std::vector<int32_t> taken;
  std::function<void()> onCalcu;
};

class FrameRoutine : public ::testing::Test {
 protected:
  void SetUp() override { Make(0); }
  void TearDown() override { Release(); }

  // The order matters: the setup files must be on disk before the start-up object looks for them,
  // the window must exist before the game is constructed with it, and noFrameSkip is set before
  // GeneralCreate so that creation already meets the wanted answer. The empty game.xtx leaves the
  // settings at their defaults, such as a frame time of 50 ms and at most 2 skip frames.
  void Make(int noFrameSkip) {
    folder_ = std::make_unique<CTempGameFolder>();
    folder_->Write("init/mainControl.xtx", "");
    folder_->Write("init/game.xtx", "");
    folder_->Write("spt/project.xtx", "a\r\n");
    startUp_ = std::make_unique<CStartUp>();
    startUp_->CheckSystem();
    window_ = startUp_->CreateGameWindow(nullptr, nullptr);
    game_ = std::make_unique<CTraceGame>(window_, nullptr, startUp_->SystemFile(), startUp_->GameWidth(),
                                         startUp_->GameHeight(), startUp_->DesktopBitsPerPixel());
    game_->headless = folder_->host.windows.Window();
    game_->noFrameSkip = noFrameSkip;
    game_->SetStartUp(startUp_.get());
    game_->GeneralCreate();
    // As the message loop does before its first frame.
    game_->SetDisplaySize(startUp_->DesktopWidth(), startUp_->DesktopHeight());
    game_->SetWindowClipOrigin(startUp_->DesktopLeft(), startUp_->DesktopTop());
    game_->SetWindowClipEnd(startUp_->DesktopRight(), startUp_->DesktopBottom());
  }
  // The game goes first because it was given pointers to the window and the start-up object. The
  // folder goes last because its host is still needed to destroy the window.
  void Release() {
    game_.reset();
    folder_->host.windows.DestroyGameWindow();
    startUp_.reset();
    folder_.reset();
  }
  // Mode n becomes a trace screen (the game owns it).
  CTraceMode* Mode(int32_t n) {
    auto* mode = new CTraceMode(game_.get(), n);
    game_->SetModeObject(n, mode);
    return mode;
  }
  // The script step runs while the run flag is set.
  void Enter(int32_t n) {
    game_->SetCurrentMode(n);
    game_->SetScriptRun(1);
    // Cleared last, so that nothing recorded while entering the mode counts as part of the first
    // frame.
    game_->trace.clear();
  }

  std::unique_ptr<CTempGameFolder> folder_;
  std::unique_ptr<CStartUp> startUp_;
  IWindow* window_ = nullptr;
  std::unique_ptr<CTraceGame> game_;
};

TEST_F(FrameRoutine, RunsItsStepsInOrder) {
  Mode(5);
  Enter(5);
  CFrameProbe probe([](CGameCallBack& g, int) { static_cast<CTraceGame&>(g).trace.push_back("probe"); });
  ASSERT_EQ(game_->Frame(50), 1);
  // "keys" stands between "calcu5" and "print5": the key table is emptied as soon as Calcu has had
  // it, so Print cannot read key input.
  const Trace expected = {"time",   "mouse",   "repaint", "probe",  "calcu5", "keys",
                          "layers", "print5",  "present", "script"};
  EXPECT_EQ(game_->trace, expected);
}

TEST_F(FrameRoutine, MovieModeSkipsPresentButStepsTheScript) {
  Mode(27);
  Enter(27);
  game_->SetMovieOn(1);
  const uint64_t before = game_->headless->PresentCount();
  for (int i = 0; i < 3; ++i) {
    // Set afresh for each frame, so the count of 3 does not depend on whether a frame leaves the
    // flag set.
    game_->SetScriptRun(1);
    game_->Frame(50);
  }
  EXPECT_EQ(game_->headless->PresentCount(), before);
  EXPECT_EQ(std::count(game_->trace.begin(), game_->trace.end(), "script"), 3);
  // Without a movie playing (the still picture) the movie screen is shown like any screen.
  game_->SetMovieOn(0);
  game_->Frame(50);
  EXPECT_EQ(game_->headless->PresentCount(), before + 1);
}

TEST_F(FrameRoutine, ChangesModeOnlyAfterPresentAndScript) {
  CTraceMode* from = Mode(5);
  Mode(6);
  Enter(5);
  from->leaveFor = 6;
  game_->Frame(50);
  EXPECT_EQ(game_->CurrentModeNumber(), 6);
  const Trace& t = game_->trace;
  // Gives the index of the first such entry, or the trace length if there is none. The ASSERT
  // below must come before the comparisons, since a missing "init6" would otherwise pass as an
  // entry at the end.
  const auto at = [&](const char* what) { return std::find(t.begin(), t.end(), what) - t.begin(); };
  ASSERT_LT(at("init6"), static_cast<ptrdiff_t>(t.size()));
  EXPECT_LT(at("print5"), at("present"));
  EXPECT_LT(at("script"), at("init6"));
  // In the frame of the change the new screen gets its Init but neither Calcu nor Print.
  EXPECT_EQ(std::count(t.begin(), t.end(), "calcu6"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "print6"), 0);
  EXPECT_EQ(game_->FramesSinceModeChange(), 1);
  // The change asks for the next frame to be drawn whole.
  EXPECT_EQ(FullRedraw.request, 1);
}

TEST_F(FrameRoutine, LeavingTheLogoClearsTheTimeBookkeeping) {
  CTraceMode* logo = Mode(2);
  Mode(3);
  Enter(2);
  // 400 ms against a frame time of 50 builds up a lag, so there is something to clear when mode 2
  // is left in the next frame.
  game_->Frame(400);
  ASSERT_GT(game_->FrameLag(), 0);
  logo->leaveFor = 3;
  game_->Frame(400);
  EXPECT_EQ(game_->FrameLag(), 0);
  EXPECT_EQ(game_->TotalFrameTime(), 0);
  EXPECT_EQ(game_->GetCatchUpTime(), 0);
}

// Frames of 120 ms against a frame time of 50: one catch-up frame at once,
// two once the lag has passed 500 ms, never more than "maxSkipFrame".
TEST_F(FrameRoutine, SkipCountFollowsTheLag) {
  CTraceMode* mode = Mode(5);
  mode->takeSkip = true;
  Enter(5);
  for (int i = 0; i < 9; ++i) game_->Frame(120);
  // Each taken frame pays back 50 ms, so the lag grows by less than 120 ms a frame and the count
  // of 2 first appears in the seventh frame.
  EXPECT_EQ(mode->taken, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 2, 2, 2}));
}

TEST_F(FrameRoutine, UntakenSkipCountIsDroppedEveryFrame) {
  int32_t most = 0;
  // The hook reads the counter in the middle of the frame, where 1 is on offer; after the frame
  // both lag and count are 0 again. As no lag is carried over, 20 slow frames never reach the
  // count of 2.
  Mode(5)->onCalcu = [&] { most = std::max(most, game_->GetFrameSkipState()->skipCount); };
  Enter(5);
  for (int i = 0; i < 20; ++i) {
    game_->Frame(120);
    EXPECT_EQ(game_->GetFrameSkipState()->lag, 0);
    EXPECT_EQ(game_->GetFrameSkipState()->skipCount, 0);
  }
  EXPECT_EQ(most, 1);
}

TEST_F(FrameRoutine, NoFrameSkipSettingLimitsCatchUpToOneFrame) {
  // SetUp has already made a game that allows skipping, so it is replaced before any mode object
  // is handed over. At 300 ms a frame the lag alone would soon call for 2.
  Release();
  Make(1);
  CTraceMode* mode = Mode(5);
  mode->takeSkip = true;
  Enter(5);
  for (int i = 0; i < 20; ++i) game_->Frame(300);
  EXPECT_EQ(*std::max_element(mode->taken.begin(), mode->taken.end()), 1);
}

TEST_F(FrameRoutine, ModeChangeKeepsTheSkipCounterOnlyIntoTheMessageMode) {
  struct Case {
    int32_t from, to;
    bool kept;
  };
  // Both cases run in the same game. The clearing one comes first and leaves a lag of 0, so the
  // second case builds up its lag from nothing.
  for (const Case c : {Case{10, 9, false}, Case{9, 10, true}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    CTraceMode* from = Mode(c.from);
    Mode(c.to);
    from->takeSkip = true;
    Enter(c.from);
    for (int i = 0; i < 8; ++i) game_->Frame(120);  // lag past 500: skip count 2
    from->leaveFor = c.to;
    game_->Frame(120);
    const CFrameSkipState& skip = *game_->GetFrameSkipState();
    if (c.kept) {
      EXPECT_EQ(skip.skipCount, 2);
      EXPECT_GT(skip.lag, 0);
    } else {
      EXPECT_EQ(skip.skipCount, 0);
      EXPECT_EQ(skip.lag, 0);
      // A cleared counter is marked as consumed, not as a fresh offer.
      EXPECT_EQ(skip.consumed, 1);
    }
  }
}

TEST_F(FrameRoutine, UseSkipFrameGivesUpAndPaysBackTheLag) {
  CFrameSkipState& skip = *game_->GetFrameSkipState();
  skip.lag = 700;
  skip.skipCount = 2;
  skip.consumed = 0;
  // Leaves 1 of the 2 frames, so 1 is taken and the lag falls by one frame time, 700 - 50 = 650.
  // The counter itself stays at 2, which is why the next call can still return 2.
  EXPECT_EQ(game_->UseSkipFrame(1), 1);
  EXPECT_EQ(skip.lag, 650);
  EXPECT_EQ(skip.consumed, 1);
  skip.lag = 30;
  EXPECT_EQ(game_->UseSkipFrame(0), 2);
  EXPECT_EQ(skip.lag, -50);  // never below minus one frame time
  // A negative argument gives up the offer: it is returned as it came, and lag and counter are set
  // to 0.
  EXPECT_EQ(game_->UseSkipFrame(-1), -1);
  EXPECT_EQ(skip.lag, 0);
  EXPECT_EQ(skip.skipCount, 0);
}

TEST_F(FrameRoutine, SetAllPrintFlagRequestsTheWholeScreenNowAndNext) {
  // The redraw state is shared by the whole program, so it is set to known values before the test
  // relies on it.
  FullRedraw = SFullRedrawState{};
  FullRedraw.pendingCount = 3;
  DirtyRectList.fullRedraw = 0;
  SetAllPrintFlag();
  EXPECT_EQ(FullRedraw.request, 1);
  EXPECT_EQ(FullRedraw.pendingCount, 0);
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);
  // Without the always-full switch: the next frame is whole, the one after not.
  DecideFullRedraw();
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);
  EXPECT_EQ(FullRedraw.request, 0);
  DecideFullRedraw();
  EXPECT_EQ(DirtyRectList.fullRedraw, 0);
  FullRedraw.pendingCount = 2;
  // A pending count of 2 makes two decisions come out whole; the third call finds it used up.
  DecideFullRedraw();
  DecideFullRedraw();
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);
  DecideFullRedraw();
  EXPECT_EQ(DirtyRectList.fullRedraw, 0);
}

TEST_F(FrameRoutine, KeyTableIsEmptyAfterAFrame) {
  int32_t seen = 0;
  Mode(5)->onCalcu = [&] { seen = game_->keyStatus_->keys['A']; };
  Enter(5);
  game_->OnWindowMessage(window_, WM_KEYDOWN, 'A', 0);
  game_->Frame(50);
  EXPECT_NE(seen, 0);
  for (int32_t key : game_->keyStatus_->keys) ASSERT_EQ(key, 0);
}

TEST_F(FrameRoutine, LateFrameIgnoresTheWheelForAWhile) {
  int32_t wheel = 0;
  Mode(5)->onCalcu = [&] { wheel = game_->GetWheelValue(); };
  Enter(5);
  CVirtualClock& clock = folder_->host.clock;
  // The lateness comes from this clock and not from the argument of Frame, which stays at 50. The
  // first frame gives the time that the second is measured against.
  clock.SetUnixSeconds(1'700'000'000);
  game_->Frame(50);
  clock.SetUnixSeconds(1'700'000'004);  // the next frame comes 4 seconds late
  game_->Frame(50);
  for (int i = 0; i < 100; ++i) {
    // The wheel distance sits in the high word of the message parameter; 120 is one notch and
    // arrives as a wheel value of 1 once the pause of 100 frames is over.
    game_->OnWindowMessage(window_, WM_MOUSEWHEEL, uintptr_t{120} << 16, 0);
    game_->Frame(50);
    ASSERT_EQ(wheel, 0) << "frame " << i;
  }
  game_->OnWindowMessage(window_, WM_MOUSEWHEEL, uintptr_t{120} << 16, 0);
  game_->Frame(50);
  EXPECT_EQ(wheel, 1);
}

}  // namespace
}  // namespace tsumugi
