// The start-up modes, the title and the system menu on a whole headless game:
// the start chain, the logo's fades, skips and cues, the codec check, the
// title's entry and its ways out, and the system menu's enabling rules,
// dialog and opening.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CGame.h"
#include "data/CCommonSystemFile.h"
#include "modes/CCommonNothing.h"
#include "modes/system/CCommonLogo.h"
#include "modes/system/CCommonSystemMenu.h"
#include "modes/system/CCommonTitle.h"
#include "platform/CMyKeyStatus.h"
#include "text/PlayerNames.h"
#include "support/HeadlessGame.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CMenuButtonGrid.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

struct SStartCall {
  int32_t varNumber;
  int32_t value;
};

class CScreensGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::config_;

  int StartGame(int32_t unused, int32_t flag, int32_t varNumber, int32_t value) override {
    starts.push_back({varNumber, value});
    return CGame::StartGame(unused, flag, varNumber, value);
  }
  int QuickSaveLoad(int32_t command) override {
    quickCommands.push_back(command);
    return command == 5 ? 0 : -1;
  }
  int HasQuickSave() override { return quickSaved; }
  int32_t CheckShortcutKeys(int32_t) override { return -1; }

  std::vector<SStartCall> starts;
  std::vector<int32_t> quickCommands;
  int quickSaved = 0;
};

class SystemScreens : public ::testing::Test {
 protected:
  // A game with the given lists ("init/<name>.xtx" each) and its modes made.
  void Open(const std::vector<std::pair<std::string, std::string>>& lists, const std::string& game = "") {
    rig_.Open(game, "sys\r\nstart\r\n", [&](testing::CTempGameFolder& folder) {
      for (const auto& [name, text] : lists) folder.Write("init/" + name + ".xtx", text);
    });
    Game().CreateAllModes();
  }
  CScreensGame& Game() { return *rig_.game_; }
  CMouseState& Mouse() { return *Game().GetMouseState(); }
  CCommonSystemFile& SystemFile() { return *rig_.startUp->SystemFile(); }
  template <class T>
  T* Mode(int32_t n) {
    return dynamic_cast<T*>(Game().GetModeObject(n));
  }
  // Frames until the current mode differs from `from` (at most limit); the count.
  int32_t FramesUntilLeaving(int32_t from, int32_t limit) {
    for (int32_t i = 1; i <= limit; ++i) {
      Game().Frame(50);
      if (Game().CurrentModeNumber() != from) return i;
    }
    return -1;
  }
  void Click(int32_t x, int32_t y, bool right = false) {
    Mouse().x = x;
    Mouse().y = y;
    (right ? Mouse().rightClicked : Mouse().leftClicked) = 1;
  }

  testing::CHeadlessGame<CScreensGame> rig_;
};

TEST_F(SystemScreens, StartChainRunsNothingLogoTitle) {
  Open({{"logo", "logoNumber 1\r\ndefaultFadeInTime 2\r\ndefaultFadeOutTime 2\r\ndefaultKeepTime 2\r\n"}});
  ASSERT_NE(Mode<CCommonNothing>(1), nullptr);
  ASSERT_NE(Mode<CCommonLogo>(2), nullptr);
  ASSERT_NE(Mode<CCommonTitle>(4), nullptr);
  EXPECT_EQ(Game().CurrentModeNumber(), 1);
  EXPECT_EQ(FramesUntilLeaving(1, 5), 1);
  EXPECT_EQ(Game().CurrentModeNumber(), 2);
  // Two frames of each phase, the last one hands over.
  EXPECT_EQ(FramesUntilLeaving(2, 20), 6);
  EXPECT_EQ(Game().CurrentModeNumber(), 4);
}

TEST_F(SystemScreens, LogoFadesAndItsZeroLengthFades) {
  Open({{"logo", "logoNumber 2\r\nuseCustomTimeFlag 1\r\ndefaultFadeInTime 4\r\ndefaultFadeOutTime 5\r\n"
                 "defaultKeepTime 3\r\nfadeInTime2 0\r\nfadeOutTime2 0\r\nkeepTime2 3\r\n"
                 "soundNumber 2\r\nsoundLogo1 2\r\nsoundTime1 1\r\nsoundFilename1 cue\r\nsoundLogo2 9\r\n"
                 "soundFilename2 never\r\n"}});
  CCommonLogo* logo = Mode<CCommonLogo>(2);
  ASSERT_NE(logo, nullptr);
  logo->ClassInit();
  std::vector<int32_t> percents;
  int32_t result = -1;
  int32_t frames = 0;
  while (result == -1 && frames < 40) {
    result = logo->ClassCalcu();
    logo->ClassPrint();
    ++frames;
    if (result == -1) percents.push_back(logo->CurrentLogo() * 1000 + logo->FadePercent());
  }
  EXPECT_EQ(result, 4);
  // Logo 1: fade-in 25 50 75 (100 on entering the keep phase), keep, fade-out
  // 100 80 60 40 20 down to 0. Logo 2 has no fades: 100 throughout, and it
  // gives way one frame after its keep time ends.
  const std::vector<int32_t> expected = {25, 50, 75, 100, 100, 100, 100, 80, 60, 40, 20, 1100, 1100, 1100, 1100, 1100};
  EXPECT_EQ(percents, expected);
  EXPECT_EQ(frames, 17);
  EXPECT_TRUE(logo->SoundCues()[0].played);
  EXPECT_FALSE(logo->SoundCues()[1].played) << "a cue of a logo that does not exist never plays";
}

TEST_F(SystemScreens, LogoWithoutLogosPassesOnAtOnce) {
  Open({{"logo", "logoNumber 0\r\nnextMode config\r\n"}});
  CCommonLogo* logo = Mode<CCommonLogo>(2);
  ASSERT_NE(logo, nullptr);
  logo->ClassInit();
  logo->ClassPrint();
  EXPECT_EQ(logo->ClassCalcu(), 12);
}

TEST_F(SystemScreens, LogoSkipRulesFollowTheTitleEntryCount) {
  Open({{"logo", "logoNumber 3\r\nuseCustomSkipFlag 1\r\nskipOK1 0\r\nskipOK2 2\r\nskipOK3 1\r\n"}});
  CCommonLogo* logo = Mode<CCommonLogo>(2);
  ASSERT_NE(logo, nullptr);
  ASSERT_EQ(Game().TitleEntryCount(), 0);
  struct Case {
    int32_t logoIndex;
    bool titleSeen;
    bool skips;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, false, false}, Case{2, false, true}, Case{1, true, true}}) {
    logo->ClassInit();
    if (c.titleSeen) Game().CountTitleEntry();
    while (logo->CurrentLogo() < c.logoIndex) logo->NextLogo();
    Click(10, 10);
    const int32_t result = logo->ClassCalcu();
    const bool last = c.logoIndex + 1 == logo->LogoNumber();
    const bool skipped = last ? result == 4 : logo->CurrentLogo() == c.logoIndex + 1;
    EXPECT_EQ(skipped, c.skips) << c.logoIndex << " " << c.titleSeen;
  }
}

TEST_F(SystemScreens, NothingChecksTheCodecOncePerRunAndHonoursShiftCtrl) {
  struct Case {
    bool keysHeld;
    int32_t first;
  };
  for (const Case& c : {Case{false, 2}, Case{true, 32}}) {
    rig_.Close();
    Open({{"nothing", "codecCheckFlag 1\r\ncodecLimit 4\r\n"}});
    CCommonNothing* nothing = Mode<CCommonNothing>(1);
    ASSERT_NE(nothing, nullptr);
    // The codec was found usable before; Shift and Ctrl held at start force the error screen.
    Game().ForceCodecState(5);
    if (c.keysHeld) rig_.folder.host.windows.Window()->keysHeld = {16, 17};
    EXPECT_EQ(nothing->ClassCalcu(), c.first) << c.keysHeld;
    // A later visit (a restart from the title) does not check again.
    EXPECT_EQ(nothing->ClassCalcu(), 2);
  }
}

TEST_F(SystemScreens, TitleEntryClearsTheStoryAndCountsOncePerRun) {
  Open({});
  CCommonTitle* title = Mode<CCommonTitle>(4);
  ASSERT_NE(title, nullptr);
  for (int32_t v : {100, 150, 199, 200, 1199, 1200, 1700, 2199}) Game().SetVar(v, 9);
  const int32_t before = SystemFile().GetInt(CCommonSystemFile::kTitleVisitCounterOffset);
  title->ClassInit();
  for (int32_t v : {100, 150, 199, 1200, 1700, 2199}) EXPECT_EQ(Game().GetVar(v), 0) << v;
  EXPECT_EQ(Game().GetVar(200), 9);
  EXPECT_EQ(Game().GetVar(1199), 9);
  title->ClassInit();
  EXPECT_EQ(SystemFile().GetInt(CCommonSystemFile::kTitleVisitCounterOffset), before + 1);
}

TEST_F(SystemScreens, TitleStartAnimationSkipsOnAClickThatChoosesNothing) {
  Open({{"title", "menuStartWaitTime 5\r\nmenuStartEffectTime 10\r\nmenu1button1PrintX 100\r\n"
                  "menu1button1PrintY 100\r\nmenu1button1PrintMode 0\r\nmenu1button1ClickTime 0\r\n"}},
       "resetNameByStartTitle 1\r\ndefaultNameSei ABCDEFGHIJKLMNOPQRST\r\n");
  CCommonTitle* title = Mode<CCommonTitle>(4);
  ASSERT_NE(title, nullptr);
  title->ClassInit();
  // A default name longer than the name buffer is cut to its 15 bytes.
  EXPECT_STREQ(PlayerFamilyName, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(title->ClassCalcu(), -1);
  EXPECT_EQ(title->StartCounter(), 1);
  Click(101, 101);
  EXPECT_EQ(title->ClassCalcu(), -1);
  EXPECT_EQ(title->StartCounter(), 15);
  EXPECT_EQ(title->NewGameRequest(), 0);
  // The next click is taken.
  Click(101, 101);
  EXPECT_EQ(title->ClassCalcu(), -1);
  EXPECT_EQ(title->NewGameRequest(), 1);
}

TEST_F(SystemScreens, TitleRestartsAfterItsTimeWhateverTheMouseDoes) {
  Open({{"title", "autoRestartTime 600\r\nrestartNextMode logo\r\n"}});
  CCommonTitle* title = Mode<CCommonTitle>(4);
  title->ClassInit();
  for (int32_t i = 1; i < 600; ++i) {
    Mouse().x = i % 300;
    Mouse().y = i % 200;
    ASSERT_EQ(title->ClassCalcu(), -1) << i;
  }
  EXPECT_EQ(title->ClassCalcu(), 2);
}

TEST_F(SystemScreens, TitleStartsNewGamesAtItsEntries) {
  // Buttons of 16 x 16 at (100, 100 + 16 i), taken on click; item 5 has no
  // special mode, item 6 opens mode 15; one extension button.
  Open({{"title", "basicButtonNumber 7\r\nextModeNumber 1\r\nextButtonNumber 1\r\nextModeReturnVarName entry\r\n"
                  "basicButtonSpecialMode7 15\r\nmenu1button1PrintX 100\r\nmenu1button1PrintY 100\r\n"
                  "menu1button1PrintMode 0\r\nmenu1button1ClickTime 0\r\n"}},
       "");
  CCommonTitle* title = Mode<CCommonTitle>(4);
  ASSERT_NE(title, nullptr);
  const int32_t entryVar = title->ExtReturnVar();
  struct Case {
    int32_t page;
    int32_t slot;
    int32_t leaves;
    SStartCall start;
  };
  for (const Case& c : {Case{0, 0, -1, {-1, 0}}, Case{0, 5, -1, {entryVar, -1}}, Case{0, 6, 15, {0, 0}},
                        Case{1, 7, -1, {entryVar, 1}}}) {
    Game().starts.clear();
    title->ClassInit();
    title->Grid()->currentPage = c.page;
    title->Grid()->Init();
    Click(101, 100 + 16 * c.slot + 1);
    const int32_t result = title->ClassCalcu();
    EXPECT_EQ(result, c.leaves) << c.slot;
    if (c.leaves == -1) {
      ASSERT_EQ(title->ExitDoneMark(), 1);
      title->ReturnResult();
      ASSERT_EQ(Game().starts.size(), 1u) << c.slot;
      EXPECT_EQ(Game().starts[0].varNumber, c.start.varNumber) << c.slot;
      EXPECT_EQ(Game().starts[0].value, c.start.value) << c.slot;
      EXPECT_EQ(Game().ScriptRunFlag(), 1);
    } else {
      EXPECT_TRUE(Game().starts.empty());
    }
    title->ClearExitDoneMark();
  }
}

TEST_F(SystemScreens, TitleAutomaticTestStartsAGameByItself) {
  Open({}, "autoDebugMode 1\r\nautoDebugWait 3\r\n");
  CCommonTitle* title = Mode<CCommonTitle>(4);
  Game().config_.autoDebugMode = 1;
  Game().config_.autoDebugWait = 3;
  title->ClassInit();
  EXPECT_EQ(title->ClassCalcu(), -1);
  EXPECT_EQ(title->ClassCalcu(), -1);
  EXPECT_EQ(title->NewGameRequest(), 0);
  title->ClassCalcu();
  EXPECT_EQ(title->NewGameRequest(), 1);
  title->ReturnResult();
  ASSERT_EQ(Game().starts.size(), 1u);
  EXPECT_EQ(Game().starts[0].varNumber, -1);
}

class SystemMenu : public SystemScreens {
 protected:
  // Nine items of 16 x 16 at (600, 20 + 16 i), taken on click; the dialog's
  // buttons at (236 + 10, 160 + 100) and 30 pixels right.
  void OpenMenu(const std::string& extra = "", const std::string& game = "") {
    Open({{"SystemMenu", "menu1button1PrintX 600\r\nmenu1button1PrintY 20\r\nmenu1button1PrintMode 0\r\n"
                         "menu1button1ClickTime 0\r\ndialogOkPrintX 10\r\ndialogOkPrintY 100\r\n"
                         "dialogOkPrintMode 0\r\ndialogOkClickTime 0\r\ndialogCancelPrintX 40\r\n"
                         "dialogCancelPrintY 100\r\n" + extra}},
         game);
    menu_ = Mode<CCommonSystemMenu>(13);
    ASSERT_NE(menu_, nullptr);
  }
  // Opens the menu from mode `from` and runs its opening to the end.
  void Enter(int32_t from, bool replay = false) {
    menu_->SetReturnMode(from);
    menu_->SetSceneModeRequest(replay ? 1 : 0);
    menu_->ClassInit();
    for (int32_t i = 0; i < 40 && !menu_->OpeningDone(); ++i) menu_->ClassCalcu();
    ASSERT_TRUE(menu_->OpeningDone());
  }
  int32_t ClickItem(int32_t item, bool right = false) {
    Click(601, 20 + 16 * item + 1, right);
    const int32_t result = menu_->ClassCalcu();
    Mouse().leftClicked = Mouse().rightClicked = 0;
    return result;
  }
  bool Enabled(int32_t item) { return menu_->Grid()->Button(0, item)->enabled != 0; }

  CCommonSystemMenu* menu_ = nullptr;
};

TEST_F(SystemMenu, EnablesItemsByTheModeItWasOpenedFrom) {
  OpenMenu("optionNumber 10\r\nexpOptionCommand10 5\r\n", "quickSaveEnable 1\r\n");
  Game().config_.quickLoadEnable = 1;
  struct Case {
    int32_t from;
    bool replay;
    int quickSaved;
    std::vector<int32_t> disabled;
  };
  // The choice mode allows the backlog by default, so from 9 only the missing quick save is off.
  for (const Case& c : {Case{10, false, 1, {}}, Case{9, false, 0, {9}}, Case{4, false, 1, {3, 4, 5, 6}},
                        Case{10, true, 1, {0, 1, 9}}}) {
    Game().quickSaved = c.quickSaved;
    Enter(c.from, c.replay);
    for (int32_t item = 0; item < 10; ++item) {
      const bool off = std::find(c.disabled.begin(), c.disabled.end(), item) != c.disabled.end();
      EXPECT_EQ(Enabled(item), !off) << "from " << c.from << " item " << item;
    }
  }
  // A disabled item does nothing when clicked.
  Enter(4);
  EXPECT_EQ(ClickItem(4), -1);
  EXPECT_EQ(Game().GetSkipMode(), 0);
}

TEST_F(SystemMenu, ItemsLeaveCloseOrOpenTheDialog) {
  OpenMenu("optionNumber 12\r\nexpOptionMode10 15\r\nexpOptionCommand10 6\r\nexpOptionCommand11 6\r\n"
           "expOptionCommand12 5\r\n");
  Enter(10);
  EXPECT_EQ(ClickItem(5), 7) << "the backlog opens in the same frame";
  Enter(10);
  EXPECT_EQ(ClickItem(4), 10);
  EXPECT_EQ(Game().GetSkipMode(), 1);
  EXPECT_EQ(menu_->ClosingFlag(), 1);
  menu_->ReturnResult();
  EXPECT_EQ(menu_->ClosingFlag(), 0);
  Enter(10);
  EXPECT_EQ(ClickItem(9), 15) << "a mode wins over a command";
  EXPECT_TRUE(Game().quickCommands.empty());
  Enter(10);
  EXPECT_EQ(ClickItem(10), 10) << "a quick save closes the menu";
  Enter(10);
  EXPECT_EQ(ClickItem(11), -1) << "a quick load that took place keeps the loaded game";
  EXPECT_EQ(Game().quickCommands, (std::vector<int32_t>{6, 5}));

  // Item 8 asks first; "dialogCancel", also by a right click, closes the whole menu.
  Enter(10);
  EXPECT_EQ(ClickItem(8), -1);
  ASSERT_EQ(menu_->DialogOpen(), 1);
  Click(5, 5, true);
  EXPECT_EQ(menu_->ClassCalcu(), 10);
  EXPECT_EQ(menu_->ClosingFlag(), 1);
  Enter(10);
  ClickItem(8);
  Click(236 + 11, 160 + 101);
  EXPECT_EQ(menu_->ClassCalcu(), 4);
  // In a replay menu item 8 goes to the scene selection without asking.
  Enter(10, true);
  EXPECT_EQ(ClickItem(8), 18);
  EXPECT_EQ(menu_->DialogOpen(), 0);
}

TEST_F(SystemMenu, OpeningLengthAndClickSkip) {
  OpenMenu("menuPrintType 0\r\n");
  EXPECT_EQ(menu_->OptionNumber(), 9);
  menu_->SetReturnMode(10);
  menu_->ClassInit();
  int32_t frames = 0;
  while (!menu_->OpeningDone() && frames < 100) {
    menu_->ClassCalcu();
    ++frames;
  }
  // Without an animation the items' own progress still runs: a delay of up to
  // two frames, then at least 900 per frame towards 10000.
  EXPECT_GE(frames, 2);
  EXPECT_LE(frames, 14);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_GE(menu_->ItemSpeed(i), 900);
    EXPECT_LT(menu_->ItemSpeed(i), 2700);
  }
  // A click beside the items ends the opening and chooses nothing.
  menu_->ClassInit();
  Click(5, 5);
  EXPECT_EQ(menu_->ClassCalcu(), -1);
  EXPECT_EQ(menu_->OpeningDone(), 1);
  Mouse().leftClicked = 0;
  EXPECT_EQ(menu_->ClassCalcu(), -1);

  // A longer opening takes its time; optionNumber beyond the tables is held to 20.
  rig_.Close();
  OpenMenu("menuPrintTime 20\r\noptionNumber 30\r\n");
  EXPECT_EQ(menu_->OptionNumber(), CCommonSystemMenu::kMaxItems);
  menu_->SetReturnMode(10);
  menu_->ClassInit();
  frames = 0;
  while (!menu_->OpeningDone() && frames < 100) {
    menu_->ClassCalcu();
    ++frames;
  }
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 40);
}

// A click that ends the opening is taken by an item that the last frame showed
// whole (nothing of it left out, though its share may be a little short), and
// by no other: the items appear one after another (nine items, a
// stagger of 526 and a share of 5266 units of 10000, 500 a frame), or stand
// from the first frame without an animation.
TEST_F(SystemMenu, AClickEndingTheOpeningIsTakenByAnItemShownWhole) {
  struct Case {
    const char* setup;
    int32_t steps, item, result;
  };
  for (const Case& c : {Case{"menuPrintType 0\r\n", 0, 0, 6},  // save, drawn as it stands
                        Case{"", 11, 0, 6},                      // 5500: save stands whole
                        Case{"", 10, 0, 6},                      // 5000: 94 %, not a row of 16 left out
                        Case{"", 9, 0, -1},                      // 4500: 85 %, two rows left out
                        Case{"", 11, 7, -1},                     // close is a third in
                        Case{"", 19, 7, 10}}) {                  // 9500: close stands whole
    OpenMenu(c.setup);
    menu_->SetReturnMode(10);
    menu_->ClassInit();
    for (int32_t i = 0; i < c.steps; ++i) menu_->ClassCalcu();
    ASSERT_EQ(menu_->OpeningDone(), 0) << c.setup << c.steps;
    EXPECT_EQ(ClickItem(c.item), c.result) << c.setup << c.steps << " item " << c.item;
    EXPECT_EQ(menu_->OpeningDone(), 1);
    rig_.Close();
  }
}

TEST_F(SystemMenu, OpenSystemModeSetsReturnModesAndTheReplayRequest) {
  OpenMenu();
  Game().SetSceneMode(1);
  EXPECT_EQ(Game().OpenSystemMode(13, 10), 13);
  EXPECT_EQ(menu_->GetReturnMode(), 10);
  EXPECT_EQ(menu_->SceneModeRequest(), 1);
  for (int32_t m : {5, 6, 12}) {
    if (CCommonGeneral* mode = Game().GetModeObject(m)) {
      EXPECT_EQ(mode->GetReturnMode(), 10) << m;
    }
  }
  menu_->ClassInit();
  EXPECT_EQ(menu_->IsReplayMenu(), 1);
  EXPECT_EQ(menu_->SceneModeRequest(), 0);
  // Default keys sit in the items' buttons.
  EXPECT_EQ(menu_->ItemKey(0), 'S');
  EXPECT_EQ(menu_->ItemKey(5), 38);
  EXPECT_EQ(menu_->ItemKey(7), -1);
}

}  // namespace
}  // namespace tsumugi
