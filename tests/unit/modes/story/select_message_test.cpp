// The choice mode: the script's choice request filled into mode 9 with its
// backlog lines, the row layout with and without scrolling, deciding after the
// entry delay and the click time, the time limit (also from a variable, kept
// across a trip to the backlog), hiding the window, the automatic choice walk
// and the state a saved game carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FixedTexts.h"
#include "core/CChoiceRecorder.h"
#include "data/GameStatusLayout.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "modes/story/CAutoSelectRoute.h"
#include "platform/CWindowSizeInfo.h"
#include "ui/CUpDownPager.h"
#include "unit/modes/story/SelectMessageRig.h"

namespace tsumugi {
namespace {

using testing::CSelectMessageRig;

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kGrey = 0x808080;
constexpr int32_t kChosen = 192 << 16 | 232 << 8 | 255;

std::vector<std::string> Texts(int n, const char* prefix = "c") {
  std::vector<std::string> t;
  for (int i = 0; i < n; ++i) t.push_back(prefix + std::to_string(i + 1));
  return t;
}

TEST(SelectMessage, TheScriptsChoiceFillsTheModeAndTheBacklog) {
  CSelectMessageRig rig;
  auto& game = rig.Game();
  rig.LoadScript("  choice \"yes\", \"no\", \"later\" extra \"*Which?\", \"\" limit -150 timeout 0 layout 0\n");
  game.vars_[150] = 5000;
  game.SetNextMode(0);
  EXPECT_EQ(game.GetScriptMachine(1)->Exec(), 0x22220006);
  const CCommonSelectMessage& mode = rig.Mode();
  EXPECT_EQ(mode.choiceCount, 3);
  EXPECT_EQ(mode.headerCount, 2);
  // A header is kept from its second byte; an empty one stays empty; a choice whole.
  EXPECT_STREQ(mode.texts[0], "Which?");
  EXPECT_STREQ(mode.texts[1], "");
  EXPECT_STREQ(mode.texts[2], "yes");
  EXPECT_STREQ(mode.texts[4], "later");
  // The limit is the variable's value; timeout choice 0 means K + 1.
  EXPECT_EQ(mode.timeLimit, 5000);
  EXPECT_EQ(mode.remainingTime, 5000);
  EXPECT_EQ(mode.timeoutChoice, 4);
  EXPECT_EQ(game.NextMode(), 9);
  ASSERT_EQ(game.backlog.size(), 7u);
  EXPECT_EQ(game.backlog[0].text, FixedText(EFixedText::kFullWidthSpace));
  EXPECT_EQ(game.backlog[1].text, FixedText(EFixedText::kChoiceBackLogHeading));
  EXPECT_EQ(game.backlog[1].colour, 64 << 16 | 192 << 8 | 255);
  EXPECT_EQ(rig.BackLogTexts(), (std::vector<std::string>{game.backlog[0].text, game.backlog[1].text, "Which?", "",
                                                          "yes", "no", "later"}));
  for (size_t i = 2; i < game.backlog.size(); ++i) EXPECT_EQ(game.backlog[i].colour, kWhite) << i;

  // A variable holding a negative value: no limit at all.
  game.vars_[150] = -1;
  rig.Mode().SetTimeLimit(-150, 2);
  EXPECT_EQ(mode.timeLimit, 0);
  EXPECT_EQ(mode.remainingTime, 0);
  EXPECT_EQ(mode.timeoutChoice, 2);
}

TEST(SelectMessage, MoreThanSixtyFourTextsAreCutToTheSlots) {
  CSelectMessageRig rig;
  std::string source = "  choice ";
  for (int i = 0; i < 70; ++i) source += std::string(i ? ", " : "") + "\"c" + std::to_string(i + 1) + "\"";
  source += " extra \"*h1\", \"*h2\"\n";
  rig.LoadScript(source);
  EXPECT_EQ(rig.Game().GetScriptMachine(1)->Exec(), 0x22220006);
  EXPECT_EQ(rig.Mode().headerCount, 2);
  EXPECT_EQ(rig.Mode().choiceCount, 62);
  EXPECT_STREQ(rig.Mode().texts[63], "c62");
  // The heading pair and one line per kept text; timeout K + 1 of the kept choices.
  EXPECT_EQ(rig.Game().backlog.size(), 2u + 64u);
  EXPECT_EQ(rig.Mode().timeoutChoice, 63);
}

TEST(SelectMessage, RowsStandUnderTheHeaderAndOnlyTheWindowsRowsCanBeHit) {
  for (int scroll : {0, 1}) {
    CSelectMessageRig rig(scroll ? "useScrollFlag 1\r\n" : "");
    rig.Fill(6, 1, {"*", "c1", "c2", "c3", "c4", "c5", "c6"});
    rig.Enter();
    CCommonSelectMessage& mode = rig.Mode();
    EXPECT_EQ(mode.RowCount(), 3) << scroll;
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(mode.GetRowPosition(r).x, 66);
      EXPECT_EQ(mode.GetRowPosition(r).y, 383 + (1 + r) * 30) << r;
    }
    // The cursor box is the hit area: (x - 8, y - 2), 469 x 27.
    EXPECT_EQ(mode.HitTest(58, 411), 0);
    EXPECT_EQ(mode.HitTest(57, 411), -1);
    EXPECT_EQ(mode.HitTest(58 + 468, 411 + 26), 0);
    EXPECT_EQ(mode.HitTest(70, 475), 2);
    EXPECT_EQ(mode.HitTest(70, 505), -1);  // where choice 4 would stand
    if (!scroll) continue;
    EXPECT_EQ(mode.scrollPositions, 4);
    ASSERT_NE(mode.Pager(), nullptr);
    EXPECT_EQ(mode.Pager()->pageCount, 4);
  }
}

TEST(SelectMessage, ADecisionWaitsTheEntryDelayAndTheClickTimeThenJumps) {
  CSelectMessageRig rig("useScrollFlag 1\r\nselectSound 3\r\n");
  auto& game = rig.Game();
  rig.Fill(6, 1, {"*", "c1", "c2", "c3", "c4", "c5", "c6"});
  rig.Enter();
  CCommonSelectMessage& mode = rig.Mode();
  ASSERT_NE(mode.Pager(), nullptr);
  // Down on the last row scrolls the list one position; twice from row 2.
  for (int i = 0; i < 3; ++i) {
    rig.PressKey(31);
    rig.Step();
  }
  EXPECT_EQ(mode.keyCursorRow, 2);
  rig.PressKey(31);
  rig.Step();
  rig.PressKey(31);
  rig.Step();
  EXPECT_EQ(mode.scrollOffset, 2);
  EXPECT_EQ(mode.Pager()->page, 2);
  // Five frames have passed: the entry delay is over. A fresh entry keeps it.
  rig.Enter();
  EXPECT_EQ(mode.scrollOffset, 0);
  mode.scrollOffset = 2;
  mode.Pager()->page = 2;
  rig.PointAt(1);
  for (int i = 0; i < 3; ++i) {
    rig.Click();
    EXPECT_EQ(mode.decided, 0) << "frame " << i;
  }
  const size_t before = game.backlog.size();
  EXPECT_EQ(rig.Click(), -1);
  ASSERT_EQ(mode.decided, 1);
  EXPECT_EQ(mode.result, 4);  // second visible row + two positions
  EXPECT_EQ(game.sounds, (std::vector<int32_t>{2}));
  // The chosen line, K - 3 back from the newest choice line, and three grey dot lines.
  EXPECT_EQ(game.recoloured, (std::vector<int32_t>{3}));
  ASSERT_EQ(game.backlog.size(), before + 3);
  EXPECT_EQ(game.backlog[before - 3].text, "c4");
  EXPECT_EQ(game.backlog[before - 3].colour, kChosen);
  for (size_t i = before; i < before + 3; ++i) {
    EXPECT_EQ(game.backlog[i].text, FixedText(EFixedText::kChoiceDotLine));
    EXPECT_EQ(game.backlog[i].colour, kGrey);
  }
  // "clickingTime" 5: four frames wait, the fifth leaves and resumes the script.
  game.SetScriptRun(0);
  for (int i = 0; i < 4; ++i) {
    rig.Step();
    EXPECT_TRUE(game.jumps.empty()) << i;
  }
  rig.Step();
  EXPECT_EQ(game.jumps, (std::vector<int32_t>{4}));
  EXPECT_EQ(game.ScriptRunFlag(), 1);
  // Nothing more happens until the script's next request changes the screen.
  for (int i = 0; i < 3; ++i) rig.Click();
  EXPECT_EQ(game.jumps.size(), 1u);
}

TEST(SelectMessage, TheTimeLimitRunsOutOnTheTimeoutChoice) {
  struct SCase {
    int32_t timeout;
    int32_t recoloured;  // -1: no line
  } cases[] = {{2, 2}, {4, -1}};
  for (const SCase& c : cases) {
    CSelectMessageRig rig;
    auto& game = rig.Game();
    rig.Fill(3, 0, Texts(3), 1000, c.timeout);
    rig.Enter();
    rig.Mouse().x = rig.Mouse().y = 0;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rig.Step(100), -1);
    EXPECT_EQ(rig.Mode().remainingTime, 100);
    EXPECT_TRUE(game.jumps.empty());
    const size_t before = game.backlog.size();
    rig.Step(100);
    EXPECT_EQ(game.jumps, (std::vector<int32_t>{c.timeout})) << c.timeout;
    EXPECT_EQ(rig.Mode().remainingTime, 0);
    ASSERT_EQ(game.backlog.size(), before + 4);
    EXPECT_EQ(game.backlog[before].text, FixedText(EFixedText::kChoiceTimeOut));
    EXPECT_EQ(game.backlog[before].colour, 255 << 16 | 64 << 8 | 128);
    if (c.recoloured < 0) {
      EXPECT_TRUE(game.recoloured.empty());
    } else {
      EXPECT_EQ(game.recoloured, (std::vector<int32_t>{c.recoloured}));
      EXPECT_EQ(game.backlog[before - 2].colour, kChosen);  // "c2"
    }
  }
}

TEST(SelectMessage, TheWheelOpensTheBacklogDuringALimitOnlyWhenAllowedAndTheTimeIsKept) {
  for (int allowed : {0, 1}) {
    CSelectMessageRig rig(allowed ? "timeLimitOptionOk 1\r\n" : "");
    auto& game = rig.Game();
    rig.Fill(2, 0, Texts(2), 3000);
    rig.Enter();
    rig.Mouse().x = rig.Mouse().y = 0;
    rig.Step(500);
    rig.Mouse().wheel = 1;
    const int next = rig.Step(500);
    if (!allowed) {
      EXPECT_EQ(next, -1);
      EXPECT_EQ(rig.Mode().remainingTime, 2000);
      continue;
    }
    EXPECT_EQ(next, 7);
    EXPECT_EQ(game.GetModeObject(7)->GetReturnMode(), 9);
    EXPECT_EQ(rig.Mode().remainingTime, 2500);
    EXPECT_TRUE(game.jumps.empty());
    // Back from the backlog: the same choices and the time that was left.
    rig.Enter();
    EXPECT_EQ(rig.Mode().remainingTime, 2500);
    EXPECT_EQ(rig.Mode().choiceCount, 2);
    rig.Step(500);
    EXPECT_EQ(rig.Mode().remainingTime, 2000);
  }
}

TEST(SelectMessage, TheWindowOffButtonHidesTheWindowAndOnlyClicksOrSpaceShowIt) {
  CSelectMessageRig rig("windowOffSound 4\r\nwindowOnSound 5\r\n");
  auto& game = rig.Game();
  rig.Fill(3, 0, Texts(3), 1000);
  rig.Enter();
  for (int i = 0; i < 3; ++i) rig.Step(0);
  rig.PointAt(0);
  // A time limit without "timeLimitOptionOk" keeps the window up.
  rig.Mouse().rightClicked = 1;
  rig.Step(0);
  EXPECT_EQ(rig.Mode().windowHidden, 0);
  rig.Mode().SetTimeLimit(0, 4);
  rig.Mouse().rightClicked = 1;  // also over a row
  rig.Step(0);
  EXPECT_EQ(rig.Mode().windowHidden, 1);
  EXPECT_EQ(rig.Mode().decided, 0);
  rig.Mouse().middleClicked = 1;
  rig.Step(0);
  EXPECT_EQ(rig.Mode().windowHidden, 1);
  // The click that shows the window decides nothing.
  rig.Click();
  EXPECT_EQ(rig.Mode().windowHidden, 0);
  EXPECT_EQ(rig.Mode().decided, 0);
  EXPECT_EQ(game.sounds, (std::vector<int32_t>{3, 4}));
  rig.PressKey(32);
  rig.Step(0);
  EXPECT_EQ(rig.Mode().windowHidden, 1);
  rig.PressKey(32);
  rig.Step(0);
  EXPECT_EQ(rig.Mode().windowHidden, 0);
}

TEST(SelectMessage, TheAutomaticWalkTriesEveryRouteDepthFirst) {
  CSelectMessageRig rig;  // the choice log goes into the rig's game folder
  CChoiceRecorder record;
  CAutoSelectRoute walk(&record);
  std::vector<std::vector<int32_t>> runs;
  for (int run = 0; run < 8; ++run) {
    record.count = 0;  // a new game
    runs.push_back({walk.Next(2), walk.Next(3)});
  }
  const std::vector<std::vector<int32_t>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                                      {1, 1}, {1, 2}, {0, 0}, {0, 0}};
  EXPECT_EQ(runs, expected);
  EXPECT_TRUE(walk.Done());
  EXPECT_TRUE(IsAutoWalkDone(&record));

  // A route deeper than the record holds keeps its first 1024 decisions.
  CChoiceRecorder deep;
  CAutoSelectRoute longWalk(&deep);
  for (int i = 0; i < CChoiceRecorder::kCapacity + 5; ++i) EXPECT_EQ(longWalk.Next(2), 0);
  EXPECT_EQ(longWalk.Length(), CChoiceRecorder::kCapacity);
  EXPECT_EQ(longWalk.Position(), CChoiceRecorder::kCapacity);
  deep.count = 0;
  EXPECT_EQ(longWalk.Next(2), 0);
  EXPECT_EQ(deep.secondTable[CChoiceRecorder::kCapacity - 1], 1);
}

TEST(SelectMessage, TheAutomaticWalkDecidesAfterItsWait) {
  CSelectMessageRig rig("", "autoDebugMode 1\r\nautoDebugWait 4\r\n");
  auto& game = rig.Game();
  ASSERT_NE(game.GetChoiceRecorder(), nullptr);
  // A route of one decision that took the first of three choices; a new run.
  game.GetChoiceRecorder()->counterA = 1;
  game.GetChoiceRecorder()->firstTable[0] = 3;
  game.GetChoiceRecorder()->secondTable[0] = 0;
  game.GetChoiceRecorder()->count = 0;
  rig.Fill(3, 0, Texts(3));
  rig.Enter();
  rig.Mouse().x = rig.Mouse().y = 0;
  // Three frames of entry delay, then four of the walk's wait.
  for (int i = 0; i < 6; ++i) {
    rig.Step();
    EXPECT_EQ(rig.Mode().decided, 0) << i;
  }
  rig.Step();
  EXPECT_EQ(rig.Mode().decided, 1);
  EXPECT_EQ(rig.Mode().result, 2);  // the route moved on to its second choice
}

TEST(SelectMessage, ASavedChoiceComesBackWithItsTimeAndMoreHeadersThanChoices) {
  CSelectMessageRig rig;
  auto& game = rig.Game();
  rig.Fill(1, 2, {"h1", "h2", "only"}, 4000, 0, 3);
  rig.Enter();
  rig.Step(1500);
  game.SnapshotForSave();
  const auto& saved = game.StorySaveState();
  EXPECT_EQ(saved.choiceTextCount, 1);
  EXPECT_EQ(saved.choiceSecondCount, 2);
  EXPECT_EQ(std::vector<int32_t>(saved.choiceValues, saved.choiceValues + 4),
            (std::vector<int32_t>{4000, 2, 2500, 3}));
  game.SetSystemReturnMode(9);
  std::vector<uint8_t> chunk(game_status::kSize, 0);
  game.PutGameStatus(chunk.data());
  rig.Fill(3, 0, Texts(3));
  ASSERT_EQ(game.GetGameStatus(chunk.data()), 1);
  game.RestartMode();
  EXPECT_EQ(game.CurrentModeNumber(), 9);
  EXPECT_EQ(rig.Mode().headerCount, 2);
  EXPECT_EQ(rig.Mode().choiceCount, 1);
  EXPECT_STREQ(rig.Mode().texts[2], "only");
  EXPECT_EQ(rig.Mode().timeLimit, 4000);
  EXPECT_EQ(rig.Mode().remainingTime, 2500);
  EXPECT_EQ(rig.Mode().layoutValue, 3);
}

TEST(SelectMessage, RowsOpenFromTheTopWhileTheyAppear) {
  CSelectMessageRig rig("firstAppearType 2\r\nfirstAppearTime 10\r\nwindowPrintFlag 0\r\n");
  rig.Fill(1, 0, {"ab"});
  rig.Enter();
  auto lit = [](int32_t x, int32_t y) { return (ScreenPixels.pixels[y * ScreenPixels.width + x] & 0xFFFFFF) != 0; };
  // Row 0's text stands at (66, 383); a glyph covers rows 1-22 of its 24.
  rig.Mode().appearCounter = 5;
  rig.Mode().Print();
  EXPECT_TRUE(lit(70, 383 + 5));
  EXPECT_TRUE(lit(70, 383 + 11));
  EXPECT_FALSE(lit(70, 383 + 12));
  EXPECT_FALSE(lit(70, 383 + 20));
  rig.Mode().appearCounter = 10;
  rig.Mode().Print();
  EXPECT_TRUE(lit(70, 383 + 20));
}

TEST(SelectMessage, KeysPutThePointerOnTheRowThroughTheWindowScaling) {
  CSelectMessageRig rig;
  rig.Fill(3, 0, Texts(3));
  rig.Enter();
  CWindowSizeInfo* ws = rig.startUp->WindowSize();
  ASSERT_NE(ws, nullptr);
  ws->Fill(800, 600, 1600, 1300, 1);  // shown at 1600 x 1200, 50 pixels above and below
  auto* window = dynamic_cast<CHeadlessWindow*>(rig.window);
  ASSERT_NE(window, nullptr);
  rig.PressKey(31);
  rig.Step();
  rig.PressKey(31);
  rig.Step();
  EXPECT_EQ(rig.Mode().keyCursorRow, 1);
  // Row 1's cursor box: (58, 383 + 30 - 2), 469 x 27; its centre (292, 424).
  EXPECT_EQ(rig.Mouse().x, 292);
  EXPECT_EQ(rig.Mouse().y, 424);
  EXPECT_EQ(window->mouseX, 584);
  EXPECT_EQ(window->mouseY, 50 + 848);
  EXPECT_EQ(rig.Mode().HitTest(rig.Mouse().x, rig.Mouse().y), 1);
  // Return decides the row the keys chose, once the entry delay is over.
  rig.Step();
  rig.PressKey(13);
  rig.Step();
  EXPECT_EQ(rig.Mode().result, 2);
}

TEST(SelectMessage, TheScriptGoesOnInTheCaseBlockOfTheChoice) {
  CSelectMessageRig rig;
  auto& game = rig.Game();
  rig.LoadScript(
      "  choice \"a\", \"b\"\n"
      "  {\n"
      "    case 1 {\n"
      "      msg \"one\"\n"
      "    }\n"
      "    case 2 {\n"
      "      msg \"two\"\n"
      "    }\n"
      "  }\n"
      "  msg \"after\"\n");
  CScript& exec = *game.GetScriptMachine(1);
  ASSERT_EQ(exec.Exec(), 0x22220006);
  rig.Enter();
  for (int i = 0; i < 3; ++i) rig.Step();
  rig.PointAt(1);
  rig.Click();
  for (int i = 0; i < 5; ++i) rig.Step();
  ASSERT_EQ(game.jumps, (std::vector<int32_t>{2}));
  EXPECT_EQ(exec.Exec(), 0x22220001);
  EXPECT_EQ(game.ScriptRequest().text, "two");
  EXPECT_EQ(exec.Exec(), 0x22220001);
  EXPECT_EQ(game.ScriptRequest().text, "after");
}

TEST(SelectMessage, TheSpecialLayoutPlacesEachChoiceAndFallsBackWhenItHasNoTable) {
  CSelectMessageRig rig(
      "useSpecialNumber 3\r\nspecialWindow3printX2 120\r\nspecialWindow3printY2 300\r\n"
      "specialmessagePrintX 10\r\nspecialmessagePrintY 5\r\n");
  rig.Fill(3, 1, {"*", "a", "b", "c"}, 0, 0, 1);
  ASSERT_TRUE(rig.Mode().IsSpecialLayout());
  EXPECT_EQ(rig.Mode().RowCount(), 3);
  EXPECT_EQ(rig.Mode().GetRowPosition(1).x, 130);
  EXPECT_EQ(rig.Mode().GetRowPosition(1).y, 305);
  // Unset positions: x 0, y "specialWindowSizeY" x (n - 1).
  EXPECT_EQ(rig.Mode().GetRowPosition(2).y, 120 + 5);
  EXPECT_EQ(rig.Mode().HitTest(130 - 8, 305 - 2), 1);
  // Four choices have no special table: the normal rows.
  rig.Fill(4, 1, {"*", "a", "b", "c", "d"}, 0, 0, 1);
  EXPECT_FALSE(rig.Mode().IsSpecialLayout());
  EXPECT_EQ(rig.Mode().GetRowPosition(0).y, 383 + 30);
  EXPECT_EQ(rig.Mode().RowCount(), 3);
  // Layout 2 keeps the header lines out of the backlog in the special layout.
  rig.Game().backlog.clear();
  rig.Fill(2, 1, {"*", "a", "b"}, 0, 0, 2);
  EXPECT_EQ(rig.BackLogTexts().size(), 2u + 2u);
}

TEST(SelectMessage, TheTimeBarShrinksToTheLeftTurningFromGreenToRed) {
  CSelectMessageRig rig("timerPrintX 10\r\ntimerPrintY 20\r\n");
  rig.Fill(2, 0, Texts(2), 10000);
  rig.Enter();
  auto pixel = [](int32_t x, int32_t y) { return ScreenPixels.pixels[y * ScreenPixels.width + x] & 0xFFFFFF; };
  rig.Mode().Print();
  EXPECT_EQ(pixel(10, 20), 0x00FF00u);
  EXPECT_EQ(pixel(109, 51), 0x00FF00u);
  rig.Mode().remainingTime = 5000;
  rig.Mode().Print();
  EXPECT_EQ(pixel(10, 20), static_cast<uint32_t>(127 << 16 | 128 << 8));
  EXPECT_EQ(pixel(59, 20), static_cast<uint32_t>(127 << 16 | 128 << 8));
  EXPECT_EQ(pixel(60, 20), 0u);
}

}  // namespace
}  // namespace tsumugi
