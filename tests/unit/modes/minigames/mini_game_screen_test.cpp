// The mini-game screen on a whole headless game: the areas of the list with
// their running defaults, the start check of the mode base (nothing before a
// menu shows the areas, the hover cursor, the first of two overlapping areas,
// buttons that follow their variables as the menu is shown), the entry (the
// game of the area, the exit position, the description pages, the CG pictures
// picked), the rewards of a clear (variables, CGs, scenes) and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/CGame.h"
#include "ui/CMouseState.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "data/ListScramble.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/CSystemPictureCache.h"
#include "graphics/ScreenPixels.h"
#include "lib/DwqWriter.h"
#include "lib/SceneTableWriter.h"
#include "modes/minigames/CAllMiniGame.h"
#include "modes/minigames/CCommonMiniGame.h"
#include "modes/minigames/CMiniGameChange.h"
#include "modes/minigames/CMiniGameCross.h"
#include "modes/minigames/CMiniGameGolf.h"
#include "modes/system/SystemModeSetup.h"
#include "support/HeadlessGame.h"
#include "support/SolidPicture.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {
namespace {

constexpr int32_t kTitle = 4;
constexpr int32_t kExtras = 15;
constexpr int32_t kMiniGame = 40;

class CMiniGameTestGame : public CGame {
 public:
  using CGame::CGame;
  std::vector<int32_t> sounds;
  int PlaySystemSound(int32_t n, int32_t volumeType) override {
    sounds.push_back(n);
    return CGame::PlaySystemSound(n, volumeType);
  }
};

void WriteVarNames(testing::CTempGameFolder& folder, const std::vector<std::pair<int32_t, std::string>>& named) {
  std::string text;
  for (int32_t i = 0; i < 2200; ++i) {
    std::string name = "v" + std::to_string(i);
    for (const auto& [n, given] : named) {
      if (n == i) name = given;
    }
    text += name + "\r\n";
  }
  ScrambleListBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
  folder.Write("spt/var2.fxf", text);
}

void WritePicture(testing::CTempGameFolder& folder, const std::string& path, int32_t w, int32_t h, uint32_t colour) {
  tools::SDwqPicture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w * h), colour);
  p.mask.assign(p.pixels.size(), 255);
  folder.Write("dwq/" + path + ".dwq", tools::BuildDwq(p));
}

// Area 1 (Change) and area 2 (Cross) on the title side by side, area 3 (no
// game) on the extras menu behind a variable.
const char* const kList =
    "addMiniGame 2\r\nminiGame1 2\r\nminiGame2 4\r\nminiGameCheckNumber 3\r\n"
    "miniGameCheckMode1 title\r\nminiGameCheckX1 100\r\nminiGameCheckY1 40\r\n"
    "miniGameCheckSizeX1 50\r\nminiGameCheckSizeY1 30\r\n"
    "miniGameCheckMode3 15\r\ncheckVarName3 gate\r\n"
    "setVarName1 reward1\r\nsetVarName2 reward2\r\nsetVarType2 2\r\n"
    "setCGNumber1 2\r\nsetCGPlayer1 1\r\nsetCGParam1 2\r\nsetCGPlayer1_2 1\r\nsetCGParam1_2 3\r\n"
    "miniGameDescNumber2 2\r\nminiGameDescFileName2_1 page1\r\n"
    "exitPrintX 10\r\nexitPrintY 10\r\nexitSizeX 40\r\nexitSizeY 20\r\nexitFilename exitbutton\r\n"
    "exitPrintX1 700\r\nexitPrintY1 550\r\n"
    "miniGameclickSound 3\r\nminiGameclearSound 5\r\nminiGamegoodSound 0\r\n";

class MiniGameScreen : public ::testing::Test {
 protected:
  void Open(const std::string& list = kList, const std::string& title = "miniGameFlag 1\r\n",
            const std::string& cgList = "ev01a\r\n@ev01b\r\n!ev01c\r\n@!ev01d\r\nTAx01\r\n",
            const std::function<void(testing::CTempGameFolder&)>& more = {}) {
    rig_.Open("", "sys\r\nstart\r\n", [&](testing::CTempGameFolder& folder) {
      if (more) more(folder);
      folder.Write("init/miniGame.xtx", list);
      folder.Write("init/title.xtx", title);
      folder.Write("init/omake.xtx", "miniGameFlag 1\r\n");
      folder.Write("spt/cglist01.xtx", cgList);
      WriteVarNames(folder, {{300, "reward1"}, {301, "reward2"}, {302, "gate"}});
      WritePicture(folder, "ev/ev01a", 800, 600, 0x00AA0000);
      WritePicture(folder, "ev/ev01b", 800, 600, 0x0000AA00);
      WritePicture(folder, "ev/ev01c", 800, 600, 0x000000AA);
      WritePicture(folder, "sys/zrvlogo", 800, 600, 0x00101010);
      testing::WriteSolidSystemPicture(folder, "exitbutton", 40, 80, 0x00FFFF00);
      testing::WriteSolidSystemPicture(folder, "page1", 800, 600, 0x00123456);
    });
    rig_.FitToDesktop();
    Game().CreateAllModes();
  }
  CMiniGameTestGame& Game() { return *rig_.game_; }
  CCommonMiniGame* Screen() { return dynamic_cast<CCommonMiniGame*>(Game().GetModeObject(kMiniGame)); }
  CMouseState& Mouse() { return *Game().GetMouseState(); }
  CCommonSystemFile& SystemFile() { return *rig_.startUp->SystemFile(); }
  void Enter(int32_t mode) {
    Game().SetNextMode(mode);
    Game().ApplyModeChange();
  }
  void Point(int32_t x, int32_t y) {
    rig_.folder.host.windows.Window()->WarpMouse(x, y);
    Mouse().x = x;
    Mouse().y = y;
  }
  // A frame with a left click at (x, y).
  void ClickFrame(int32_t x, int32_t y) {
    Point(x, y);
    Mouse().leftClicked = 1;
    Game().Frame(50);
  }
  // From the title into area n's game.
  void StartArea(int32_t x, int32_t y) {
    Enter(kTitle);
    Game().Frame(50);
    ClickFrame(x, y);
    ASSERT_EQ(Game().CurrentModeNumber(), kMiniGame);
  }
  CMiniGameBase* Running() { return Screen()->Set()->Game(Screen()->CurrentGame()); }
  // Frames until the mode is another than now (at most limit); the mode then.
  int32_t RunUntilLeaving(int32_t limit = 40) {
    const int32_t now = Game().CurrentModeNumber();
    for (int32_t i = 0; i < limit && Game().CurrentModeNumber() == now; ++i) Game().Frame(50);
    return Game().CurrentModeNumber();
  }
  // Two games started by area buttons: the first at (100, 100), 40 x 20 in
  // magenta, the second at (200, 100); keys: more of the list; title: the
  // title's list. The area buttons.
  CCommonButtonGroup* OpenAreaButtons(const std::string& keys, const std::string& title) {
    Open("addMiniGame 2\r\nminiGame1 2\r\nminiGame2 4\r\nareaButtonMode 1\r\n" + keys +
             "minigameButton1PrintX 100\r\nminigameButton1PrintY 100\r\nminigameButton1SizeX 40\r\n"
             "minigameButton1SizeY 20\r\nminigameButton1Filename areabutton\r\nminigameButton1ClickTime 0\r\n"
             "minigameButton2PrintX 200\r\n",
         title);
    testing::WriteSolidSystemPicture(rig_.folder, "areabutton", 40, 80, 0x00FF00FF);
    return Screen()->AreaButtons();
  }
  void SeeAllCGs() {
    for (int32_t g = 0; g < 5; ++g) SystemFile().SetCGFlag(0, g);
  }

  testing::CHeadlessGame<CMiniGameTestGame> rig_;
};

TEST_F(MiniGameScreen, AreasCarryTheirDefaultsFromOneToTheNext) {
  Open();
  CCommonMiniGame* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->AreaCount(), 3);
  const auto* a1 = screen->Area(0);
  const auto* a2 = screen->Area(1);
  const auto* a3 = screen->Area(2);
  EXPECT_EQ(a1->mode, kTitle);
  EXPECT_EQ(a2->mode, kTitle);
  EXPECT_EQ(a2->x, 150);
  EXPECT_EQ(a2->y, 40);
  EXPECT_EQ(a2->width, 50);
  EXPECT_EQ(a2->height, 30);
  EXPECT_EQ(a3->mode, kExtras);
  EXPECT_EQ(a3->x, 200);
  EXPECT_EQ(a3->checkVar, 302);
  EXPECT_EQ(a1->rewardVar, 300);
  EXPECT_EQ(a1->rewardType, CCommonMiniGame::kRewardSet);
  EXPECT_EQ(a2->rewardType, CCommonMiniGame::kRewardAdd);
  EXPECT_EQ(a3->rewardType, CCommonMiniGame::kRewardNone);
  ASSERT_EQ(a1->cgRewards.size(), 2u);
  EXPECT_EQ(a1->cgRewards[1].number, 3);
  EXPECT_EQ(a2->descriptions, (std::vector<std::string>{"page1", "bg_desc"}));
  EXPECT_EQ(a1->exit.x, 700);
  EXPECT_EQ(a2->exit.x, 10);
  EXPECT_EQ(screen->Set()->GameCount(), 2);
  EXPECT_NE(dynamic_cast<CMiniGameCross*>(screen->Set()->Game(1)), nullptr);
  EXPECT_EQ(screen->SoundNumber(0), 3);
  EXPECT_EQ(screen->SoundNumber(1), -1);  // 0 is no sound
  EXPECT_EQ(screen->SoundNumber(4), 5);
}

TEST_F(MiniGameScreen, HugeAreasStayInsideTheNumbers) {
  Open("addMiniGame 3\r\nminiGameCheckX1 2147483000\r\nminiGameCheckSizeX1 2147483647\r\n"
       "miniGameDescNumber1 99999999\r\nsetCGNumber1 99999\r\nminiGameCheckNumber 3\r\n");
  ASSERT_EQ(Screen()->AreaCount(), 3);
  // However large the numbers the list gives, the areas follow on without wrapping.
  const int64_t step = int64_t{Screen()->Area(0)->x} + Screen()->Area(0)->width;
  EXPECT_EQ(Screen()->Area(1)->x, std::min<int64_t>(step, INT32_MAX));
  EXPECT_GE(Screen()->Area(2)->x, Screen()->Area(1)->x);
  EXPECT_EQ(Screen()->Area(0)->descriptions.size(), 100u);
  EXPECT_EQ(Screen()->Area(0)->cgRewards.size(), 127u);
  Enter(kExtras);
  EXPECT_EQ(Game().CheckMiniGameArea(kExtras), 0);
}

TEST_F(MiniGameScreen, AMissingFirstEntryMovesTheNextGameToIndexZero) {
  Open("addMiniGame 2\r\nminiGame2 4\r\nminiGameCheckMode1 4\r\n");
  EXPECT_EQ(Screen()->Set()->GameCount(), 1);
  EXPECT_NE(dynamic_cast<CMiniGameCross*>(Screen()->Set()->Game(0)), nullptr);
  EXPECT_EQ(Screen()->AreaCount(), 2);
}

TEST_F(MiniGameScreen, AreasAnswerOnlyAfterAMenuShowedThem) {
  Open();
  Point(110, 50);
  Mouse().leftClicked = 1;
  EXPECT_EQ(Game().CheckMiniGameArea(kTitle), 0);
  EXPECT_EQ(Game().MiniGameHover(), 0);
  // The title shows its areas; every mode entry hides them first.
  Enter(kTitle);
  EXPECT_EQ(Screen()->AppearMode(), kTitle);
  Enter(kExtras);
  EXPECT_EQ(Screen()->AppearMode(), kExtras);
  Screen()->HideStartAreas();
  EXPECT_EQ(Game().CheckMiniGameArea(kExtras), 0);
}

TEST_F(MiniGameScreen, HoveringSetsTheCursorFormAndAClickStartsTheAreasGame) {
  Open();
  Enter(kTitle);
  Point(160, 50);
  EXPECT_EQ(Game().CheckMiniGameArea(kTitle), 0);
  EXPECT_EQ(Game().MiniGameHover(), 1);
  Game().Frame(50);  // the frame draws the cursor and forgets the hover
  EXPECT_EQ(Game().MiniGameHover(), 0);
  EXPECT_EQ(Game().CurrentModeNumber(), kTitle);
  ClickFrame(160, 50);
  EXPECT_EQ(Game().CurrentModeNumber(), kMiniGame);
  EXPECT_EQ(Screen()->CurrentGame(), 1);
  EXPECT_EQ(Screen()->GetReturnMode(), kTitle);
  // The extras menu's area waits on its variable.
  Enter(kExtras);
  Point(210, 50);
  EXPECT_EQ(Game().CheckMiniGameArea(kExtras), 0);
  Game().SetVar(302, 1);
  EXPECT_EQ(Game().CheckMiniGameArea(kExtras), 0);  // no click: only the hover
  EXPECT_EQ(Game().MiniGameHover(), 1);
}

TEST_F(MiniGameScreen, TheCursorPointsOverAnAreaForThatFrame) {
  // A cursor sheet of two rows: the arrow red, the pointing form green.
  Open(kList, "miniGameFlag 1\r\n", "ev01a\r\n", [](testing::CTempGameFolder& folder) {
    tools::SDwqPicture sheet;
    sheet.width = 8;
    sheet.height = 16;
    sheet.pixels.assign(64, 0x00FF0000);
    sheet.pixels.resize(128, 0x0000FF00);
    sheet.mask.assign(128, 255);
    folder.Write("dwq/sys/cursorsheet.dwq", tools::BuildDwq(sheet));
    folder.Write("init/gameMouse.xtx", "fileNameMouse cursorsheet\r\nsizeX 8\r\nsizeY 8\r\n");
  });
  Enter(kTitle);
  Point(400, 300);
  Game().Frame(50);
  EXPECT_EQ(ScreenPixels.pixels[302 * 800 + 402] & 0xFFFFFF, 0xFF0000u);
  Point(110, 50);
  Game().Frame(50);
  EXPECT_EQ(ScreenPixels.pixels[52 * 800 + 112] & 0xFFFFFF, 0x00FF00u);
}

TEST_F(MiniGameScreen, OfTwoOverlappingAreasTheFirstListedWins) {
  Open("addMiniGame 2\r\nminiGame1 2\r\nminiGame2 4\r\nminiGameCheckMode1 title\r\n"
       "miniGameCheckX1 0\r\nminiGameCheckY1 0\r\nminiGameCheckSizeX1 300\r\nminiGameCheckSizeY1 300\r\n"
       "miniGameCheckX2 100\r\nminiGameCheckY2 100\r\n");
  StartArea(120, 120);
  EXPECT_EQ(Screen()->CurrentGame(), 0);
}

TEST_F(MiniGameScreen, TheTitleShowsNoAreaUnlessItsKeysNameIt) {
  Open("addMiniGame 1\r\nminiGame1 2\r\nminiGameCheckX1 0\r\nminiGameCheckY1 0\r\n");
  Enter(kTitle);
  Point(5, 5);
  Mouse().leftClicked = 1;
  EXPECT_EQ(Game().CheckMiniGameArea(kTitle), 0);
  EXPECT_EQ(Game().MiniGameHover(), 0);
  Enter(kExtras);
  Mouse().leftClicked = 1;
  EXPECT_EQ(Game().CheckMiniGameArea(kExtras), 1);
}

TEST_F(MiniGameScreen, EntryGivesTheGameTwoSeenCGsAndTheExitItsPlace) {
  Open();
  SeeAllCGs();
  StartArea(110, 50);
  CCommonMiniGame* screen = Screen();
  // Seen: ev01a, the variant @ev01b (off), !ev01c, @!ev01d (off) and TAx01 (never).
  EXPECT_EQ(screen->Candidates(), (std::vector<int32_t>{0, 2}));
  EXPECT_NE(screen->PickedName(0), screen->PickedName(1));
  EXPECT_EQ(screen->ExitButton()->printX, 700);
  EXPECT_EQ(screen->ExitButton()->printY, 550);
  CAllEffect* effects = Game().GetEffectHolder()->manager;
  EXPECT_STREQ(effects->GetLayerPicture(0)->name, ("ev\\" + screen->PickedName(0)).c_str());
  EXPECT_EQ(Running(), screen->Set()->Game(0));
  EXPECT_EQ(screen->Set()->firstPicture, effects->GetLayerPicture(0));
}

// A start that never opens the screen decodes no set picture; the games are
// laid out with the sizes of the keys all the same, and the first entry hands
// them the pictures.
TEST_F(MiniGameScreen, SetPicturesAreReadOnTheFirstEntryOnly) {
  const auto cached = [](const char* name) {
    for (int32_t i = 0; TheSystemPictureCache && i < TheSystemPictureCache->count; ++i) {
      if (std::string(TheSystemPictureCache->names[i]) == name) return true;
    }
    return false;
  };
  Open("addMiniGame 1\r\nminiGame1 8\r\nminiGameCheckMode1 title\r\nminiGameCheckX1 100\r\nminiGameCheckY1 40\r\n"
       "miniGameCheckSizeX1 50\r\nminiGameCheckSizeY1 30\r\ntrumpPicFileName mycards\r\ntrumpPicSizeX 40\r\n"
       "trumpPicSizeY 60\r\nmahjongPicFileName mytiles\r\n",
       "miniGameFlag 1\r\n", "ev01a\r\n", [](testing::CTempGameFolder& folder) {
         testing::WriteSolidSystemPicture(folder, "mycards", 400, 540, 0x00204060);
         testing::WriteSolidSystemPicture(folder, "mytiles", 160, 160, 0x00604020);
       });
  CAllMiniGame* set = Screen()->Set();
  auto* golf = dynamic_cast<CMiniGameGolf*>(set->Game(0));
  ASSERT_NE(golf, nullptr);
  Enter(kTitle);
  for (int32_t i = 0; i < 3; ++i) Game().Frame(50);
  EXPECT_FALSE(cached("mycards"));
  EXPECT_FALSE(cached("mytiles"));
  EXPECT_EQ(set->setPictures[CAllMiniGame::kSetTrump], nullptr);
  EXPECT_EQ(golf->cards.cardWidth, 40);
  EXPECT_EQ(golf->cards.cardHeight, 60);

  ClickFrame(110, 50);
  ASSERT_EQ(Game().CurrentModeNumber(), kMiniGame);
  CPicture* cards = set->setPictures[CAllMiniGame::kSetTrump];
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(cards, Game().GetSystemPicture("mycards", 0));
  EXPECT_EQ(cards->width, 400);
  EXPECT_EQ(set->narrow[CAllMiniGame::kSetTrump], 1);
  EXPECT_EQ(set->setPictures[CAllMiniGame::kSetMahjong], Game().GetSystemPicture("mytiles", 0));
  EXPECT_EQ(golf->cards.sheet, cards);
  EXPECT_EQ(golf->cards.narrow, 1);
  EXPECT_EQ(golf->cards.cardWidth, 40);
}

TEST_F(MiniGameScreen, VariantsCountWithTheVariantFlag) {
  Open(std::string(kList) + "sabunOkFlag 1\r\n");
  SeeAllCGs();
  StartArea(110, 50);
  EXPECT_EQ(Screen()->Candidates(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(MiniGameScreen, MarkedCellsGoWithoutTheAllFlagEvenAfterAVariantMark) {
  Open(std::string(kList) + "sabunOkFlag 1\r\nallOkFlag 0\r\n");
  SeeAllCGs();
  StartArea(110, 50);
  EXPECT_EQ(Screen()->Candidates(), (std::vector<int32_t>{0, 1}));
}

TEST_F(MiniGameScreen, OneCandidateMakesTheSecondPictureAPlainBlueScreen) {
  Open(kList, "miniGameFlag 1\r\n", "ev01a\r\n");
  SystemFile().SetCGFlag(0, 0);
  StartArea(110, 50);
  EXPECT_EQ(Screen()->PickedName(0), "ev01a");
  EXPECT_EQ(Screen()->PickedName(1), "ev01a");
  CPicture* second = Game().GetEffectHolder()->manager->GetLayerPicture(1);
  EXPECT_EQ(second->width, 800);
  EXPECT_EQ(second->Pixels32()[12345] & 0xFFFFFF, 0x004080u);
  EXPECT_EQ(second->name[0], '\0');
}

TEST_F(MiniGameScreen, WithNothingSeenTheFirstPictureIsTheNoCGPicture) {
  Open();
  StartArea(110, 50);
  EXPECT_EQ(Screen()->CandidateCount(), 0);
  EXPECT_EQ(Screen()->PickedName(0), "zrvlogo");
  EXPECT_STREQ(Game().GetEffectHolder()->manager->GetLayerPicture(0)->name, "sys\\zrvlogo");
}

TEST_F(MiniGameScreen, DescriptionPagesTurnOnLeftClicksOnlyAndHideTheExit) {
  Open();
  StartArea(160, 50);
  CCommonMiniGame* screen = Screen();
  EXPECT_EQ(screen->DescriptionPageCount(), 2);
  Game().Frame(50);
  // A click on the exit button only turns the page.
  ClickFrame(15, 15);
  EXPECT_EQ(screen->DescriptionPage(), 1);
  Mouse().rightClicked = 1;
  Game().Frame(50);
  EXPECT_EQ(screen->DescriptionPage(), 1);
  ClickFrame(400, 300);
  EXPECT_EQ(screen->DescriptionPage(), 2);
  EXPECT_EQ(Game().CurrentModeNumber(), kMiniGame);
}

TEST_F(MiniGameScreen, AClearRewardsOncePerEntryAndTheExitReturns) {
  Open();
  StartArea(110, 50);
  auto* change = dynamic_cast<CMiniGameChange*>(Running());
  ASSERT_NE(change, nullptr);
  change->cleared = 1;
  for (int32_t i = 0; i < 5; ++i) Game().Frame(50);
  EXPECT_EQ(Game().GetVar(300), 1);
  EXPECT_EQ(SystemFile().CheckCGFlag(0, 1), 1);
  EXPECT_EQ(SystemFile().CheckCGFlag(0, 2), 1);
  EXPECT_EQ(SystemFile().CheckCGFlag(0, 0), 0);
  // The congratulation picture bounces: it has moved from the centre.
  EXPECT_NE(Screen()->CongratulationPosition().y, 300);
  // The exit button leaves for the title.
  ClickFrame(705, 555);
  EXPECT_EQ(RunUntilLeaving(), kTitle);
}

TEST_F(MiniGameScreen, AClearSetsEveryFilmBitOfItsRewardScenes) {
  // Scenes of script 1 ("start"): the first character's three, the second's one.
  const std::vector<tools::SSceneCharacter> table = {{{1, {1, 2}}, {1, {3}}, {-1, {0, 4, 6}}}, {{1, {5}}}};
  // Pairs count from 1 as the CG pairs do; pairs naming no scene and a zero pair are passed over.
  Open(std::string(kList) +
           "setSceneNumber1 5\r\nsetScenePlayer1_1 1\r\nsetSceneParam1_1 3\r\nsetScenePlayer1_2 2\r\n"
           "setSceneParam1_2 1\r\nsetScenePlayer1_3 3\r\nsetSceneParam1_3 1\r\nsetScenePlayer1_4 1\r\n"
           "setSceneParam1_4 9\r\n",
       "miniGameFlag 1\r\n", "ev01a\r\n",
       [&](testing::CTempGameFolder& folder) { folder.Write("spt/scene.dat", tools::SceneTableBytes(table)); });
  const CSceneCompletion* scenes = Game().GetSceneCompletion();
  ASSERT_NE(scenes, nullptr);
  ASSERT_EQ(scenes->CharaCount(), 2);
  StartArea(110, 50);
  Game().Frame(50);
  EXPECT_EQ(scenes->IsSeen(0, 2), 0) << "nothing before the clear";
  Running()->cleared = 1;
  Game().Frame(50);
  EXPECT_EQ(scenes->IsSeen(0, 0), 0);
  EXPECT_EQ(scenes->IsSeen(0, 1), 0);
  EXPECT_EQ(scenes->IsSeen(0, 2), 1);
  EXPECT_EQ(scenes->IsSeen(1, 0), 1);
  // Entries 4 and 6 are film bits 3 and 5 of the script's row; entry 0 is none.
  std::vector<int> films;
  for (int32_t film = 0; film < 7; ++film) films.push_back(SystemFile().CheckFilmFlag(1, film));
  EXPECT_EQ(films, (std::vector<int>{0, 0, 0, 1, 1, 1, 0}));
  EXPECT_EQ(scenes->GetCharaPercent(0) & 0xFFFF, 33);
}

TEST_F(MiniGameScreen, AnAddingRewardCountsClearsOverEntries) {
  Open();
  for (int32_t round = 1; round <= 2; ++round) {
    StartArea(160, 50);
    ClickFrame(400, 300);
    ClickFrame(400, 300);
    Running()->cleared = 1;
    for (int32_t i = 0; i < 3; ++i) Game().Frame(50);
    EXPECT_EQ(Game().GetVar(301), round);
  }
}

// The bit reward ORs the area's own bit into its variable: the 32nd area's is
// bit 31, the variable's sign. The set holds 32 games, so a 33rd area starts
// none and is never cleared: its reward (bit 0, the index taken mod 32) is
// never given.
TEST_F(MiniGameScreen, TheBitRewardIsTheAreasBitAndTheThirtyThirdAreaHasNoGameToClear) {
  std::string list = "addMiniGame 33\r\nminiGameCheckMode1 title\r\nminiGameCheckSizeX1 10\r\n";
  for (int32_t i = 1; i <= 33; ++i) list += "miniGame" + std::to_string(i) + " 2\r\n";
  list += "setVarName32 reward1\r\nsetVarType32 3\r\nsetVarName2 reward2\r\nsetVarType2 3\r\n"
          "setVarName33 gate\r\nsetVarType33 3\r\n";
  Open(list);
  EXPECT_EQ(Screen()->Set()->GameCount(), 32);
  StartArea(315, 5);
  EXPECT_EQ(Screen()->CurrentGame(), 31);
  Running()->cleared = 1;
  Game().Frame(50);
  EXPECT_EQ(Game().GetVar(300), INT32_MIN);
  Game().SetVar(301, 4);
  StartArea(15, 5);
  Running()->cleared = 1;
  Game().Frame(50);
  EXPECT_EQ(Game().GetVar(301), 6);
  StartArea(325, 5);
  EXPECT_EQ(Screen()->CurrentGame(), 32);
  EXPECT_EQ(Running(), nullptr);
  for (int32_t i = 0; i < 3; ++i) Game().Frame(50);
  EXPECT_EQ(Game().GetVar(302), 0);
}

TEST_F(MiniGameScreen, AreaButtonsFollowTheirVariableWhenTheMenuIsShown) {
  CCommonButtonGroup* buttons = OpenAreaButtons("checkVarName2 gate\r\n", "miniGameFlag 1\r\n");
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->Button(0)->picture, GetCommonPicture(1));
  EXPECT_EQ(buttons->Button(1)->picture, GetCommonPicture(2));
  // The menus' own buttons start past them: the area count follows the games.
  EXPECT_EQ(Game().Config().miniGameCheckNumber, 2);
  EXPECT_EQ(FirstMenuPicture(&Game(), 3), 5);
  Enter(kExtras);
  EXPECT_EQ(buttons->Button(0)->exists, 1);
  EXPECT_EQ(buttons->Button(1)->exists, 0);
  // The variable alone shows nothing until the menu is shown again.
  Game().SetVar(302, 1);
  EXPECT_EQ(buttons->Button(1)->exists, 0);
  Enter(kExtras);
  EXPECT_EQ(buttons->Button(1)->exists, 1);
  // The mode base draws the shown buttons over the menu.
  Point(600, 500);
  Game().Frame(50);
  EXPECT_EQ(ScreenPixels.pixels[105 * 800 + 110] & 0xFFFFFF, 0xFF00FFu);
  // A click on the first button starts its game from the extras menu.
  ClickFrame(110, 105);
  if (Game().CurrentModeNumber() != kMiniGame) Game().Frame(50);
  EXPECT_EQ(Game().CurrentModeNumber(), kMiniGame);
  EXPECT_EQ(Screen()->CurrentGame(), 0);
  EXPECT_EQ(Screen()->GetReturnMode(), kExtras);
}

// Every mode entry hides the areas until the new screen's menu is shown: the
// buttons the extras menu showed are neither drawn nor live on the title while
// its menu comes in, and then the title shows its own.
TEST_F(MiniGameScreen, AMenuComingInShowsNoAreaOfTheScreenBefore) {
  CCommonButtonGroup* buttons =
      OpenAreaButtons("miniGameCheckMode2 title\r\n", "miniGameFlag 1\r\nmenuStartWaitTime 10\r\n");
  ASSERT_NE(buttons, nullptr);
  Enter(kExtras);
  EXPECT_EQ(buttons->Button(0)->exists, 1);
  Enter(kTitle);
  EXPECT_EQ(Screen()->AppearMode(), -1);
  Point(600, 500);
  Game().Frame(50);
  EXPECT_NE(ScreenPixels.pixels[105 * 800 + 110] & 0xFFFFFF, 0xFF00FFu);
  ClickFrame(110, 105);
  Game().Frame(50);
  EXPECT_EQ(Game().CurrentModeNumber(), kTitle);
  for (int32_t i = 0; i < 10 && Screen()->AppearMode() == -1; ++i) Game().Frame(50);
  EXPECT_EQ(Screen()->AppearMode(), kTitle);
  EXPECT_EQ(buttons->Button(0)->exists, 0);
  EXPECT_EQ(buttons->Button(1)->exists, 1);
}

}  // namespace
}  // namespace tsumugi
