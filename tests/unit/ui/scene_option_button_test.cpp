/*
 * Checks a button that can have decorations drawn beneath it and that keeps the covered background
 * in numbered slots of a layer save buffer. Sheets and the set-up file bearing the button's name
 * are written before construction, which reads them. The drawing tests print onto the fixture's
 * screen and then restore the slots, so a leftover pixel shows up as something other than
 * background. The last test has no buffer and looks only at the returned result words.
 */
#include <gtest/gtest.h>

#include "graphics/CLayerSaveBuffer.h"
#include "ui/ButtonResult.h"
#include "ui/CInputStatus.h"
#include "ui/CMouseState.h"
#include "ui/CSceneOptionButton.h"
#include "unit/ui/SpriteFixture.h"

namespace tsumugi {
namespace {

using testing::CellColour;
using testing::kBackground;

class InterfacePartsSceneOptionButton : public testing::CSpriteFixture {
 protected:
  InterfacePartsSceneOptionButton() : CSpriteFixture(64, 32) {}
};

TEST_F(InterfacePartsSceneOptionButton, ButtonAloneSavesAndDrawsInItsFirstSlot) {
  WriteSheet("ta_opt", 8, 8, 4, 1);
  folder.Write("init/optionButton.xtx",
               "optionButtonPrintX 4\noptionButtonPrintY 2\noptionButtonSizeX 8\noptionButtonSizeY 8\n"
               "optionButtonFilename ta_opt\n");
  CLayerSaveBuffer buffer;
  CSceneOptionButton option("optionButton", &buffer, 4);
  EXPECT_EQ(option.DecorationCount(), 0);
  option.Init();
  option.Print(1);
  EXPECT_TRUE(BoxIs(4, 2, 8, 8, CellColour(0, 0)));
  // The next frame puts the saved background back: no copy is left.
  buffer.Restore(4);
  EXPECT_TRUE(ScreenIsBackground());
}

TEST_F(InterfacePartsSceneOptionButton, DecorationsDrawLastToFirstUnderTheButton) {
  WriteSheet("ta_opt", 8, 8, 4, 1);
  WriteSheet("ta_scene_bt1", 8, 8, 2, 2);
  WriteSheet("ta_other", 4, 4, 2, 1);
  folder.Write("init/sceneButton.xtx",
               "sceneButtonPrintX 20\nsceneButtonPrintY 4\nsceneButtonSizeX 8\nsceneButtonSizeY 8\n"
               "sceneButtonPicSrcX1 8\nsceneButtonFilename ta_opt\naddPartsNumber 3\nkazari3PrintX 30\n"
               "kazari3FileName ta_other\nkazari3SizeX 4\nkazari3SizeY 4\n");
  CLayerSaveBuffer buffer;
  CSceneOptionButton scene("sceneButton", &buffer, 8);
  ASSERT_EQ(scene.DecorationCount(), 3);
  // Decorations without keys: 16 x 16 at the button's position with the default picture.
  EXPECT_EQ(scene.partX[1], 20);
  EXPECT_EQ(scene.partY[2], 4);
  EXPECT_EQ(scene.partW[2], 16);
  // kazari3PrintX counts from the button's own position: 20 + 30 = 50.
  EXPECT_EQ(scene.partX[3], 50);
  scene.Print(1);
  // The button is drawn last, over the decorations.
  EXPECT_TRUE(BoxIs(20, 4, 8, 8, CellColour(1, 0)));
  // The 16 x 16 decoration covers x 20 to 35 and y 4 to 19, and the button hides only its top left
  // cell, so the lower cells still show.
  EXPECT_TRUE(BoxIs(20, 12, 8, 8, CellColour(0, 1)));
  EXPECT_TRUE(BoxIs(28, 12, 8, 8, CellColour(1, 1)));
  // A decoration draws only inside its own size, which its slot saves.
  EXPECT_TRUE(BoxIs(50, 4, 4, 4, CellColour(0, 0)));
  // Column 54 is the first one past the part (50 + 4); a wider copy would show the sheet's second
  // cell here.
  EXPECT_EQ(screen.At(54, 4), kBackground);
  // Slots are restored upwards because drawing ran from the last decoration to the button: the
  // button's slot, saved last, must go back first.
  for (int32_t slot = 8; slot <= 11; ++slot) buffer.Restore(slot);
  EXPECT_TRUE(ScreenIsBackground());
}

TEST_F(InterfacePartsSceneOptionButton, DisabledQuickLoadSwallowsClicksSilently) {
  folder.Write("init/quickLoadButton.xtx",
               "quickLoadButtonPrintX 0\nquickLoadButtonPrintY 0\nquickLoadButtonSizeX 8\nquickLoadButtonSizeY 8\n"
               "quickLoadButtonPrintMode 0\nquickLoadButtonBadSound 5\n");
  CSceneOptionButton quickLoad("quickLoadButton", nullptr, 15);
  CMouseState mouse;
  CInputStatus input;
  input.mouse = &mouse;
  mouse.x = mouse.y = 3;
  mouse.leftClicked = 1;
  quickLoad.button->SetEnabled(0);
  // The sound sits in bits 8 to 15 with the top bit of that byte set: 0x80 + 5 = 0x85. The click
  // stays set for the next call.
  EXPECT_EQ(static_cast<uint32_t>(quickLoad.Calcu(&input)), 0xFD008500u);
  quickLoad.SetNoBadSound();
  EXPECT_EQ(static_cast<uint32_t>(quickLoad.Calcu(&input)), 0xF9000000u);
  quickLoad.Release();
  EXPECT_EQ(quickLoad.Calcu(&input), kButtonNothing);
  quickLoad.Print(1);  // nothing to draw, nothing breaks
}

}  // namespace
}  // namespace tsumugi
