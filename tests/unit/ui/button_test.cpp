/*
 * Checks button state, setup keys and release without any input: each update call here is given a
 * null pointer, and results are read straight from the objects' fields. The tests that need setup
 * lists write them into a temporary game folder first, because the constructor or LoadSetupFile
 * reads them from there. That folder is declared ahead of the objects that use it, so it is
 * destroyed after them.
 */
#include <gtest/gtest.h>

#include "data/CNameList.h"
#include "support/TempGameFolder.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CSceneOptionButton.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

TEST(InterfacePartsButton, EnableDisableAndInit) {
  CCommonButton button;
  EXPECT_EQ(button.enabled, 1);
  EXPECT_EQ(button.state, 0);

  button.SetEnabled(0);
  EXPECT_EQ(button.enabled, 0);
  EXPECT_EQ(button.state, CCommonButton::kDisabledState);

  // Init keeps a disabled button in its disabled look and clears the counters.
  button.stateCounter = 9;
  button.animeCounter[2] = 4;
  button.enteredOnce = 1;
  button.currentFrame = 3;
  button.Init();
  EXPECT_EQ(button.state, CCommonButton::kDisabledState);
  EXPECT_EQ(button.stateCounter, 0);
  EXPECT_EQ(button.animeCounter[2], 0);
  EXPECT_EQ(button.enteredOnce, 0);
  EXPECT_EQ(button.currentFrame, 0);

  // Enabling leaves the look to the next Init, which clears a pressed or
  // hovered button back to normal.
  button.SetEnabled(1);
  EXPECT_EQ(button.enabled, 1);
  // Overwrites the disabled look that SetEnabled(0) left, so Init is seen to bring state 2 back to
  // 0.
  button.state = 2;
  button.Init();
  EXPECT_EQ(button.state, 0);
}

TEST(InterfacePartsButton, SceneOptionButtonInitAndNoBadSoundReachItsButton) {
  testing::CTempGameFolder folder;
  folder.Write("init/quickLoadButton.xtx", "quickLoadButtonPrintX 40\n");
  // The name picks the list file and also prefixes its keys, so quickLoadButtonPrintX in
  // quickLoadButton.xtx ends up as printX 40.
  CSceneOptionButton scene("quickLoadButton", nullptr, 15);
  ASSERT_NE(scene.button, nullptr);
  EXPECT_EQ(scene.button->printX, 40);
  scene.button->state = 1;
  scene.Init();
  EXPECT_EQ(scene.button->state, 0);
  scene.SetNoBadSound(1);
  EXPECT_EQ(scene.button->noBadSoundFlag, 1);
  EXPECT_EQ(scene.Calcu(nullptr), kButtonNothing);
  scene.Release();
  EXPECT_EQ(scene.button, nullptr);
  EXPECT_EQ(scene.Calcu(nullptr), kButtonNothing);
  scene.Init();  // harmless without a button
}

TEST(InterfacePartsButton, GroupIsSilentWhileDisabled) {
  CCommonButtonGroup group;
  group.buttons.push_back(new CCommonButton);
  group.enabled = 0;
  EXPECT_EQ(group.CalcuIfEnabled(nullptr), kButtonNothing);
  group.Release();
  EXPECT_TRUE(group.buttons.empty());
}

TEST(InterfacePartsButton, PagerBuildsWheelButtonsAndReleasesThem) {
  testing::CTempGameFolder folder;
  folder.Write("init/screen.xtx", "upPrintX 10\ndownPrintX 20\ndownClickSound 6\n");
  CNameList list;
  ASSERT_EQ(list.LoadSetupFile("screen"), 1);
  CUpDownPager pager;
  // One list serves both buttons because each prefix selects its own keys. No key sets the wheel
  // flags: Create gives wheelUpFlag to the first button and wheelDownFlag to the second.
  ASSERT_EQ(pager.Create("up", "down", &list, nullptr), 1);
  ASSERT_NE(pager.UpButton(), nullptr);
  ASSERT_NE(pager.DownButton(), nullptr);
  EXPECT_EQ(pager.UpButton()->printX, 10);
  EXPECT_EQ(pager.UpButton()->wheelUpFlag, 1);
  EXPECT_EQ(pager.UpButton()->wheelDownFlag, 0);
  EXPECT_EQ(pager.DownButton()->printX, 20);
  EXPECT_EQ(pager.DownButton()->clickSound, 6);
  EXPECT_EQ(pager.DownButton()->wheelDownFlag, 1);
  pager.Release();
  EXPECT_EQ(pager.UpButton(), nullptr);
  EXPECT_EQ(pager.DownButton(), nullptr);
  pager.Release();  // a second release is harmless
}

}  // namespace
}  // namespace tsumugi
