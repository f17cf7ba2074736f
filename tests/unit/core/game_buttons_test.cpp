// The in-game button bar on a headless game: which buttons the game makes, the
// request and draw cycle of a frame, the bar's result words and the shortcut keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/CCommonGeneral.h"
#include "core/CGame.h"
#include "graphics/CommonPictures.h"
#include "graphics/ScreenPixels.h"
#include "platform/CMyKeyStatus.h"
#include "support/HeadlessGame.h"
#include "support/SolidPicture.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CMouseState.h"
#include "ui/CSceneOptionButton.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

constexpr uint32_t kOptionColour = 0x00C01020u;

class CButtonGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::gameButtons_;
  using CGameCallBack::keyStatus_;
  using CGameCallBack::mouseState_;
};

// A screen that asks for the button bar while `request` is set and answers the
// disable queries from `disabled` (kind 1 index 256: the free auto button).
class CBarMode : public CCommonGeneral {
 public:
  CBarMode(CGameCallBack* game, int32_t number) : CCommonGeneral(game) { modeNumber_ = number; }
  int Init() override { return 0; }
  int Calcu() override {
    if (request) game_->RequestOptionButton();
    return -1;
  }
  int Print() override { return 0; }
  int GetDisableButton(int32_t index, int32_t kind, int32_t) override {
    return kind == 1 && index == 256 ? freeAutoDisabled : 0;
  }
  bool request = false;
  int freeAutoDisabled = 0;
  using CCommonGeneral::backButton_;
  using CCommonGeneral::pager_;
  using CCommonGeneral::screenPicture_;
  using CCommonGeneral::upDownBack_;
};

std::string ButtonList(const std::string& name, int32_t x, const std::string& extra = "") {
  return name + "PrintX " + std::to_string(x) + "\n" + name + "PrintY 10\n" + name + "SizeX 8\n" + name +
         "SizeY 8\n" + name + "ClickTime 0\n" + name + "Filename ta_bar\n" + extra;
}

class CoreGameButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Open("quickLoadEnable 1\nquickLoadButtonCreateFlag 1\nquickConfigButtonCreateFlag 1\n"
             "freeAutoButtonCreateFlag 1\nbackClickSound 4\nbackPrintX 5\nbackPrintY 7\n",
             "", [](testing::CTempGameFolder& f) {
               testing::WriteSolidSystemPicture(f, "ta_bar", 32, 8, kOptionColour);
               f.Write("init/optionButton.xtx", ButtonList("optionButton", 10));
               f.Write("init/quickLoadButton.xtx", ButtonList("quickLoadButton", 30));
               f.Write("init/quickConfigButton.xtx", ButtonList("quickConfigButton", 50));
               f.Write("init/freeAutoButton.xtx", ButtonList("freeAutoButton", 70));
               f.Write("init/screen.xtx", "useCommonBackSetup 1\nbackPrintX 20\nupPrintX 3\nupdownBGUse 0\n");
             });
    game = rig.game_.get();
    mode = new CBarMode(game, 10);
    game->SetModeObject(10, mode);
    game->SetCurrentMode(10);
    game->InitGameButtons();
  }
  uint32_t Pixel(int32_t x, int32_t y) const { return ScreenPixels.pixels[y * ScreenPixels.width + x]; }
  // One step of the bar with a click at (x, y); the frame's clicks cleared after.
  uint32_t ClickBar(int32_t x, int32_t y) {
    game->mouseState_->x = x;
    game->mouseState_->y = y;
    game->mouseState_->leftClicked = 1;
    const uint32_t r = static_cast<uint32_t>(game->CalcuGameButtons());
    game->mouseState_->leftClicked = 0;
    return r;
  }

  testing::CHeadlessGame<CButtonGame> rig;
  CButtonGame* game = nullptr;
  CBarMode* mode = nullptr;
};

TEST_F(CoreGameButtons, MakesTheButtonsItsFlagsAskFor) {
  using G = CGameCallBack;
  EXPECT_NE(game->gameButtons_[G::kOptionButton], nullptr);
  EXPECT_EQ(game->gameButtons_[G::kSceneButton], nullptr);  // needs an odd "sceneButtonMode"
  EXPECT_EQ(game->gameButtons_[G::kSkipFilmButton], nullptr);
  EXPECT_EQ(game->gameButtons_[G::kQuickSaveButton], nullptr);
  ASSERT_NE(game->gameButtons_[G::kQuickLoadButton], nullptr);
  EXPECT_EQ(game->gameButtons_[G::kQuickLoadButton]->button->noBadSoundFlag, 1);
  EXPECT_EQ(game->gameButtons_[G::kQuickLoadButton]->firstSlot, 15);
  // No quick save to load: the quick-load button is disabled.
  EXPECT_EQ(game->gameButtons_[G::kQuickLoadButton]->button->state, CCommonButton::kDisabledState);
  EXPECT_NE(game->gameButtons_[G::kFreeAutoButton], nullptr);
}

TEST_F(CoreGameButtons, TheBarIsDrawnOnlyInFramesThatAskForIt) {
  const uint32_t before = Pixel(12, 12);
  ASSERT_NE(before, kOptionColour);
  mode->request = true;
  game->Frame(50);
  EXPECT_EQ(Pixel(12, 12), kOptionColour);
  EXPECT_EQ(Pixel(52, 12), kOptionColour);
  // A free button whose mode query says 1 is not drawn.
  mode->request = false;
  mode->freeAutoDisabled = 1;
  game->Frame(50);
  EXPECT_EQ(Pixel(12, 12), before);  // the saved background is back
  mode->request = true;
  game->Frame(50);
  EXPECT_EQ(Pixel(12, 12), kOptionColour);
  EXPECT_EQ(Pixel(72, 12), before);
}

TEST_F(CoreGameButtons, BarWordsForEachButton) {
  EXPECT_EQ(ClickBar(12, 12), 0xF0000080u);  // the option button: item 0
  EXPECT_EQ(mode->DecodeButtonResult(0xF0000080), 0);
  game->InitGameButtons();
  EXPECT_EQ(ClickBar(32, 12), 0xF9000000u);  // quick load without a save: busy and silent
  game->InitGameButtons();
  EXPECT_EQ(ClickBar(52, 12), 0xF0000081u);  // quick configuration
  game->InitGameButtons();
  EXPECT_EQ(ClickBar(72, 12), 0xF0000085u);  // free auto: kind 5
  mode->freeAutoDisabled = 1;
  game->InitGameButtons();
  EXPECT_EQ(ClickBar(72, 12), 0xFFFFFFFFu);  // neither processed nor drawn
}

TEST_F(CoreGameButtons, ShortcutKeysLeaveForTheirScreens) {
  for (int32_t n : {5, 6, 12, 13}) game->SetModeObject(n, new CBarMode(game, n));
  auto press = [&](int32_t key) {
    game->keyStatus_->Clear();
    game->keyStatus_->MarkKeyDown(key);
    const int32_t to = game->CheckShortcutKeys(10);
    game->keyStatus_->Clear();
    return to;
  };
  EXPECT_EQ(press('L'), 5);
  EXPECT_EQ(game->GetModeObject(5)->GetReturnMode(), 10);
  EXPECT_EQ(press('S'), 6);
  EXPECT_EQ(press('C'), 12);
  EXPECT_EQ(press('Z'), -1);
  // In scene replay 'L' and 'S' do nothing; the system-menu keys still open it.
  game->SetSceneMode(1);
  EXPECT_EQ(press('L'), -1);
  EXPECT_EQ(press('S'), -1);
  EXPECT_EQ(press('M'), 13);
  EXPECT_EQ(game->GetModeObject(12)->GetReturnMode(), 10);
  game->SetSceneMode(0);
  // The middle button ("optionStartMouseButton" 2) opens the system menu too.
  game->mouseState_->middleClicked = 1;
  EXPECT_EQ(press('Z'), 13);
  game->mouseState_->middleClicked = 0;
}

TEST_F(CoreGameButtons, ModeBaseBuildsItsBackButtonAndPager) {
  // The back button from the common list "game", its position from the mode's
  // own list where it gives one.
  ASSERT_EQ(mode->LoadSetupList("screen", 32), 1);
  CCommonButton* back = mode->CreateBackButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->clickSound, 4);
  EXPECT_EQ(back->cancelFlag, 1);
  EXPECT_EQ(back->picture, GetCommonPicture(0));
  EXPECT_EQ(back->backPicture, mode->screenPicture_);
  mode->SetBackButtonOffset();
  EXPECT_EQ(back->printX, 20);
  EXPECT_EQ(back->printY, 7);
  // The page buttons from the mode's list, without a background here.
  mode->CreateUpDownButton();
  ASSERT_NE(mode->pager_, nullptr);
  EXPECT_EQ(mode->pager_->UpButton()->printX, 3);
  EXPECT_EQ(mode->pager_->UpButton()->backPicture, nullptr);
  EXPECT_EQ(mode->pager_->DownButton()->picture, GetCommonPicture(2));
  CCommonUpdownBack* trio = mode->CreateUpDownBack();
  ASSERT_NE(trio, nullptr);
  EXPECT_EQ(trio->backButton, back);
  EXPECT_EQ(trio->pager, mode->pager_);
  EXPECT_EQ(trio->pressedPart, -1);
}

TEST(CoreGameSkipFilmButton, SkipsTheFilmOnlyWhileTheScriptAllowsIt) {
  testing::CHeadlessGame<CButtonGame> rig;
  rig.Open("skipFilmButtonCreateFlag 1\n", "", [](testing::CTempGameFolder& f) {
    f.Write("init/skipFilmButton.xtx",
            "skipFilmButtonPrintX 0\nskipFilmButtonPrintY 0\nskipFilmButtonSizeX 8\nskipFilmButtonSizeY 8\n"
            "skipFilmButtonPrintMode 0\nskipFilmButtonClickTime 0\n");
  });
  CButtonGame& game = *rig.game_;
  game.SetModeObject(10, new CBarMode(&game, 10));
  game.SetCurrentMode(10);
  auto click = [&]() {
    game.mouseState_->x = game.mouseState_->y = 4;
    game.mouseState_->leftClicked = 1;
    const int fired = game.CalcuSceneSkipButton();
    game.mouseState_->leftClicked = 0;
    game.InitSceneSkipButton();
    return fired;
  };
  EXPECT_EQ(click(), 0);  // the script has not allowed a skip
  EXPECT_EQ(game.SkipFlags().fastForward, 0);
  game.SkipFlags().sceneSkip = 1;
  game.SetSceneMode(1);
  EXPECT_EQ(click(), 0);  // never during a scene replay
  game.SetSceneMode(0);
  EXPECT_EQ(click(), 1);
  EXPECT_EQ(game.SkipFlags().sceneSkip, 0);
  EXPECT_EQ(game.SkipFlags().fastForward, 1);
  EXPECT_EQ(game.SkipFlags().companion, 1);
  EXPECT_EQ(game.SkipFlags().filmSkip, 1);
}

}  // namespace
}  // namespace tsumugi
