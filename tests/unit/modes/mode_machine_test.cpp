#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/WindowMessages.h"
#include "core/CCommonGeneral.h"
#include "core/CGame.h"
#include "core/COmakeClassTable.h"
#include "core/ModeNames.h"
#include "modes/CCommonOpening.h"
#include "platform/CMyKeyStatus.h"
#include "support/TempGameFolder.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

class CTestGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::keyStatus_;
  using CGameCallBack::mouseState_;
};

// A screen that counts its calls and returns a scripted next mode.
class CProbeMode : public CCommonGeneral {
 public:
  CProbeMode(CGameCallBack* game, int32_t number) : CCommonGeneral(game) { modeNumber_ = number; }
  int Init() override { return ++inits, 0; }
  int Calcu() override {
    ++calcus;
    return leaveFor > 0 ? ExitToMode(leaveFor) : -1;
  }
  int Print() override { return ++prints, 0; }
  int ExitMode() override { return ++exits, -1; }
  void FillExitScreen() override { ++fills; }
  void SetExitFade(int32_t type, int32_t time, int32_t fill) {
    exitFadeType_ = type;
    exitTime_ = time;
    fillExitScreenFlag_ = fill;
  }
  void SetSpecialExit(int32_t mode, int32_t type, int32_t time) {
    specialExitMode_ = mode;
    specialExitFadeType_ = type;
    specialExitTime_ = time;
  }
  void SetEnterFade(int32_t type, int32_t time) {
    enterFadeType_ = type;
    enterTime_ = time;
  }
  int inits = 0, calcus = 0, prints = 0, exits = 0, fills = 0;
  int32_t leaveFor = -1;
};

class ModeMachine : public ::testing::Test {
 protected:
  ModeMachine() {
    game_.mouseState_ = &mouse_;
    game_.keyStatus_ = &keys_;
  }
  ~ModeMachine() override {
    game_.ReleaseAllModes();
    game_.mouseState_ = nullptr;
    game_.keyStatus_ = nullptr;
  }
  // Mode n becomes a probe (the game owns it).
  CProbeMode* Probe(int32_t n) {
    auto* mode = new CProbeMode(&game_, n);
    game_.SetModeObject(n, mode);
    return mode;
  }
  // One frame's mode steps in the frame's order.
  int32_t Frame() {
    const int32_t next = game_.RunModeLogic();
    game_.RunModePrint();
    game_.FinishModeExit();
    game_.ApplyModeChange();
    return next;
  }
  void Start(int32_t n) {
    game_.PrepareModeTables();
    game_.SetCurrentMode(n);
  }

  testing::CTempGameFolder folder_;
  CMouseState mouse_;
  CMyKeyStatus keys_;
  CTestGame game_{nullptr, nullptr, nullptr, 800, 600, 32};
};

class ModeFactory : public ModeMachine {};
class ModeBase : public ModeMachine {};

TEST(ModeTable, LooksUpNamesAndNumbers) {
  struct Case {
    const char* text;
    int32_t number;
  };
  for (const Case& c : {Case{"PrintMessage", 10}, Case{"10", 10}, Case{"none", 0}, Case{"CONFIG", 12},
                        Case{"selectplace2", 35}, Case{"printparty", 49}, Case{"150", 150}, Case{"", 0}}) {
    EXPECT_EQ(GetModeNumber(c.text), c.number) << c.text;
  }
  EXPECT_STREQ(GetModeName(1), "nothing");
  EXPECT_STREQ(GetModeName(11), "draw");
  for (int32_t n : {-1, 0, 19, 21, 28, 37, 50, 99, 100, 255}) EXPECT_STREQ(GetModeName(n), "") << n;
}

TEST_F(ModeFactory, MakesEveryModeOnceAndHonoursDisables) {
  struct Case {
    const char* gameList;
    std::set<int32_t> made;
  };
  const std::set<int32_t> standard = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 16, 17, 18, 20, 23, 32, 40};
  std::set<int32_t> switched = standard;
  switched.erase(12);
  switched.insert(22);
  for (const Case& c : {Case{"", standard}, Case{"configClassDisable 1\r\nselectplaceIsDefault 1\r\n", switched}}) {
    testing::CTempGameFolder folder;
    folder.Write("init/game.xtx", c.gameList);
    CTestGame game(nullptr, nullptr, nullptr, 800, 600, 32);
    game.LoadGameSetupList("game", 0);
    game.ReadGameConfig();
    game.CreateAllModes();
    std::set<int32_t> made;
    for (int32_t n = 0; n < 256; ++n) {
      if (CCommonGeneral* mode = game.GetModeObject(n)) {
        made.insert(n);
        EXPECT_EQ(mode->ModeNumber(), n);
        EXPECT_EQ(game.CreateModeObject(n), 0) << "made twice: " << n;
        EXPECT_EQ(game.GetModeObject(n), mode);
      }
    }
    EXPECT_EQ(made, c.made) << c.gameList;
    EXPECT_NE(game.GetCompanionTable(), nullptr);
    // A missing setup list of a screen that is not built yet shows no box.
    EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
  }
}

TEST_F(ModeFactory, OpeningTakesItsNextModeFromItsList) {
  struct Case {
    const char* list;
    int32_t next;
  };
  for (const Case& c : {Case{"nextMode printmessage\r\n", 10}, Case{"nextMode 9\r\n", 9},
                        Case{"nextMode nowhere\r\n", 4}, Case{"", 4}}) {
    folder_.Write("init/opening.xtx", c.list);
    CCommonOpening opening(&game_);
    EXPECT_EQ(opening.NextModeNumber(), c.next) << c.list;
    EXPECT_EQ(opening.ClassCalcu(), c.next);
  }
}

TEST_F(ModeBase, ChangesOnlyAtFrameEndAndEntryResetsTheMouseRecord) {
  Start(4);
  CProbeMode* title = Probe(4);
  CProbeMode* load = Probe(5);
  title->leaveFor = 5;
  // The left button is held through the change and Up and Return were pressed.
  mouse_.leftDown = 1;
  mouse_.leftClicked = 1;
  mouse_.previousLeft = 0;
  keys_.MarkKeyDown(VK_UP);
  keys_.MarkKeyDown(VK_RETURN);
  keys_.MarkKeyDown('A');

  EXPECT_EQ(game_.RunModeLogic(), 5);
  EXPECT_EQ(game_.CurrentModeNumber(), 4);  // still the old mode while it draws
  game_.RunModePrint();
  EXPECT_EQ(title->prints, 1);
  EXPECT_EQ(load->inits, 0);
  game_.FinishModeExit();
  EXPECT_EQ(title->ExitDoneMark(), 0);
  game_.ApplyModeChange();

  EXPECT_EQ(game_.CurrentModeNumber(), 5);
  EXPECT_EQ(title->exits, 1);
  EXPECT_EQ(load->inits, 1);
  EXPECT_EQ(mouse_.previousLeft, 1);
  EXPECT_EQ(mouse_.leftClicked, 0);
  EXPECT_EQ(keys_.State(VK_UP), 0);
  EXPECT_EQ(keys_.State(VK_RETURN), 0);
  EXPECT_EQ(keys_.State('A'), CMyKeyStatus::kPressed);
  // The next frame stays in mode 5.
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(load->calcus, 1);
  EXPECT_EQ(load->inits, 1);
}

TEST_F(ModeBase, ExitToModeGivesMinusOneWhileTheExitFadeRuns) {
  Start(4);
  CProbeMode* mode = Probe(4);
  mode->SetExitFade(2, 10, 1);
  EXPECT_EQ(mode->ExitToMode(5), -1);
  for (int frame = 1; frame <= 9; ++frame) {
    EXPECT_EQ(mode->ClassCalcu(), -1) << frame;
    EXPECT_EQ(mode->FadePhase(), 2);
    EXPECT_EQ(mode->ExitDoneMark(), 0);
  }
  EXPECT_EQ(mode->ClassCalcu(), 5);
  EXPECT_EQ(mode->fills, 1);
  EXPECT_EQ(mode->ExitDoneMark(), 1);
  EXPECT_EQ(mode->calcus, 0);  // the screen's own logic never ran during the fade
  mode->ClassPrint();
  EXPECT_EQ(mode->prints, 0);  // the fade frame draws the fade, not the screen

  // Without a fade, and with a fade of no frames, the exit finishes at once.
  for (int32_t time : {10, 0}) {
    CProbeMode plain(&game_, 6);
    plain.SetExitFade(time == 0 ? 2 : 0, time, 0);
    EXPECT_EQ(plain.ExitToMode(5), 5);
    EXPECT_EQ(plain.ExitDoneMark(), 1);
  }
  // The special set applies only when leaving for its mode.
  CProbeMode special(&game_, 7);
  special.SetSpecialExit(4, -1, 3);
  EXPECT_EQ(special.ExitToMode(5), 5);
  EXPECT_EQ(special.ExitToMode(4), -1);
  EXPECT_EQ(special.ClassCalcu(), -1);
  EXPECT_EQ(special.ClassCalcu(), -1);
  EXPECT_EQ(special.ClassCalcu(), 4);
}

TEST_F(ModeBase, EnterFadeHoldsBackTheScreenLogic) {
  Start(4);
  CProbeMode* mode = Probe(4);
  mode->SetEnterFade(-1, 10);
  mode->ClassInit();
  EXPECT_EQ(mode->prints, 1);  // drawn once whole for the fade's end picture
  for (int frame = 1; frame <= 10; ++frame) mode->ClassCalcu();
  EXPECT_EQ(mode->calcus, 0);
  mode->ClassCalcu();
  EXPECT_EQ(mode->calcus, 1);
  // A click ends the fade on that frame; the logic runs from the next one.
  mode->ClassInit();
  mode->ClassCalcu();
  mouse_.leftClicked = 1;
  mode->ClassCalcu();
  mouse_.leftClicked = 0;
  EXPECT_EQ(mode->calcus, 1);
  mode->ClassCalcu();
  EXPECT_EQ(mode->calcus, 2);
}

TEST_F(ModeBase, CompanionsStartAndEndWithTheCurrentMode) {
  Start(10);
  CProbeMode* message = Probe(10);
  CProbeMode* choice = Probe(9);
  CProbeMode* config = Probe(12);
  CProbeMode* menu = Probe(13);
  Probe(4);
  COmakeClassTable& table = *game_.GetCompanionTable();
  table.entries[10][0] = 12 * 256 + 6;
  table.entries[9][3] = 12 * 256 + 6;
  table.entries[9][4] = 13 * 256 + 2;

  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(config->calcus, 1);
  EXPECT_EQ(config->prints, 1);
  // While the companion runs a fade of its own it is skipped without 0x20/0x40.
  config->SetEnterFade(-1, 2);
  config->ClassInit();
  config->ClassCalcu();  // its fade phase is now 1
  const int calcus = config->calcus, prints = config->prints;
  Frame();
  EXPECT_EQ(config->calcus, calcus);
  EXPECT_EQ(config->prints, prints);
  config->SetEnterFade(0, 0);
  config->ClassInit();
  config->inits = 0;

  message->leaveFor = 9;
  Frame();
  EXPECT_EQ(game_.CurrentModeNumber(), 9);
  EXPECT_EQ(choice->inits, 1);
  EXPECT_EQ(config->inits, 0);  // shared by both rows: keeps running untouched
  EXPECT_EQ(config->exits, 0);
  EXPECT_EQ(menu->inits, 1);
  Frame();
  EXPECT_EQ(menu->calcus, 1);
  EXPECT_EQ(menu->prints, 0);  // logic flag only

  choice->leaveFor = 4;
  Frame();
  EXPECT_EQ(game_.CurrentModeNumber(), 4);
  EXPECT_EQ(config->exits, 1);
  EXPECT_EQ(menu->exits, 1);
}

TEST_F(ModeBase, OutOfRangeModeNumbersIndexNothing) {
  Start(4);
  CProbeMode* title = Probe(4);
  title->leaveFor = 150;
  Frame();
  EXPECT_EQ(game_.CurrentModeNumber(), 150);
  EXPECT_EQ(game_.GetModeObject(150), nullptr);
  EXPECT_EQ(game_.CreateModeObject(150), 0);
  EXPECT_EQ(game_.IsModeDisabled(150), 0);
  EXPECT_EQ(Frame(), -1);  // no object: no logic, no drawing
  // The change takes the low byte of the next mode.
  game_.SetNextMode(0x104);
  game_.ApplyModeChange();
  EXPECT_EQ(game_.CurrentModeNumber(), 4);
  EXPECT_EQ(title->inits, 1);
  // Companion entries that name no mode are skipped.
  COmakeClassTable& table = *game_.GetCompanionTable();
  table.entries[4][0] = 150 * 256 + 6;
  table.entries[4][1] = -(5 * 256) - 6;
  title->leaveFor = -1;
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(COmakeClassTable::CompanionMode(150 * 256), 0);
  EXPECT_EQ(table.Row(100), nullptr);
  game_.SetModeObject(200, new CProbeMode(&game_, 200));  // freed, never stored
  EXPECT_EQ(game_.GetModeObject(200), nullptr);
}

}  // namespace
}  // namespace tsumugi
