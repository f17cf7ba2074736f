// The two character selections of the galleries (modes 16 and 20) in picture
// mode 3 with the hit test on the hover image's opaque pixels, with and
// without a back script: the back script draws the background, but the
// character sheet is the screen's own in both cases, whatever another screen
// left in the shared picture it is loaded into.
#include <gtest/gtest.h>

#include <string>

#include "graphics/CPicture.h"
#include "lib/SceneTableWriter.h"
#include "lib/ScriptAssembler.h"
#include "modes/extras/CCommonGalleryChara.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

constexpr uint32_t kBackground = 0x102030, kSheetGrey = 0x808080, kOther = 0x00FF00, kBackScriptRed = 0xC02020;

// "backScriptName start": a red picture on layer 10, then a long wait.
void WriteBackScript(CTempGameFolder& f) {
  WriteSolidPicture(f, "bg/bgred", 800, 600, kBackScriptRed);
  const tools::SAssembled a =
      tools::AssembleScript("  loaddwq 10, \"bgred\"\n  wait 0\n  wait 600\n  endcall\n", "start.sps");
  ASSERT_TRUE(a.Ok()) << a.errors[0];
  f.Write("spt/start.spt", tools::ScriptFileBytes(a));
}

TEST(GalleryCharaSheet, TheCellsAndTheHitTestReadTheScreensOwnSheetUnderABackScript) {
  struct Screen {
    int32_t mode;
    const char* list;
    const char* background;
    const char* sheet;
  };
  for (const Screen screen : {Screen{16, "init/selectcgchara.xtx", "sys/cgm_bg", "sys/ta_cgm_bt"},
                              Screen{20, "init/SelectSceneChara.xtx", "sys/scenem_bg", "sys/ta_scenem_bt"}}) {
    for (const std::string back : {"", "backScriptFlag 1\r\nbackScriptName start\r\n"}) {
      SCOPED_TRACE(std::to_string(screen.mode) + " " + back);
      CGalleryRig gallery;
      gallery.Open("", [&](CTempGameFolder& f) {
        // Two characters on one place, three to a row of the sheet.
        f.Write(screen.list, back + "pictureMode 3\r\ncheckOnByPicFlag 1\r\npicNumberX 3\r\nsizeX 100\r\n"
                                    "sizeY 100\r\nbaseX 100\r\nbaseY 200\r\nbaseNextX 0\r\n"
                                    "charaPercentPrintFlag 0\r\ntotalPercentPrintFlag 0\r\n");
        f.Write("spt/cglist01.xtx", "a");
        f.Write("spt/cglist02.xtx", "b");
        f.Write("spt/scene.dat", tools::SceneTableBytes({{{2, {1}}}, {{2, {2}}}}));
        f.Write("zuq/sceneVoice.xtx", "[\r\n@a !\r\n[\r\n@b !\r\n");
        WriteSolidPicture(f, screen.background, 800, 600, kBackground);
        // Every image grey and opaque but the left half of the first one's hover image.
        WriteSolidPicture(f, screen.sheet, 300, 200, kSheetGrey, 0, 100, 50, 200);
        WriteSolidPicture(f, "sys/other", 800, 600, kOther);
        WriteBackScript(f);
      });
      auto* chara = gallery.Mode<CCommonGalleryChara>(screen.mode);
      ASSERT_NE(chara, nullptr);
      // Another screen's opaque picture in the shared picture the sheet goes into.
      gallery.Game().GetWorkPicture()->LoadDWQ("sys\\other", 0);
      gallery.Enter(screen.mode);
      EXPECT_EQ(gallery.Game().IsBackScriptMode(), back.empty() ? 0 : 1);
      gallery.Frame(790, 590);
      EXPECT_EQ(gallery.Pixel(50, 50), back.empty() ? kBackground : kBackScriptRed);
      EXPECT_EQ(gallery.Pixel(150, 250), kSheetGrey) << "the second character's image";
      gallery.Frame(180, 250);
      EXPECT_EQ(chara->Hover(), 0);
      gallery.Frame(120, 250);
      EXPECT_EQ(chara->Hover(), 1) << "a transparent pixel of the first one's hover image falls through";
    }
  }
}

}  // namespace
}  // namespace tsumugi
