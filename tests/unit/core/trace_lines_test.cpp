// The frame's diagnostic texts on a whole headless game: the trace lines of the
// lag and the back-script switch and the music-number line in the frame; the
// debug lines (the current script and its label, the newest error lines) on
// the shown frame only; the window title of debug mode; and every error line
// and script-machine error on the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "core/CFrameSkipState.h"
#include "graphics/ScreenPixels.h"
#include "script/CScript.h"
#include "support/FrameCapture.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

using testing::CScriptGameRig;

constexpr uint32_t kWhite = 0xFFFFFF;
// The width of one character of the headless host's box font at the trace size.
constexpr int32_t kCell = 16;

void ClearScreen() { std::fill_n(ScreenPixels.pixels, size_t(ScreenPixels.width) * ScreenPixels.height, 0u); }

// The right-most white column of screen rows y .. y + 15 in the screen buffer, -1 for none.
int32_t ScreenTextEnd(int32_t y) {
  int32_t end = -1;
  for (int32_t row = y; row < y + 16 && row < ScreenPixels.height; ++row)
    for (int32_t x = 0; x < ScreenPixels.width; ++x)
      if ((ScreenPixels.pixels[size_t(row) * ScreenPixels.width + x] & 0xFFFFFF) == kWhite) end = std::max(end, x);
  return end;
}

// The same on the shown frame, in game coordinates (the window shows the game 1:1).
int32_t ShownTextEnd(const SCapturedFrame& frame, int32_t y) {
  int32_t end = -1;
  for (int32_t row = y; row < y + 16 && frame.fit.top + row < frame.fit.bottom; ++row)
    for (int32_t x = 0; x < 800; ++x)
      if ((frame.At(frame.fit.left + x, frame.fit.top + row) & 0xFFFFFF) == kWhite) end = std::max(end, x);
  return end;
}

class TraceLines : public ::testing::Test {
 protected:
  explicit TraceLines(const std::string& game = "debugMusicNumberPrintFlag 1\r\n") : rig(game) {
    rig.FitToDesktop();
    ClearScreen();
  }
  std::string Utf8(const std::string& cp932) { return Cp932ToUtf8Lossy(cp932); }
  CScriptGameRig rig;
};

TEST_F(TraceLines, LagBackScriptAndMusicLinesAreDrawnIntoTheFrame) {
  auto& game = rig.Game();
  // Off without the trace switch; the music line follows its own setting.
  game.Frame(50);
  EXPECT_EQ(ScreenTextEnd(300), -1);
  EXPECT_EQ(ScreenTextEnd(320), -1);
  const int32_t musicNone = ScreenTextEnd(0);  // "曲：-1 -1"
  EXPECT_GT(musicNone, 0);
  game.currentMusic_ = 3;
  game.nextMusic_ = 3;
  ClearScreen();
  game.Frame(50);
  EXPECT_EQ(ScreenTextEnd(0), musicNone - 2 * kCell);  // "曲：3 3"

  game.debugTrace_ = 1;
  game.backScript = 0;
  game.Frame(50);
  const int32_t lag = ScreenTextEnd(300), back = ScreenTextEnd(320);
  EXPECT_GT(lag, 0);
  EXPECT_GT(back, lag);  // "バックスクリプトモード：0" is longer than "遅れ：50"
  // The frame's lag: 50 ms, then 1050 ms, two more digits.
  ClearScreen();
  game.Frame(1050);
  EXPECT_EQ(ScreenTextEnd(300), lag + 2 * kCell);
}

TEST_F(TraceLines, DebugLinesReachTheShownFrameButNotTheScreenBuffer) {
  auto& game = rig.Game();
  rig.WriteScript("  v110 = 1\nfirst:\n  v110 = 2\nsecond:\n  msg \"a\"\n  endcall\n", "sys");
  ASSERT_EQ(rig.Machine(0).LoadScript("spt\\sys.spt"), 1);
  rig.Machine(0).SetPosition(rig.Machine(0).LabelPosition(1) + 2);
  EXPECT_EQ(game.DebugScriptLine(), "script: spt\\sys.spt (depth 0) label 1 +2");
  // Twenty error lines of 1 to 20 characters: the 13 newest fit below the script line.
  for (int n = 1; n <= 20; ++n) game.AddErrorLine(std::string(size_t(n), 'x').c_str());
  game.debugTrace_ = 1;
  game.Frame(50);
  const SCapturedFrame* frame = testing::LastShownFrame(rig.folder.host);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->fit.right - frame->fit.left, 800);
  EXPECT_GT(ShownTextEnd(*frame, 340), 0);
  for (int32_t row = 0; row < 13; ++row) {
    const int32_t chars = 8 + row;  // lines 8 .. 20
    EXPECT_EQ(ShownTextEnd(*frame, 358 + 18 * row) - ShownTextEnd(*frame, 358), kCell * (chars - 8)) << row;
  }
  EXPECT_EQ(ShownTextEnd(*frame, 358 + 18 * 13), -1);
  // The game's own picture never holds them.
  for (int32_t y = 340; y < 600; y += 18) EXPECT_EQ(ScreenTextEnd(y), -1) << y;
}

TEST_F(TraceLines, DebugModeNamesTheScriptAndItsTitleTextsInTheWindowTitle) {
  auto& game = rig.Game();
  rig.WriteScript("  endcall\n", "sys");
  ASSERT_EQ(rig.Machine(0).LoadScript("spt\\sys.spt"), 1);
  rig.game_->SystemCommand(0x33330050, 1, "one", 0);
  rig.game_->SystemCommand(0x33330051, 1, "two", 0);
  auto* window = rig.folder.host.windows.Window();
  ASSERT_NE(window, nullptr);
  const std::string before = window->title;
  game.Frame(50);
  EXPECT_EQ(window->title, before);  // not in debug mode
  game.debugMode_ = 1;
  game.Frame(50);
  EXPECT_EQ(Utf8(window->title), "spt\\sys.spt【one】two");
}

TEST_F(TraceLines, ErrorLinesAndScriptErrorsReachTheTerminalOnce) {
  auto& game = rig.Game();
  rig.WriteScript("  call \"missing\"\n  endcall\n", "sys");
  ASSERT_EQ(rig.Machine(0).LoadScript("spt\\sys.spt"), 1);
  ::testing::internal::CaptureStderr();
  game.AddErrorLine("Err LoadVoice:hk404");
  rig.Machine(0).Exec(-1);  // the call finds no script
  game.Frame(50);
  game.Frame(50);
  const std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("[error] Err LoadVoice:hk404\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[error] Err LoadScript:spt\\missing.spt\n"), std::string::npos) << out;
  const std::string machine = "Script File not found:spt\\missing.spt\n";
  ASSERT_NE(out.find(machine), std::string::npos) << out;
  EXPECT_EQ(out.find(machine), out.rfind(machine)) << out;  // reported once
  // The machine's error is an error line too, for the debug lines.
  const CErrorLines& lines = game.ErrorLines();
  EXPECT_NE(std::string(lines.Line(lines.Count() - 1)).find("Script File not found"), std::string::npos);
}

}  // namespace
}  // namespace tsumugi
