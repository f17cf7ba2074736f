// The game and the screens working together: a free button of the in-game bar
// acting in the message mode, the message mode's auto speed following the
// configuration screen's own slider only when that screen shows one, and the
// game's switch for the button set-ups' copy mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/CGame.h"
#include "lib/DwqWriter.h"
#include "modes/story/CCommonPrintMessage.h"
#include "support/HeadlessGame.h"
#include "ui/CMouseState.h"
#include "ui/CopyMode.h"
#include "unit/modes/story/PrintMessageRig.h"

namespace tsumugi {
namespace {

using testing::CMessageTestGame;
using testing::CTempGameFolder;

// A whole game with every mode; files written before it is made.
class CGlueRig : public testing::CHeadlessGame<CMessageTestGame> {
 public:
  CGlueRig(const std::string& game, const std::function<void(CTempGameFolder&)>& files) {
    Open(game, "sys\r\nstart\r\n", files);
    game_->CreateAllModes();
  }
  CMessageTestGame& Game() { return *game_; }
  CCommonPrintMessage& Mode() { return *game_->GetPrintMessageMode(); }
  CMouseState& Mouse() { return *game_->GetMouseState(); }
  // The message mode made current and entered with a complete page waiting.
  void EnterWithPage() {
    game_->SetCurrentMode(CCommonPrintMessage::kModeNumber);
    Mode().ClassInit();
    Mode().SetMessage(CCommonPrintMessage::kKindWindow, 1, "text", 0);
    Mode().revealing = 0;
    game_->SetScriptRun(0);
  }
  // One logic step of the mode with a left click at (x, y) when asked.
  void Step(int32_t x, int32_t y, bool click) {
    Mouse().x = x;
    Mouse().y = y;
    Mouse().leftClicked = click ? 1 : 0;
    game_->lastElapsed_ = 50;
    Mode().Calcu();
    Mouse().leftClicked = 0;
  }
};

void WriteBarPicture(CTempGameFolder& f) {
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = 8;
  p.height = 8;
  p.pixels.assign(64, 0x00204080u);
  p.mask.assign(64, 255);
  f.Write("dwq/sys/ta_bar.dwq", tools::BuildDwq(p));
}

TEST(ScreenGlue, FreeAutoButtonTogglesAutoInTheMessageModeWithoutEndingThePage) {
  CGlueRig rig("freeAutoButtonCreateFlag 1\r\n", [](CTempGameFolder& f) {
    WriteBarPicture(f);
    f.Write("init/freeAutoButton.xtx",
            "freeAutoButtonPrintX 70\r\nfreeAutoButtonPrintY 10\r\nfreeAutoButtonSizeX 8\r\n"
            "freeAutoButtonSizeY 8\r\nfreeAutoButtonClickTime 2\r\nfreeAutoButtonFilename ta_bar\r\n");
  });
  ASSERT_NE(rig.Game().GetGameButton(CGameCallBack::kFreeAutoButton), nullptr);
  rig.EnterWithPage();
  ASSERT_EQ(rig.Game().GetSystemParam(6), 0);
  // The click presses the button: the bar is busy and the click neither ends
  // the page nor counts as the reader's click that stops auto.
  rig.Step(72, 12, true);
  EXPECT_EQ(rig.Game().GetSystemParam(6), 0);
  rig.Step(72, 12, false);
  rig.Step(72, 12, false);  // the click time is over: auto on
  EXPECT_EQ(rig.Game().GetSystemParam(6), 1);
  EXPECT_EQ(rig.Game().ScriptRunFlag(), 0);
  // A second use switches it off again.
  for (bool click : {true, false, false}) rig.Step(72, 12, click);
  EXPECT_EQ(rig.Game().GetSystemParam(6), 0);
  EXPECT_EQ(rig.Game().ScriptRunFlag(), 0);
  // A click elsewhere is the reader's: the page ends.
  rig.Step(300, 300, true);
  EXPECT_EQ(rig.Game().ScriptRunFlag(), 1);
}

TEST(ScreenGlue, AutoSpeedFollowsItsOwnSettingOnlyWithTheConfigurationSlider) {
  struct SCase {
    const char* config;
    int32_t autoSpeedIndex;  // with message speed 1 and auto speed 3 stored
  };
  const SCase cases[] = {
      {"volumeNumber 8\r\nautoSpeedVolumeExistFlag 1\r\n", 3},
      {"volumeNumber 8\r\nautoSpeedVolumeExistFlag 0\r\n", 1},  // the row has no slider
      {"volumeNumber 7\r\nautoSpeedVolumeExistFlag 1\r\n", 1},  // fewer than eight rows
      {"", 1},
  };
  for (const SCase& c : cases) {
    CGlueRig rig("", [&](CTempGameFolder& f) { f.Write("init/Config.xtx", c.config); });
    rig.Game().SetSystemParam(105, 1);
    rig.Game().SetSystemParam(107, 3);
    rig.EnterWithPage();
    EXPECT_EQ(rig.Mode().speedIndex, 1) << c.config;
    EXPECT_EQ(rig.Mode().autoSpeedIndex, c.autoSpeedIndex) << c.config;
  }
}

TEST(ScreenGlue, NotSrcCopyFlagEnableTurnsOnTheButtonCopyMode) {
  for (int32_t flag : {1, 0}) {
    CGlueRig rig("notSrcCopyFlagEnable " + std::to_string(flag) + "\r\n", {});
    EXPECT_EQ(TheButtonCopyMode, flag);
  }
}

}  // namespace
}  // namespace tsumugi
