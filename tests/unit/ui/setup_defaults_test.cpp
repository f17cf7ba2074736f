/*
 * Checks which fields the interface parts fill from set-up keys and which values they hold when a
 * key is absent. Most tests write a set-up text, load it into the shared list and build parts on
 * that list, each picking out the keys that carry its own name. The mouse is given no list and
 * takes its values from init/gameMouse.xtx, so that file has to exist before it is constructed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "support/TempGameFolder.h"
#include "ui/CAnimeLayer.h"
#include "ui/CCommonBackButton.h"
#include "ui/CCommonButton.h"
#include "ui/CFukaPrint.h"
#include "ui/CGameMouse.h"

namespace tsumugi {
namespace {

class InterfacePartsSetup : public ::testing::Test {
 protected:
  // Loads "init\name.xtx" written with text.
  void Load(const char* name, const char* text) {
    folder.Write(std::string("init/") + name + ".xtx", text);
    // A failed ASSERT leaves only this helper, so the calling test would carry on with the list as
    // it is.
    ASSERT_EQ(list.LoadSetupFile(name), 1);
  }

  // Declared before the list, so the folder is created first and outlives it.
  testing::CTempGameFolder folder;
  CNameList list;
};

TEST_F(InterfacePartsSetup, ButtonReadsItsKeysUnderItsNameAndKeepsDefaults) {
  Load("screen", "okPrintX 12\nokPrintY 34\nokIsCancelButton 1\nokFilename ta_ok\nokClickSound 3\n"
                 "okBadSound 4\nokEnterSound 5\nokExitSound 6\nokEnterWait 7\nokExitWait 8\nokVolumeType 2\n"
                 "otherClickSound 9\n");
  CPicture back;
  CCommonButton ok(&list, "ok", &back);
  EXPECT_EQ(ok.printX, 12);
  EXPECT_EQ(ok.printY, 34);
  EXPECT_EQ(ok.cancelFlag, 1);
  ASSERT_NE(ok.pictureName, nullptr);
  EXPECT_STREQ(ok.pictureName, "ta_ok");
  // The list also holds otherClickSound 9; getting 3 shows that the whole prefix is matched, not
  // just the ending.
  EXPECT_EQ(ok.clickSound, 3);
  EXPECT_EQ(ok.badSound, 4);
  EXPECT_EQ(ok.enterSound, 5);
  EXPECT_EQ(ok.exitSound, 6);
  EXPECT_EQ(ok.enterWait, 7);
  EXPECT_EQ(ok.exitWait, 8);
  EXPECT_EQ(ok.volumeType, 2);
  EXPECT_EQ(ok.backPicture, &back);
  EXPECT_EQ(ok.enabled, 1);
  EXPECT_EQ(ok.state, 0);

  // No keys under the name: the set-up's defaults.
  CCommonButton none(&list, "missing", nullptr);
  EXPECT_EQ(none.printX, 0);
  EXPECT_EQ(none.cancelFlag, 0);
  EXPECT_EQ(none.pictureName, nullptr);
  EXPECT_EQ(none.clickSound, 0);
  EXPECT_EQ(none.sizeX, 16);
  EXPECT_EQ(none.clickTime, 8);

  // The back button is a cancel button; its release leaves its settings for
  // the destructor.
  CCommonBackButton backButton(&list);
  EXPECT_EQ(backButton.cancelFlag, 1);
  // The call goes through a base reference, as from code that knows only CCommonButton.
  static_cast<CCommonButton&>(backButton).Release();
  EXPECT_NE(backButton.settings, nullptr);
  ok.Release();
  EXPECT_EQ(ok.settings, nullptr);
}

TEST_F(InterfacePartsSetup, AnimeLayerReadsPrefixedKeys) {
  // The file name key is built the other way round: the layer's name follows "filename" instead of
  // leading the key.
  Load("message", "autoAnimeSizeX 24\nautoAnimePattern 6\nautoAnimePrintX 700\nautoAnimePrintY 560\n"
                  "autoAnimeVarName auto_var\nfilenameautoAnime ta_auto\n");
  CPicture back;
  CAnimeLayer layer(&list, "autoAnime", &back, 0, nullptr, 0);
  EXPECT_EQ(layer.sizeX, 24);
  EXPECT_EQ(layer.pattern, 6);
  EXPECT_EQ(layer.printX, 700);
  EXPECT_EQ(layer.printY, 560);
  EXPECT_STREQ(layer.varName, "auto_var");
  EXPECT_STREQ(layer.fileName, "ta_auto");
  // Construction stores the variable's name but here leaves its number at -1.
  EXPECT_EQ(layer.varNumber, -1);
  EXPECT_EQ(layer.backPictureFlag, 1);
  EXPECT_EQ(layer.picture, nullptr);
  EXPECT_EQ(layer.ownsPicture, 0);

  CAnimeLayer plain(&list, "skipAnime", nullptr, 0, nullptr, 0);
  EXPECT_EQ(plain.sizeX, 16);
  EXPECT_EQ(plain.pattern, 1);
  EXPECT_EQ(plain.printX, 0);
  EXPECT_EQ(plain.varName, nullptr);
  EXPECT_STREQ(plain.fileName, "ta_anime");
  EXPECT_EQ(plain.backPictureFlag, 0);
}

TEST_F(InterfacePartsSetup, BackPictureFlagOffWhenTheScreenDrawsWhole) {
  Load("message", "mustAllPrint 1\n");
  CPicture back;
  CAnimeLayer layer(&list, "autoAnime", &back, 0, nullptr, 0);
  // The same arguments gave 1 in the test above, so the 0 comes from mustAllPrint and not from a
  // missing background.
  EXPECT_EQ(layer.backPictureFlag, 0);
}

TEST_F(InterfacePartsSetup, GameMouseAndLoadDisplay) {
  folder.Write("init/gameMouse.xtx", "hotPointX 3\nsizeY 48\n");
  CGameMouse mouse(nullptr, 0);
  EXPECT_EQ(mouse.hotPointX, 3);
  EXPECT_EQ(mouse.hotPointY, 0);
  EXPECT_EQ(mouse.sizeX, 32);
  EXPECT_EQ(mouse.sizeY, 48);
  mouse.Release();
  EXPECT_EQ(mouse.setupList, nullptr);

  Load("game", "fukaFuntSizeY 20\nfukaPrintX 5\n");
  CFukaPrint fuka(&list);
  EXPECT_EQ(fuka.cellWidth, 16);
  EXPECT_EQ(fuka.cellHeight, 20);
  EXPECT_EQ(fuka.x, 5);
  // Without fukaPrintY the display stands on the bottom edge, one cell height up: a screen 600
  // high would give 600 - 20 = 580.
  EXPECT_EQ(fuka.y, ScreenPixels.height - 20);
  EXPECT_STREQ(fuka.fontName, "nekofont");
  EXPECT_EQ(fuka.blinkCounter, 0);
  // The test writes neither a cursor picture nor a font, and building both parts still raises no
  // message box.
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
}

}  // namespace
}  // namespace tsumugi
