// The message mode inside whole frames: the script's message switches the
// game to mode 10, the page waits for the reader, and the script runs on to
// its next message once the page has ended.
#include <gtest/gtest.h>

#include <string>

#include "modes/story/CCommonPrintMessage.h"
#include "ui/CMouseState.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

using testing::CScriptGameRig;

TEST(PrintMessageGame, TheScriptRunsOnAfterEachPage) {
  CScriptGameRig rig;
  rig.Game().CreateAllModes();
  rig.WriteScript("  msg2 \"one\" id 1\n  wait 2\n  msg2 \"two\" id 2\n", "start");
  ASSERT_EQ(rig.Machine(0).LoadScript("spt\\start.spt"), 1);
  bool click = false;
  CGameCallBack::SetLogicStepProbe([&](CGameCallBack& g) {
    if (click) g.GetMouseState()->leftClicked = 1;
  });
  rig.Game().SetScriptRun(1);
  rig.Game().Frame(50);
  CCommonPrintMessage* m = rig.Game().GetPrintMessageMode();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(rig.Game().CurrentModeNumber(), 10);
  EXPECT_STREQ(m->lines[0], "one");
  for (int i = 0; i < 10; ++i) rig.Game().Frame(50);
  EXPECT_EQ(m->revealing, 0);
  EXPECT_EQ(rig.Game().ScriptRunFlag(), 0);

  // One click ends the complete page; the script goes on into its wait.
  click = true;
  rig.Game().Frame(50);
  click = false;
  EXPECT_EQ(rig.Game().IsMessageRead(1, -1), 1);
  EXPECT_EQ(m->currentKind, CCommonPrintMessage::kKindWait);
  for (int i = 0; i < 3; ++i) rig.Game().Frame(50);
  EXPECT_STREQ(m->lines[0], "two");
  EXPECT_EQ(m->currentKind, CCommonPrintMessage::kKindFull);
  EXPECT_EQ(rig.Game().backlog.size(), 2u);
  CGameCallBack::SetLogicStepProbe({});
}

}  // namespace
}  // namespace tsumugi
