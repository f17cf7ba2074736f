// The message mode: its settings, taking messages into the page, the reveal
// arithmetic, clicks, auto, skip, the wheel, waits and the cursor request.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "core/CGame.h"
#include "support/SolidPicture.h"
#include "support/VarNames.h"
#include "unit/modes/story/PrintMessageRig.h"

namespace tsumugi::testing {
namespace {

constexpr int32_t kWindow = CCommonPrintMessage::kKindWindow;
constexpr int32_t kFull = CCommonPrintMessage::kKindFull;
constexpr int32_t kContinue = CCommonPrintMessage::kKindContinue;

std::string Sjis(const char* utf8) { return Utf8ToCp932(utf8).value_or(""); }

// A system command with counted words, as the script machine hands it over.
void Command(CGameCallBack& game, int32_t code, std::vector<int32_t> words) {
  game.SystemCommand(code, static_cast<int32_t>(words.size()), reinterpret_cast<const char*>(words.data()), 0);
}

// The page lines as texts.
std::vector<std::string> Page(const CCommonPrintMessage& m) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < m.lineCount; ++i) out.emplace_back(m.lines[i]);
  return out;
}

// --- settings ------------------------------------------------------------------------

TEST(PrintMessageSetup, DefaultsWithoutKeys) {
  CPrintMessageRig rig;
  const CCommonPrintMessage& m = rig.Mode();
  EXPECT_EQ(m.ModeNumber(), 10);
  EXPECT_EQ(m.fontSize, 24);
  EXPECT_EQ(m.printX, 100);
  EXPECT_EQ(m.printY, 100);
  EXPECT_EQ(m.nextX, 0);
  EXPECT_EQ(m.nextY, 30);
  EXPECT_EQ(m.space, 1);
  EXPECT_EQ(m.windowMessageNumber, 4);
  EXPECT_EQ(m.fullMessageNumber, (rig.Game().GameScreenHeight() - 100) / 30 - 1);
  EXPECT_EQ(m.nameX, 100);
  EXPECT_EQ(m.nameY, 70);
  EXPECT_EQ(m.nameCenterFlag, 1);
  EXPECT_EQ(m.nameLengthMax, 5);
  EXPECT_EQ(m.nameFontSize + m.nameSpace, 21);
  EXPECT_EQ((m.colorR << 16 | m.colorG << 8 | m.colorB), 0xFFFFFF);
  EXPECT_EQ(m.shadeColor, 0);
  const int32_t speeds[5] = {20, 40, 60, 120, 10000};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.messageSpeed[i], speeds[i]);
    EXPECT_EQ(m.autoMessageSpeed[i], speeds[i]);
    EXPECT_EQ(m.noVoiceLastWaitTable[i], 2000);
    EXPECT_EQ(m.voiceLastWaitTable[i], 500);
  }
}

TEST(PrintMessageSetup, KeysTakeEarlierKeysAsDefaults) {
  CPrintMessageRig rig(
      "fontSize 100\r\nfontSizeTypeNumber 2\r\nprintXByFontSizeType2 300\r\nLNextY 0\r\n"
      "LPrintBGMode 2\r\nlprintBGMultiR 80\r\nlprintBGDeltaG 7\r\n"
      "customMessageSpeed 1\r\nmessageSpeed3 90\r\nvoiceLastWait 700\r\nnoVoiceLastWait4 3000\r\n");
  CCommonPrintMessage& m = rig.Mode();
  EXPECT_EQ(m.fontSize, 72);
  EXPECT_EQ(m.nextY, 78);  // the clamped size + 6
  ASSERT_EQ(m.fontSizeTypeCount, 3);
  EXPECT_EQ(m.typePrintX[1], 100);
  EXPECT_EQ(m.typePrintX[2], 300);
  // A line step of 0 leaves the page's own 64-line limit.
  EXPECT_EQ(m.fullMessageNumber, 64);
  EXPECT_EQ(m.lPrintBGMulti[1], 80);
  EXPECT_EQ(m.lPrintBGMulti[2], 80);
  EXPECT_EQ(m.lPrintBGDelta[0], 0);
  EXPECT_EQ(m.lPrintBGDelta[2], 7);
  EXPECT_EQ(m.messageSpeed[2], 90);
  EXPECT_EQ(m.autoMessageSpeed[2], 90);
  EXPECT_EQ(m.voiceLastWaitTable[0], 700);
  EXPECT_EQ(m.autoMessageVoiceLastWait, 700);
  EXPECT_EQ(m.noVoiceLastWaitTable[3], 3000);
  EXPECT_EQ(m.noVoiceLastWaitTable[4], 2000);

  // A game font-size type of 5 selects the last entry; a speed setting of 7 the fastest.
  rig.Game().ScriptCommandState().fontSizeType = 5;
  rig.Game().SetSystemParam(105, 7);
  rig.Enter();
  EXPECT_EQ(m.speedIndex, 4);
  rig.Step();
  EXPECT_EQ(m.printX, 300);
}

// --- taking a message ------------------------------------------------------------------

TEST(PrintMessagePage, SixLinesShowFourAndAllReachTheBackLog) {
  CPrintMessageRig rig;
  rig.Mode().SetMessage(kWindow, 5, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", 0);
  EXPECT_EQ(Page(rig.Mode()), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(rig.Game().BackLogTexts(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  ASSERT_FALSE(rig.Game().backlog.empty());
  EXPECT_EQ(rig.Game().backlog.back().colour, -1);  // the separator comes last
  EXPECT_EQ(rig.Mode().revealing, 1);
  EXPECT_EQ(rig.Mode().messageId, 5);
}

TEST(PrintMessagePage, SpeakerLinesContinuationsAndJoins) {
  const std::string name = Sjis("葵");
  CPrintMessageRig rig("", name + " 255 128 0\r\n");
  CCommonPrintMessage& m = rig.Mode();
  CMessageTestGame& game = rig.Game();

  // A window page: the speaker line is kept and coloured in the backlog.
  m.SetMessage(kWindow, 1, (name + "\r\nhello\r\nworld").c_str(), 0);
  EXPECT_EQ(Page(m), (std::vector<std::string>{name, "hello", "world"}));
  EXPECT_EQ(m.IsNameLine(), 1);
  ASSERT_EQ(game.backlog.size(), 4u);
  EXPECT_EQ(game.backlog[0].colour, 0xFF8000);
  EXPECT_EQ(game.backlog[1].colour, 0xFFFFFF);

  // Its continuation drops the speaker line and shows the old lines complete.
  m.lineLength[1] = m.revealed[1] = 5;
  m.lineLength[2] = m.revealed[2] = 5;
  game.backlog.clear();
  m.windowHidden = 1;
  m.SetMessage(kContinue, 2, (name + "\r\nagain").c_str(), 0);
  EXPECT_EQ(Page(m), (std::vector<std::string>{name, "hello", "world", "again"}));
  EXPECT_EQ(game.BackLogTexts(), (std::vector<std::string>{"again"}));
  EXPECT_EQ(m.revealed[1], 5);
  EXPECT_EQ(m.lineLength[2], -1);  // measured again
  EXPECT_EQ(m.windowHidden, 0);
  EXPECT_EQ(m.currentKind, kWindow);

  // The join marker is not honoured at the start of a new window page.
  const std::string marker = Sjis("#続");
  m.SetMessage(kWindow, 3, (marker + "text").c_str(), 0);
  EXPECT_EQ(Page(m), (std::vector<std::string>{marker + "text"}));

  // A full-screen page's continuation with the marker extends its last line;
  // the backlog receives only what was added.
  game.backlog.clear();
  m.SetMessage(kFull, 4, "A\r\nB", 0);
  m.SetMessage(kContinue, 5, (marker + "C\r\nD").c_str(), 0);
  EXPECT_EQ(Page(m), (std::vector<std::string>{"A", "BC", "D"}));
  EXPECT_EQ(game.BackLogTexts(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(PrintMessagePage, FullScreenLimitScrollsAndLongLinesAreCut) {
  CPrintMessageRig rig("fullMessageNumber 10\r\n");
  CCommonPrintMessage& m = rig.Mode();
  m.SetMessage(kFull, 1, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", 0);
  m.SetMessage(kContinue, 2, "9\r\n10\r\n11\r\n12\r\n13", 0);
  EXPECT_EQ(Page(m), (std::vector<std::string>{"4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));

  // Far more lines than the page holds: the newest ones stay.
  std::string many;
  for (int i = 0; i < 200; ++i) many += std::to_string(i) + "\r\n";
  m.SetMessage(kFull, 2, many.c_str(), 0);
  ASSERT_EQ(m.lineCount, 10);
  EXPECT_STREQ(m.lines[0], "190");
  EXPECT_STREQ(m.lines[9], "199");

  // 300 bytes of double-byte text keep 254 bytes, never half a character.
  std::string wide;
  for (int i = 0; i < 150; ++i) wide += Sjis("あ");
  m.SetMessage(kWindow, 3, ("x" + wide).c_str(), 0);
  EXPECT_EQ(std::string(m.lines[0]).size(), 253u);
  EXPECT_EQ(m.lines[0][254], 0);
  EXPECT_EQ(m.lines[0][255], 0);
}

TEST(PrintMessagePage, CutinSpeakerLineGoesOnlyToTheBackLogAndTheBlockGetsItsBox) {
  // name, -, text x, y, step x, y, window number, margins, box colour and percent, size delta, -, -
  std::string list = "head 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
  for (int k = 1; k < 4; ++k) {
    list += "chara" + std::to_string(k) + " 0 100 200 0 30 " + (k == 3 ? "300" : "1") +
            " 0 0 255 255 255 100 0 0 0\r\n";
  }
  CPrintMessageRig rig("", "", "useCutinFlag 1\r\n");
  rig.folder.Write("spt/cutinChara.xtx", list);
  // The lists are read when the mode is made: make it again with the file there.
  rig.Game().SetModeObject(10, new CCommonPrintMessage(&rig.Game()));
  CCommonPrintMessage& m = rig.Mode();
  ASSERT_EQ(m.useCutin, 1);
  rig.Game().SystemCommand(0x3333005B, 1, nullptr, 0);
  ASSERT_EQ(m.CutinMode(), 1);
  m.SetMessage(kWindow, 1, "chara3\r\nfirst\r\nsecond", 3);
  EXPECT_EQ(Page(m), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(rig.Game().BackLogTexts(), (std::vector<std::string>{"chara3", "first", "second"}));
  EXPECT_EQ(m.cutinChara[0], 3);
  EXPECT_EQ(m.cutinPosition[0], 2);
  EXPECT_EQ(m.cutinChara[1], 3);
  EXPECT_EQ(m.cutinPosition[1], 1);
  // The block's box is as wide as the character's window number.
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, 0u);
  DirtyRectList.fullRedraw = 1;
  m.DrawMessage(0);
  EXPECT_EQ(ScreenPixels.pixels[205 * ScreenPixels.width + 399] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(ScreenPixels.pixels[205 * ScreenPixels.width + 400] & 0xFFFFFF, 0u);
  // Another character's name stays on the page.
  m.SetMessage(kWindow, 2, "chara1\r\ntext", 3);
  EXPECT_EQ(Page(m), (std::vector<std::string>{"chara1", "text"}));
}

TEST(PrintMessagePage, SavedPageComesBackAndIsDrawnAgainFromItsStart) {
  CPrintMessageRig rig;
  CCommonPrintMessage& m = rig.Mode();
  m.SetMessage(kFull, 1, "first\r\nsecond", 0);
  m.revealed[0] = m.lineLength[0] = 5;
  auto state = std::make_unique<CGameCallBack::SStorySaveState>();
  m.SaveStoryState(state.get());
  EXPECT_EQ(state->messageTextCount, 2);
  EXPECT_EQ(state->messageState, kFull);

  m.SetMessage(kWindow, 2, "other", 0);
  state->texts[1][255] = 'x';  // a damaged record stays terminated
  m.LoadStoryState(*state);
  m.OnRestart();
  EXPECT_EQ(Page(m), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(m.currentKind, kFull);
  EXPECT_EQ(m.revealed[0], 0);
  EXPECT_EQ(m.lineLength[0], -1);
  EXPECT_EQ(m.currentLine, 1);
  // A kind the mode does not know is read as a window page.
  state->messageState = 12345;
  state->messageTextCount = 99;
  m.LoadStoryState(*state);
  EXPECT_EQ(m.currentKind, kWindow);
  EXPECT_EQ(m.lineCount, 64);
}

TEST(PrintMessagePage, OneShotValuesAndNoReadMarkNumber) {
  CPrintMessageRig rig;
  CMessageTestGame& game = rig.Game();
  Command(game, 0x3333006F, {9});
  Command(game, 0x3333006E, {-1});
  game.SystemCommand(0x22220001, 0xFFFF, "line", 0);
  CCommonPrintMessage& m = rig.Mode();
  EXPECT_EQ(m.speedOverride, 5);
  EXPECT_EQ(m.growFlags, 0);
  EXPECT_EQ(m.messageId, -1);
  EXPECT_EQ(Page(m), (std::vector<std::string>{"line"}));
  // Only the next message gets them.
  game.SystemCommand(0x22220001, 7, "next", 0);
  EXPECT_EQ(m.speedOverride, 0);
  EXPECT_EQ(m.messageId, 7);  // script number 0 at depth 0
}

// --- reveal, click, auto, skip ----------------------------------------------------------

TEST(PrintMessageReveal, BudgetCarriesThousandthsAcrossFrames) {
  struct SCase {
    int32_t speedIndex;
    int32_t ms;
    std::vector<int32_t> budgets;
  };
  const SCase cases[] = {
      {0, 33, {0, 1, 0, 1, 1, 0}},  // speed 20: 660 thousandths a frame
      {0, 50, {1, 1, 1}},
      {2, 50, {3, 3, 3}},           // speed 60
      {4, 50, {500}},               // speed 10000
  };
  for (const SCase& c : cases) {
    CPrintMessageRig rig;
    rig.Game().SetSystemParam(105, c.speedIndex);
    rig.Enter();
    rig.Mode().SetMessage(kWindow, 1, "long enough text for the budget", 0);
    std::vector<int32_t> seen;
    for (size_t i = 0; i < c.budgets.size(); ++i) {
      rig.Game().lastElapsed_ = c.ms;
      rig.Mode().Calcu();
      seen.push_back(rig.Mode().revealBudget);
    }
    EXPECT_EQ(seen, c.budgets) << "speed index " << c.speedIndex << " at " << c.ms << " ms";
  }
}

TEST(PrintMessageReveal, ClickCompletesThenEndsThePageAndMarksItRead) {
  CPrintMessageRig rig;
  CMessageTestGame& game = rig.Game();
  rig.Enter();
  game.SystemCommand(0x22220001, 5, "first line\r\nsecond line", 0);
  CCommonPrintMessage& m = rig.Mode();
  rig.TakeScriptRun();
  rig.Step(50, true);
  EXPECT_EQ(m.revealing, 1);
  // The first click shows the whole page and waits.
  rig.Click();
  EXPECT_EQ(m.revealing, 0);
  EXPECT_FALSE(rig.TakeScriptRun());
  EXPECT_EQ(game.IsMessageRead(5, -1), 0);
  rig.Step();
  EXPECT_FALSE(rig.TakeScriptRun());
  // The next one ends it: read mark set, the script runs on.
  rig.Click();
  EXPECT_TRUE(rig.TakeScriptRun());
  EXPECT_EQ(game.IsMessageRead(5, -1), 1);
  EXPECT_EQ(game.IsMessageRead(6, -1), 0);

  // Message number 0xFFFF ends the same way without a mark.
  game.SystemCommand(0x22220001, 0xFFFF, "unmarked", 0);
  rig.Click();
  rig.Click();
  EXPECT_TRUE(rig.TakeScriptRun());
  EXPECT_EQ(m.messageId, -1);
}

TEST(PrintMessageReveal, AutoWaitsAfterTheCompletePage) {
  struct SCase {
    int32_t voice;
    int32_t framesToEnd;  // 50-ms frames after the page is complete
  };
  for (const SCase c : {SCase{0, 40}, SCase{3000, 70}}) {
    CPrintMessageRig rig;
    CMessageTestGame& game = rig.Game();
    rig.Enter();
    game.voiceLength = c.voice;
    game.SetSystemParam(6, 1);
    rig.Mode().SetMessage(kWindow, 1, "text", 0);
    rig.Mode().revealing = 0;  // the page is complete
    rig.TakeScriptRun();
    int32_t frames = 0;
    while (frames < 200 && !rig.TakeScriptRun()) {
      rig.Step();
      ++frames;
    }
    // The step that ends the page sets the run flag; it is counted.
    EXPECT_EQ(frames, c.framesToEnd) << "voice " << c.voice;
    EXPECT_EQ(game.GetSystemParam(6), 1);
  }
}

TEST(PrintMessageReveal, ScriptAutoMessageIgnoresClicksAndWaitsForTheVoice) {
  struct SCase {
    const char* list;
    int32_t voice;
    int32_t frames;  // 50-ms frames from the complete page to its end
  };
  const SCase cases[] = {
      {"", 0, 41},                                  // 2000 ms shown, then the next step
      {"autoMessageWaitVoiceFlag 1\r\n", 3000, 70},  // 500 + 3000 ms of voice
  };
  for (const SCase& c : cases) {
    CPrintMessageRig rig(c.list);
    CMessageTestGame& game = rig.Game();
    rig.Enter();
    game.SystemCommand(0x33330057, 1, nullptr, 0);
    game.voiceLength = c.voice;
    rig.Mode().SetMessage(kWindow, 1, "text", 0);
    rig.Mode().revealing = 0;
    rig.TakeScriptRun();
    int32_t frames = 0;
    bool ended = false;
    while (frames < 200 && !ended) {
      rig.Mouse().leftClicked = 1;  // the reader's clicks count for nothing
      rig.Step();
      ++frames;
      ended = rig.TakeScriptRun();
    }
    EXPECT_EQ(frames, c.frames) << c.list;
  }
}

TEST(PrintMessageReveal, AutoFromTheKeyStartsNextFrameAndClickStopsIt) {
  CPrintMessageRig rig;
  CMessageTestGame& game = rig.Game();
  rig.Enter();
  rig.Mode().SetMessage(kWindow, 1, "text", 0);
  rig.Mode().revealing = 0;
  rig.PressKey('A');
  rig.Step();
  EXPECT_EQ(game.GetSystemParam(6), 1);
  EXPECT_FALSE(rig.TakeScriptRun());
  // A click while auto runs stops auto and ends the page.
  rig.Click();
  EXPECT_EQ(game.GetSystemParam(6), 0);
  EXPECT_TRUE(rig.TakeScriptRun());
}

TEST(PrintMessageReveal, SkipPassesReadPagesAndStopsOnUnreadOnes) {
  CPrintMessageRig rig;
  CMessageTestGame& game = rig.Game();
  rig.Enter();
  game.SetMessageRead(3, -1);
  game.SetSkipMode(1);

  // A read page is passed at once.
  game.SystemCommand(0x22220001, 3, "read before", 0);
  rig.TakeScriptRun();
  rig.Step();
  EXPECT_TRUE(rig.TakeScriptRun());
  EXPECT_EQ(rig.Mode().revealing, 0);

  // An unread page reveals and waits; skip stays on until a click.
  game.SystemCommand(0x22220001, 4, "name\r\nnot read before this", 0);
  rig.Step();
  EXPECT_FALSE(rig.TakeScriptRun());
  EXPECT_EQ(rig.Mode().revealing, 1);
  rig.Mode().revealing = 0;
  for (int i = 0; i < 5; ++i) rig.Step();
  EXPECT_FALSE(rig.TakeScriptRun());
  EXPECT_EQ(game.GetSkipMode(), 1);
  rig.Click();
  EXPECT_EQ(game.GetSkipMode(), 0);
  EXPECT_TRUE(rig.TakeScriptRun());

  // With skip all set, an unread page goes by too.
  game.SetSystemParam(2, 1);
  rig.Enter();
  game.SetSkipMode(1);
  game.SystemCommand(0x22220001, 9, "unread", 0);
  rig.Step();
  EXPECT_TRUE(rig.TakeScriptRun());
  EXPECT_EQ(game.IsMessageRead(9, -1), 1);
}

TEST(PrintMessageInput, WheelUpOpensTheBackLogOnlyOnACompletePage) {
  CPrintMessageRig rig;
  rig.Enter();
  rig.Mode().SetMessage(kWindow, 1, "name\r\na line that takes frames", 0);
  rig.Mouse().wheel = 1;
  EXPECT_EQ(rig.Step(), -1);
  EXPECT_EQ(rig.Mode().revealing, 1);
  rig.Mode().revealing = 0;
  rig.Mouse().wheel = 1;
  EXPECT_EQ(rig.Step(), 7);
  ASSERT_NE(rig.Game().GetModeObject(7), nullptr);
  EXPECT_EQ(rig.Game().GetModeObject(7)->GetReturnMode(), 10);
  EXPECT_FALSE(rig.TakeScriptRun());
}

TEST(PrintMessageInput, RightClickHidesTheWindowAndAnyClickShowsIt) {
  CPrintMessageRig rig;
  CCommonPrintMessage& m = rig.Mode();
  rig.Enter();
  m.SetMessage(kWindow, 1, "text", 0);
  m.revealing = 0;
  rig.Mouse().rightClicked = 1;
  rig.Step();
  EXPECT_EQ(m.windowHidden, 1);
  rig.Mouse().rightClicked = 1;
  rig.Step();
  EXPECT_EQ(m.windowHidden, 0);
  rig.Mouse().rightClicked = 1;
  rig.Step();
  rig.Click();  // shows the window again, does not end the page
  EXPECT_EQ(m.windowHidden, 0);
  EXPECT_FALSE(rig.TakeScriptRun());
  // A script that forces auto keeps the window shown.
  rig.Game().SetAutoMode(1);
  rig.Mouse().rightClicked = 1;
  rig.Step();
  EXPECT_EQ(m.windowHidden, 0);
}

TEST(PrintMessageInput, TimedWaitsAndWipesRunTheirFramesOrEndOnAClick) {
  CPrintMessageRig rig;
  CMessageTestGame& game = rig.Game();
  rig.Enter();
  Command(game, 0x22220004, {3});
  EXPECT_EQ(rig.Mode().currentKind, CCommonPrintMessage::kKindWait);
  rig.Step();
  rig.Step();
  EXPECT_FALSE(rig.TakeScriptRun());
  rig.Step();
  EXPECT_TRUE(rig.TakeScriptRun());

  Command(game, 0x22220004, {30});
  rig.Click();
  EXPECT_TRUE(rig.TakeScriptRun());
  // A wipe runs its frames; a click ends it at once.
  Command(game, 0x22220005, {1, 2});
  EXPECT_EQ(rig.Mode().currentKind, CCommonPrintMessage::kKindWipe);
  rig.Step();
  EXPECT_FALSE(rig.TakeScriptRun());
  rig.Step();
  EXPECT_TRUE(rig.TakeScriptRun());
  Command(game, 0x22220005, {1, 40});
  rig.Click();
  EXPECT_TRUE(rig.TakeScriptRun());
  EXPECT_EQ(rig.Mode().wipeFrame, 40);
  // The next message makes it a window page again.
  game.SystemCommand(0x22220001, 1, "text", 0);
  EXPECT_EQ(rig.Mode().currentKind, kWindow);
}

// --- drawing -----------------------------------------------------------------------------

TEST(PrintMessageDraw, RevealCarriesTheBudgetIntoTheNextLine) {
  CPrintMessageRig rig;
  CCommonPrintMessage& m = rig.Mode();
  rig.Enter();  // speed 60: three characters a 50-ms frame
  m.SetMessage(kFull, 1, "abcde\r\nfghij", 0);
  struct SFrame {
    int32_t first, second;
  };
  const SFrame frames[] = {{3, 0}, {5, 1}, {5, 4}, {5, 5}};
  bool full = true;
  for (const SFrame& f : frames) {
    rig.Step(50, full);
    full = false;
    EXPECT_EQ(m.revealed[0], f.first);
    EXPECT_EQ(m.revealed[1], f.second);
  }
  EXPECT_EQ(m.lineLength[0], 5);
  EXPECT_EQ(m.lineLength[1], 5);
  EXPECT_EQ(m.revealing, 0);
  EXPECT_FALSE(rig.TakeScriptRun());
}

TEST(PrintMessageDraw, NameAlignsWithinItsField) {
  // The first lit column of the name row for each alignment.
  auto nameLeft = [](int32_t center) {
    CPrintMessageRig rig("nameCenterFlag " + std::to_string(center) + "\r\n");
    CCommonPrintMessage& m = rig.Mode();
    m.SetMessage(kWindow, 1, "abc\r\ntext", 0);
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, 0u);
    DirtyRectList.fullRedraw = 1;
    m.DrawMessage(0);
    int32_t left = ScreenPixels.width;
    for (int32_t y = m.nameY; y < m.nameY + m.nameFontSize; ++y) {
      for (int32_t x = 0; x < left; ++x) {
        if (ScreenPixels.pixels[y * ScreenPixels.width + x] & 0xFFFFFF) left = x;
      }
    }
    return left;
  };
  const int32_t leftAligned = nameLeft(0);
  ASSERT_LT(leftAligned, ScreenPixels.width);
  EXPECT_EQ(nameLeft(1) - leftAligned, 21);  // (20 + 1) x 2 free cells / 2
  EXPECT_EQ(nameLeft(2) - leftAligned, 42);
}

TEST(PrintMessageDraw, FullScreenBackgroundFiltersTheStoryInItsRectangles) {
  CPrintMessageRig rig(
      "LPrintBGMode 2\r\nlprintBGMultiR 50\r\nlprintBGClipX 10\r\nlprintBGClipY 10\r\n"
      "lprintBGClipSizeX 20\r\nlprintBGClipSizeY 20\r\nlprintBGScreenEffectNega 1\r\n"
      "lprintBGNegaClipX 100\r\nlprintBGNegaClipY 100\r\n");
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, 0xC8C8C8u);
  rig.Mode().PutLPrintBGEffect();
  auto at = [](int32_t x, int32_t y) { return ScreenPixels.pixels[y * ScreenPixels.width + x] & 0xFFFFFF; };
  EXPECT_EQ(at(15, 15), 0x646464u);  // multiplied by 50 % in all three channels
  EXPECT_EQ(at(35, 15), 0xC8C8C8u);  // outside the rectangle
  EXPECT_EQ(at(105, 105), 0x373737u);  // negated inside its own rectangle
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);
}

// The game date the message screen draws goes with its window: hidden by the
// player, the page shows neither, and both come back together.
TEST(PrintMessageDraw, TheGameDateHidesWithTheWindow) {
  constexpr uint32_t kFont = 0x00FF00;  // every cell of the date and weekday fonts
  CPrintMessageRig rig("gameDateLayerPrintFlag 1\r\ngameDatePrintX 300\r\ngameDatePrintY 200\r\n", "", "",
                       [](CTempGameFolder& f) {
                         WriteVarNames(f, {{120, "year"}, {121, "date"}});
                         WriteSolidSystemPicture(f, "ta_font", 16 * 13, 16, kFont);
                       });
  CCommonPrintMessage& m = rig.Mode();
  rig.Game().SetVar(121, 401);
  rig.Enter();
  m.SetMessage(kWindow, 1, "text", 0);
  m.revealing = 0;
  auto dateShown = [&] {
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, 0u);
    rig.Step(50, true);
    int n = 0;
    for (int32_t y = 200; y < 216; ++y)
      for (int32_t x = 300; x < 400; ++x) n += (ScreenPixels.pixels[y * ScreenPixels.width + x] & 0xFFFFFF) == kFont;
    return n;
  };
  EXPECT_GT(dateShown(), 0);
  rig.Mouse().rightClicked = 1;  // hides the window
  rig.Step();
  ASSERT_EQ(m.windowHidden, 1);
  EXPECT_EQ(dateShown(), 0);
  rig.Click();  // shows it again
  ASSERT_EQ(m.windowHidden, 0);
  EXPECT_GT(dateShown(), 0);
}

TEST(PrintMessageDraw, TimedWaitKeepsThePageTextWithoutACursor) {
  for (int flag : {0, 1}) {
    CPrintMessageRig rig("drawWindowWithMessageFlag " + std::to_string(flag) + "\r\n");
    CMessageTestGame& game = rig.Game();
    rig.Enter();
    game.SystemCommand(0x22220001, 1, "name\r\nvisible text", 0);
    rig.Step(50, true);
    rig.Click();
    ASSERT_EQ(rig.Mode().revealing, 0);
    Command(game, 0x22220004, {10});
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, 0u);
    game.cursor = {};
    rig.Step(50, true);
    bool lit = false;
    const CCommonPrintMessage& m = rig.Mode();
    for (int32_t y = m.printY; y < m.printY + m.fontSize && !lit; ++y) {
      for (int32_t x = m.printX; x < m.printX + 200 && !lit; ++x) {
        lit = ScreenPixels.pixels[y * ScreenPixels.width + x] != 0;
      }
    }
    EXPECT_EQ(lit, flag == 1);
    EXPECT_EQ(game.cursor.kind, -1);
  }
}

TEST(PrintMessageDraw, FullScreenCursorFollowsTheLastCharacter) {
  CPrintMessageRig rig;
  CCommonPrintMessage& m = rig.Mode();
  m.SetMessage(kFull, 1, "one\r\ntwo\r\n0123456789", 0);
  for (int i = 0; i < 3; ++i) m.revealed[i] = m.lineLength[i] = i == 2 ? 10 : 3;
  m.revealing = 0;
  m.DrawMessage(0);
  EXPECT_EQ(rig.Game().cursor.x, 350);
  EXPECT_EQ(rig.Game().cursor.y, 160);
  EXPECT_EQ(rig.Game().cursor.kind, 2);
  // No request while the page is still being revealed.
  rig.Game().cursor = {};
  m.revealing = 1;
  m.revealed[2] = 0;
  m.DrawMessage(0);
  EXPECT_EQ(rig.Game().cursor.kind, -1);
}

TEST(PrintMessageDraw, APageRestartedByALoadAsksForTheCursorOnlyOnceItIsWholeAgain) {
  CPrintMessageRig rig;
  CMessageTestGame& game = rig.Game();
  CCommonPrintMessage& m = rig.Mode();
  rig.Enter();
  // A page of a name and 30 characters at the default speed (3 a frame), shown whole and waiting.
  game.SystemCommand(0x22220001, 1, "name\r\nabcdefghijklmnopqrstuvwxyz0123", 0);
  rig.Step(50, true);
  rig.Click();
  ASSERT_EQ(m.revealing, 0);
  rig.TakeScriptRun();
  // A load puts the page back and draws it again from its first character.
  m.OnRestart();
  int frames = 0;
  for (; frames < 20 && m.revealed[1] < 30; ++frames) {
    game.cursor = {};
    rig.Step(50, frames == 0);
    if (m.revealed[1] < 30) {
      EXPECT_EQ(game.cursor.kind, -1) << frames;
    }
  }
  EXPECT_GT(frames, 2);
  EXPECT_EQ(game.cursor.kind, 0);
  // A click while it comes back shows it whole and does not end it.
  m.OnRestart();
  rig.Step(50, true);
  rig.Click();
  EXPECT_FALSE(rig.TakeScriptRun());
  EXPECT_EQ(m.revealing, 0);
  rig.Click();
  EXPECT_TRUE(rig.TakeScriptRun());
}

}  // namespace
}  // namespace tsumugi::testing
