/*
 * Checks a game object built without a window: its constructor defaults, simple accessors, hook
 * return values, extension chunk counts and player names. Each test gets a new fixture with its
 * own folder, system file and game, so changes to the game's fields do not carry over. Tests that
 * need configuration write init/game.xtx, load it as the setup list and, where config fields
 * matter, have the game read them from that list. Stored names are checked both in the game's
 * buffers and in the global name variables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/FixedTexts.h"
#include "core/CGame.h"
#include "core/PlayerNames.h"
#include "data/CCommonSystemFile.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

// The game with some of its fields opened up for the test.
class CTestGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::autoExtModeCount_;
  using CGameCallBack::autoExtSubCount_;
  using CGameCallBack::config_;
  using CGameCallBack::desktopHeight_;
  using CGameCallBack::desktopWidth_;
  using CGameCallBack::extDataSizes_;
  using CGameCallBack::firstExtraMenuEntry_;
  using CGameCallBack::lastStoryMode_;
  using CGameCallBack::layerCount_;
  using CGameCallBack::layerCountCopy_;
  using CGameCallBack::movieRepaint_;
  using CGameCallBack::nestLevel_;
  using CGameCallBack::scriptContinue_;
  using CGameCallBack::scriptRun_;
};

class GameObject : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the folder exists before the system
  // file and the game, and the game, which holds a pointer to the system file, goes first.
  testing::CTempGameFolder folder_;
  CCommonSystemFile systemFile_{"sysfile2"};
  CTestGame game_{nullptr, nullptr, &systemFile_, 800, 600, 32};
};

TEST_F(GameObject, ConstructorSetsItsDefaults) {
  EXPECT_EQ(game_.nestLevel_, 0);
  EXPECT_EQ(game_.config_.f9KeyExitOffFlag, 0);
  EXPECT_EQ(game_.config_.escKeyExitOffFlag, 1);
  EXPECT_EQ(game_.config_.adjustFullScreenLost, 1);
  EXPECT_EQ(game_.firstExtraMenuEntry_, 9);
  EXPECT_EQ(game_.layerCount_, 16);
  EXPECT_EQ(game_.layerCountCopy_, 16);
  EXPECT_EQ(game_.movieRepaint_, 1);
  EXPECT_EQ(game_.lastStoryMode_, 10);
  EXPECT_EQ(game_.ErrorLines().Count(), 0);
  EXPECT_EQ(game_.GetScreenPicture(), nullptr);
  EXPECT_EQ(game_.GetMusicPlayer(), nullptr);
  // The desktop comes from the host; the colour depth is published.
  EXPECT_EQ(game_.desktopWidth_, 1920);
  EXPECT_EQ(game_.desktopHeight_, 1080);
  // Matches the 32 passed as the last constructor argument in the fixture.
  EXPECT_EQ(DesktopColourDepth(), 32);
}

TEST_F(GameObject, AccessorsStoreAndReturnTheirFields) {
  // Member function pointers let one loop drive every plain setter and getter pair; the name tells
  // which pair failed.
  struct {
    const char* name;
    void (CGameCallBack::*set)(int32_t);
    int32_t (CGameCallBack::*get)();
  } pairs[] = {
      {"boss coming", &CGameCallBack::SetBossComing, &CGameCallBack::GetBossComing},
      {"click to title", &CGameCallBack::SetClickToTitleFlag, &CGameCallBack::GetClickToTitleFlag},
      {"frame time", &CGameCallBack::SetFrameTime, &CGameCallBack::GetFrameTime},
  };
  for (const auto& p : pairs) {
    (game_.*p.set)(7);
    EXPECT_EQ((game_.*p.get)(), 7) << p.name;
  }
  game_.SetSkipMode(1);
  EXPECT_EQ(game_.GetSkipMode(), 1);
  game_.SetScriptRun(1);
  EXPECT_EQ(game_.scriptRun_, 1);
  // Set to 1 first, so that the 0 below can only come from SetScriptWait.
  game_.scriptContinue_ = 1;
  game_.SetScriptWait();
  EXPECT_EQ(game_.scriptContinue_, 0);
  // One byte per part, highest first: 1 << 16 | 2 << 8 | 3 gives 0x010203.
  game_.SetVersion(1, 2, 3);
  EXPECT_EQ(game_.GetVersion(), 0x010203);
  EXPECT_STREQ(game_.GetSaveHeaderName(), "SAVEDATA");
  SMiniCGSize size = game_.GetMiniCGSize();
  EXPECT_EQ(size.width, 132);
  EXPECT_EQ(size.height, 100);
  // The common buttons never exist in this game.
  EXPECT_EQ(game_.GetCommonBackButton(), nullptr);
  EXPECT_EQ(game_.GetCommonButtonSetup2(), nullptr);
  EXPECT_EQ(game_.GetCommonButtonSetup3(), nullptr);
  EXPECT_EQ(game_.GetCommonUpDownButton(), nullptr);
}

TEST_F(GameObject, RestoreFrameTimePutsBackTheConfiguredFrameTime) {
  folder_.Write("init/game.xtx", "frameTime 50");
  game_.LoadGameSetupList("game", 0);
  // Keys are found only in a loaded list, so writing, loading and reading must stay in this order.
  game_.ReadGameConfig();
  game_.SetFrameTime(33);
  EXPECT_EQ(game_.GetFrameTime(), 33);
  game_.RestoreFrameTime();
  EXPECT_EQ(game_.GetFrameTime(), 50);
}

TEST_F(GameObject, ExtensionChunksCountModesSubObjectsAndExtras) {
  folder_.Write("init/game.xtx", "extSaveDataNumber 3");
  game_.LoadGameSetupList("game", 0);
  game_.ReadGameConfig();
  game_.autoExtModeCount_ = 2;
  game_.autoExtSubCount_ = 1;  // "okikae"
  // 2 modes + 1 sub object + 3 from the list = 6 chunks, so the valid indexes are 0 to 5.
  EXPECT_EQ(game_.GetExtDataCount(), 6);
  EXPECT_EQ(game_.GetExtDataSize(0), 0);  // no size table yet
  // The table needs one entry per chunk; index 5 is the last, and 6 and -1 on either side of the
  // range give 0.
  game_.extDataSizes_ = std::make_unique<int32_t[]>(6);
  game_.extDataSizes_[5] = 300;
  EXPECT_EQ(game_.GetExtDataSize(5), 300);
  EXPECT_EQ(game_.GetExtDataSize(6), 0);
  EXPECT_EQ(game_.GetExtDataSize(-1), 0);
}

TEST_F(GameObject, EmptyHooksReturnExactlyTheirValues) {
  // Names are looked up in the base class through this reference, while virtual calls still reach
  // any override in the game.
  CGameCallBack& g = game_;
  EXPECT_EQ(g.SpareReturnsZero(), 0);
  EXPECT_EQ(g.FrameHook(16), 0);
  EXPECT_EQ(g.GetSaveCaption(), nullptr);
  EXPECT_EQ(g.OtherCommandHook(5), -1);
  EXPECT_EQ(g.SpareReturnsMinusOneA(5), -1);
  EXPECT_EQ(g.SpareReturnsMinusOneB(5), -1);
  EXPECT_EQ(g.SpareReturnsZeroOneArg(5), 0);
  EXPECT_EQ(g.OnExpCheckChanged(400, 1), 0);
  EXPECT_EQ(g.OnExpRadioChanged(300, 1), 0);
  EXPECT_EQ(g.TrueHookA(0), 1);
  EXPECT_EQ(g.TrueHookB(0), 1);
  EXPECT_EQ(g.CanStart(), 1);
  // The hooks with arguments accept them and change nothing.
  g.DefaultUserCommand(1, 0, nullptr);
  g.OnNewGame(1, 2);
  g.SpareHookFourArgsA(1, 2, 3, 4);
  g.FrameStepHook1(3);
  g.KeyHook(13);
  g.NotifyScreenSwitchStart();
  g.NotifyScreenSwitchEnd();
  // Still the values of a fresh game, which shows that the hooks above left them alone.
  EXPECT_EQ(g.GetFrameTime(), 50);
  EXPECT_EQ(g.GetSkipMode(), 0);
}

TEST_F(GameObject, PlayerNamesKeepFifteenBytesAndWholeCharacters) {
  // 14 ASCII bytes and one double-byte character: the character does not fit.
  std::string longName = std::string(14, 'a') + "\x88\x9F";
  // 14 + 2 bytes is 16, one over the limit; a plain cut at 15 would keep the lead byte 0x88
  // without its trail byte.
  game_.SetPlayerName(longName.c_str(), nullptr);
  EXPECT_STREQ(game_.GetFamilyNameBuffer(), std::string(14, 'a').c_str());
  EXPECT_STREQ(PlayerFamilyName, std::string(14, 'a').c_str());
  EXPECT_EQ(game_.GetGivenNameBuffer()[0], '\0');  // a null name leaves the other alone

  game_.SetPlayerName(nullptr, std::string(40, 'g').c_str());
  EXPECT_EQ(std::string(game_.GetGivenNameBuffer()), std::string(15, 'g'));
  EXPECT_EQ(std::string(PlayerGivenName), std::string(15, 'g'));
  EXPECT_STREQ(game_.GetFamilyNameBuffer(), std::string(14, 'a').c_str());
  // The buffers are the system file's name fields.
  EXPECT_EQ(game_.GetFamilyNameBuffer(),
            reinterpret_cast<char*>(systemFile_.SystemData() + CCommonSystemFile::kFamilyNameOffset));
}

TEST_F(GameObject, DefaultNamesComeFromTheListOrAreTheErrorName) {
  // No list is loaded yet, so the lookup finds nothing and the error name is returned.
  EXPECT_EQ(game_.GetDefaultFamilyName(), FixedText(EFixedText::kErrorName));
  // The list reads as key and value pairs: Sato belongs to defaultNameSei, and nothing follows
  // defaultNameMei.
  folder_.Write("init/game.xtx", "defaultNameSei Sato defaultNameMei");
  game_.LoadGameSetupList("game", 0);
  EXPECT_STREQ(game_.GetDefaultFamilyName(), "Sato");
  EXPECT_EQ(game_.GetDefaultGivenName(), FixedText(EFixedText::kErrorName));  // the last key has no value
}

}  // namespace
}  // namespace tsumugi
