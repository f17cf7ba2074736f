// The story's resets and quick services on a headless game: back to plain
// reading, the quick load the frame runs when it was asked for earlier, the
// shortcut keys of the system menu's extra entries, and a new game's reset of
// the special-voice match.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"
#include "core/CGame.h"
#include "platform/CMyKeyStatus.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "support/HeadlessGame.h"
#include "ui/CNotice.h"

namespace tsumugi {
namespace {

// Each test starts a headless game from short inline configuration texts, calls one of its
// services and reads back the state that is left. The game subclass logs selected calls before
// passing them to the base class, so the real effect still happens while the order of calls and
// the sounds asked for can be compared as plain vectors. Where a frame has to run, an empty mode
// object takes the story's place as mode 10. The logs keep growing through a test, so a test
// clears them once its setup has written to them.
class CResetGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::autoMessageFlag_;
  using CGameCallBack::buttonOffFlag_;
  using CGameCallBack::cannotSkipFlag_;
  using CGameCallBack::keyStatus_;
  using CGameCallBack::layerSwitches_;
  using CGameCallBack::noClickFlag_;
  using CGameCallBack::specialVoiceIndex_;

  // The second auto value is sampled before the base call, so the log shows whether the caller had
  // already cleared it. Codes other than 6 pass through unlogged.
  void SetSystemParam(int32_t code, int32_t value) override {
    if (code == 6) {
      calls.push_back("auto " + std::to_string(value) + " second " +
                      std::to_string(ScriptCommandState().secondAuto));
    }
    CGame::SetSystemParam(code, value);
  }
  void SetSkipMode(int32_t value) override {
    calls.push_back("skip " + std::to_string(value));
    CGame::SetSkipMode(value);
  }
  void SetScriptWait() override {
    calls.push_back("wait");
    CGame::SetScriptWait();
  }
  void SetClickToTitleFlag(int32_t value) override {
    calls.push_back("title " + std::to_string(value));
    CGame::SetClickToTitleFlag(value);
  }
  int PlaySystemSound(int32_t n, int32_t volumeType) override {
    sounds.push_back(n);
    return CGame::PlaySystemSound(n, volumeType);
  }

  // Presses a key for one shortcut check from mode 10.
  int32_t Press(int32_t key) {
    // Clearing first leaves this key as the sole one down. Clearing again afterwards keeps it from
    // still being down when a later frame or check reads the keys.
    keyStatus_->Clear();
    keyStatus_->MarkKeyDown(key);
    const int32_t to = CheckShortcutKeys(10);
    keyStatus_->Clear();
    return to;
  }

  std::vector<std::string> calls;
  std::vector<int32_t> sounds;
};

// A mode that draws nothing and changes no game state, so whatever changes during a frame comes
// from the game's own handling. The number is stored by hand and has to match the slot the object
// is put in.
class CStoryMode : public CCommonGeneral {
 public:
  CStoryMode(CGameCallBack* game, int32_t n) : CCommonGeneral(game) { modeNumber_ = n; }
  int Init() override { return 0; }
  int Calcu() override { return -1; }
  int Print() override { return 0; }
};

TEST(CoreStoryReset, ResetSkipAutoReturnsToPlainReadingInOrder) {
  testing::CHeadlessGame<CResetGame> rig;
  rig.Open("layerExpand 4\r\n", "sys\r\n");
  CResetGame& g = *rig.game_;
  auto& s = g.ScriptCommandState();
  g.SetAutoMode(1);
  // Set to a value other than 0 so that the two expected auto calls can be told apart in the log:
  // the first still sees 7, the second sees 0.
  s.secondAuto = 7;
  g.SetSkipMode(1);
  g.SkipFlags().fastForward = 1;
  g.SetClickToTitleFlag(1);
  s.windowDesign = 2;
  s.messageCursorValue = 3;
  s.fontSizeType = 1;
  s.mouseCursorValue = 4;
  s.layerRenameMask = 5;
  s.cutinSetting = 6;
  g.SetQuickLoadPending();
  g.autoMessageFlag_ = g.noClickFlag_ = g.cannotSkipFlag_ = g.buttonOffFlag_ = 1;
  // Six words are filled although four are to be cleared; the last two must keep their 9, which
  // shows that the reset stops at the fourth.
  for (int n = 0; n < 6; ++n) g.layerSwitches_[n] = 9;
  // The casts to the common base give the list one element type, so sound effects and voices share
  // the loop.
  for (CSoundChannelSet* set : {static_cast<CSoundChannelSet*>(g.GetSoundEffectChannels()),
                                static_cast<CSoundChannelSet*>(g.GetVoiceChannels())}) {
    ASSERT_NE(set, nullptr);
    for (int n = 0; n < set->RecordCount(); ++n) set->GetRecord(n)[CSoundChannelSet::kLoopWord] = 1;
  }
  // The setup above went through the same logged setters, so its entries are dropped and the
  // comparison sees the reset alone.
  g.calls.clear();

  g.ResetSkipAuto();

  // Auto off with the script's setting cleared, then again once the second
  // auto value is cleared; then skip, the run-on flag and the title click.
  EXPECT_EQ(g.calls, (std::vector<std::string>{"auto 0 second 7", "auto 0 second 0", "skip 0", "wait", "title 0"}));
  EXPECT_EQ(g.ScriptAutoSetting(), 0);
  EXPECT_EQ(g.GetSystemParam(6), 0);
  EXPECT_EQ(g.SkipFlags().fastForward, 0);
  EXPECT_EQ(g.GetClickToTitleFlag(), 0);
  for (int32_t v : {s.windowDesign, s.messageCursorValue, s.fontSizeType, s.mouseCursorValue, s.layerRenameMask,
                    s.cutinSetting})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(g.QuickLoadPending(), 0);
  EXPECT_EQ(g.GetAutoMessageFlag() + g.GetNoClickFlag() + g.GetCannotSkipFlag() + g.GetButtonOffFlag(), 0);
  // Only the script's four layers lose their variable words.
  EXPECT_EQ(std::vector<int>(g.layerSwitches_, g.layerSwitches_ + 6), (std::vector<int>{0, 0, 0, 0, 9, 9}));
  for (CSoundChannelSet* set : {static_cast<CSoundChannelSet*>(g.GetSoundEffectChannels()),
                                static_cast<CSoundChannelSet*>(g.GetVoiceChannels())}) {
    for (int n = 0; n < set->RecordCount(); ++n) EXPECT_EQ(set->GetRecord(n)[CSoundChannelSet::kLoopWord], 0) << n;
  }
}

TEST(CoreStoryReset, TheFrameRunsTheDelayedQuickLoadWithItsSoundAndNotice) {
  testing::CHeadlessGame<CResetGame> rig;
  rig.Open("quickSaveEnable 1\r\nquickSavePrint 0\r\nquickLoadDelay 1\r\nquickLoadKey Q\r\nquickLoadSound 3\r\n"
           "quickLoadErrorSound 5\r\nnoticeFlag 1\r\nloadNoticeNumber 1\r\n",
           "sys\r\n", [](testing::CTempGameFolder& f) { f.MakeFolder("sav"); });
  CResetGame& g = *rig.game_;
  g.SetModeObject(10, new CStoryMode(&g, 10));
  ASSERT_EQ(g.CreateModeObject(5), 1);
  ASSERT_EQ(g.CreateModeObject(6), 1);
  g.SetupAutoExtData();
  g.SetSystemReturnMode(10);
  g.SetCurrentMode(10);
  CNotice* notice = g.GetNotice();
  ASSERT_NE(notice, nullptr);

  // Nothing to load: the error sound, no "loaded" notice, the request used up.
  g.SetQuickLoadPending();
  g.Frame(50);
  // Configured sound numbers count from 1 and the played ones from 0: quickLoadErrorSound 5
  // arrives here as 4, and quickLoadSound 3 later arrives as 2.
  EXPECT_EQ(g.sounds, std::vector<int32_t>{4});
  EXPECT_EQ(notice->length, 0);
  EXPECT_EQ(g.QuickLoadPending(), 0);

  // Variable 150 is the witness. It is saved as 1 and then changed to 2, so reading 1 again proves
  // a load; the later 3 would be lost if a second load ran.
  g.SetVar(150, 1);
  ASSERT_EQ(g.QuickSaveLoad(6), -1);
  ASSERT_EQ(g.HasQuickSave(), 1);
  g.SetVar(150, 2);
  g.sounds.clear();
  // The quick-load key only asks; the next frame loads.
  EXPECT_EQ(g.Press('Q'), -1);
  EXPECT_EQ(g.QuickLoadPending(), 1);
  EXPECT_EQ(g.GetVar(150), 2);
  EXPECT_TRUE(g.sounds.empty());
  g.Frame(50);
  EXPECT_EQ(g.GetVar(150), 1);
  EXPECT_EQ(g.sounds, std::vector<int32_t>{2});
  // The notice number is shifted like the sounds: loadNoticeNumber 1 is queued as 0.
  EXPECT_EQ(notice->Queued(0), 0);
  g.SetVar(150, 3);
  g.Frame(50);
  EXPECT_EQ(g.GetVar(150), 3) << "one request, one load";
  EXPECT_EQ(g.sounds, std::vector<int32_t>{2});
}

TEST(CoreStoryReset, SystemMenuExtraEntriesBecomeShortcutKeys) {
  testing::CHeadlessGame<CResetGame> rig;
  rig.withModes = true;
  rig.Open("quickSaveEnable 1\r\n", "sys\r\nstart\r\n", [](testing::CTempGameFolder& f) {
    f.MakeFolder("sav");
    // Item 10 opens the configuration on Q with sound 3, item 11 quick-saves on
    // W without a sound, item 12 has no key.
    f.Write("init/SystemMenu.xtx",
            "optionNumber 12\r\nexpOptionMode10 12\r\nexpOptionCommand11 6\r\nexpOptionCommand12 6\r\n"
            "menu1button10AccelKey1 Q\r\nmenu1button10ClickSound 3\r\n"
            "menu1button11AccelKey1 87\r\nmenu1button11ClickSound 0\r\n");
  });
  CResetGame& g = *rig.game_;
  ASSERT_NE(g.GetModeObject(13), nullptr);
  ASSERT_NE(g.GetModeObject(12), nullptr);
  // The count follows optionNumber, so item 12 is included although it has no key.
  EXPECT_EQ(g.ShortcutEntryCount(), 12);

  EXPECT_EQ(g.Press('Q'), 12);
  EXPECT_EQ(g.sounds, std::vector<int32_t>{2});
  // The mode passed to the shortcut check, 10 in Press, becomes the place the opened configuration
  // returns to.
  EXPECT_EQ(g.GetModeObject(12)->GetReturnMode(), 10);

  ASSERT_EQ(g.HasQuickSave(), 0);
  // The key was configured as 87, the character code of 'W', so a key can be given as a letter or
  // as a number. The result is -1 because a command runs in place and no mode change follows.
  EXPECT_EQ(g.Press('W'), -1);
  EXPECT_EQ(g.HasQuickSave(), 1);
  EXPECT_EQ(g.sounds, std::vector<int32_t>{2});
  // A key without an entry also gives -1, so the result alone does not tell a command that ran
  // from a key that did nothing.
  EXPECT_EQ(g.Press('X'), -1);
}

TEST(CoreStoryReset, ANewGameMatchesTheSpecialVoiceNamesAgain) {
  testing::CHeadlessGame<CResetGame> rig;
  rig.Open("", "sys\r\n");
  CResetGame& g = *rig.game_;
  // Stands for a match left over from an earlier game; starting anew must drop it to -1.
  g.specialVoiceIndex_ = 1;
  EXPECT_EQ(g.StartGame(0, 0, -1, 0), -1);
  EXPECT_EQ(g.specialVoiceIndex_, -1);
}

TEST(CoreStoryReset, ANewGameHoldsInitialValuesToThe32BitRangeAndSaysSo) {
  testing::CHeadlessGame<CResetGame> rig;
  std::string values;
  // Line n of the file, counted from 0, fills variable n, so a hundred zeros put the values under
  // test at variables 100 to 104.
  for (int i = 0; i < 100; ++i) values += "0\r\n";
  values += "-99999999999\r\n99999999999\r\n-2147483648\r\n2147483647\r\n-7\r\n";
  rig.Open("varInitFlag 1\r\n", "sys\r\n",
           [&](testing::CTempGameFolder& f) { f.Write("spt/varinitdata2.xtx", values); });
  CResetGame& g = *rig.game_;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(g.StartGame(0, 0, -1, 0), -1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(g.GetVar(100), INT32_MIN);
  EXPECT_EQ(g.GetVar(101), INT32_MAX);
  EXPECT_EQ(g.GetVar(102), INT32_MIN);
  EXPECT_EQ(g.GetVar(103), INT32_MAX);
  EXPECT_EQ(g.GetVar(104), -7);
  // The file ends at variable 104, so this one keeps 0.
  EXPECT_EQ(g.GetVar(105), 0);
  EXPECT_NE(said.find("[warning] number -99999999999 is beyond the 32-bit range: read as -2147483648\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("[warning] number 99999999999 is beyond the 32-bit range: read as 2147483647\n"),
            std::string::npos)
      << said;
  int warnings = 0;
  // Counts the warnings by searching on from one past the last hit. Two are expected: the exact
  // limits -2147483648 and 2147483647 fit and must pass without one.
  for (size_t at = said.find("beyond the 32-bit range"); at != std::string::npos;
       at = said.find("beyond the 32-bit range", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 2) << said;
}

}  // namespace
}  // namespace tsumugi
