// The CG gallery's character selection (mode 16) on a whole headless game:
// which characters can be chosen (seen percentage and variable), the pick with
// its blink opening the grid, the hit test on the hover image's opaque pixels
// and the back button's pressed frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "modes/extras/CCommonSelectCGChara.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

constexpr uint32_t kBackground = 0x102030, kCursor = 0x00FF00;

class CGChara : public ::testing::Test {
 protected:
  // keys come first, so they win over the defaults of the test.
  void Open(const std::string& keys) {
    gallery.Open("", [&](CTempGameFolder& f) {
      f.Write("init/selectcgchara.xtx",
              keys + "sizeX 100\r\nsizeY 100\r\nbaseX 100\r\nbaseY 200\r\ncursorColorR 0\r\n"
              "cursorColorG 255\r\ncursorColorB 0\r\ncursorPercent 100\r\nbackPrintX 700\r\nbackPrintY 540\r\n"
              "backSizeX 40\r\nbackSizeY 40\r\nbackClickTime 0\r\n" +
                  "baseNextX 150\r\n");
      f.Write("spt/cglist01.xtx", "a b c d");
      f.Write("spt/cglist02.xtx", "e f g h");
      f.Write("spt/cglist03.xtx", "i");
      testing::WriteVarNames(f, {{1500, "gate"}});
      WriteSolidPicture(f, "sys/cgm_bg", 800, 600, kBackground);
    });
    chara = gallery.Mode<CCommonSelectCGChara>(16);
    ASSERT_NE(chara, nullptr);
  }
  int32_t CX(int32_t j) const { return chara->PlaceX(j) + 50; }
  int32_t CY(int32_t j) const { return chara->PlaceY(j) + 50; }

  CGalleryRig gallery;
  CCommonSelectCGChara* chara = nullptr;
};

TEST_F(CGChara, CharactersAppearBySeenPercentAndVariable) {
  Open("charaAppearPercent2 50\r\ncharaAppearVarName3 gate\r\n");
  CCommonSystemFile* file = gallery.rig.startUp->SystemFile();
  file->SetCGFlag(0, 0);
  file->SetCGFlag(1, 0);
  gallery.Enter(16);
  EXPECT_EQ(chara->CharaCount(), 3);
  EXPECT_EQ(chara->Enabled(0), 1);
  EXPECT_EQ(chara->Enabled(1), 0) << "25 % seen, 50 % asked";
  EXPECT_EQ(chara->Enabled(2), 0) << "its variable is 0";
  EXPECT_EQ(chara->TotalPercent(), 22);  // 2 of 9
  gallery.Frame(CX(1), CY(1));
  EXPECT_EQ(chara->Hover(), -1);
  file->SetCGFlag(1, 1);
  gallery.Game().SetVar(1500, 1);
  gallery.Enter(16);
  EXPECT_EQ(chara->Enabled(1), 1);
  EXPECT_EQ(chara->Enabled(2), 1);
}

TEST_F(CGChara, APickBlinksOnEvenCountsAndOpensTheGridOfTheCharacter) {
  Open("");
  gallery.Game().GetCGList()->SetCurrentCG(3);
  gallery.Enter(16);
  gallery.Frame(CX(1), CY(1));
  EXPECT_EQ(chara->Hover(), 1);
  EXPECT_EQ(gallery.Pixel(CX(1), CY(1)), kCursor);
  gallery.Frame(CX(1), CY(1), true);
  std::vector<bool> shown;
  for (int i = 0; i < 8 && gallery.Mode() == 16; ++i) {
    shown.push_back(gallery.Pixel(CX(1) + 30, CY(1) + 30) == kCursor);
    gallery.Frame();
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true, false}));
  EXPECT_EQ(gallery.Mode(), 17);
  EXPECT_EQ(gallery.Game().GetCGList()->CurrentChara(), 1);
  EXPECT_EQ(gallery.Game().GetCGList()->CurrentCG(), 0);
  EXPECT_EQ(gallery.Game().GetModeObject(17)->GetReturnMode(), 16);
}

TEST_F(CGChara, AClickOnATransparentPixelOfTheHoverImageFallsThrough) {
  // Two characters on one place; the sheet's hover row holds the first
  // character's image opaque on its right half only.
  Open("pictureMode 3\r\ncheckOnByPicFlag 1\r\nbaseNextX 0\r\npicNumberX 3\r\n");
  WriteSolidPicture(gallery.Folder(), "sys/ta_cgm_bt", 300, 200, 0x808080, 0, 100, 50, 200);
  gallery.Enter(16);
  gallery.Frame(chara->PlaceX(0) + 80, CY(0));
  EXPECT_EQ(chara->Hover(), 0);
  gallery.Frame(chara->PlaceX(0) + 20, CY(0));
  EXPECT_EQ(chara->Hover(), 1);
}

TEST_F(CGChara, TheBackButtonLeavesToTheExtrasMenu) {
  Open("");
  gallery.Enter(16);
  gallery.Frame(10, 10, false, true);
  EXPECT_EQ(gallery.Mode(), 15);
}

}  // namespace
}  // namespace tsumugi
