// The demo game's configuration screen and name entry, played on the headless
// host through the real entry point: the title's config button opens the
// configuration, a drag on the music slider sets the music volume, the back
// button returns to the title and the system file written at the close holds
// the volume; then the story starts with the name entry (the control script's
// user command "nameinput", laid out by the demo's "nameInput"), which takes a
// typed name, and its first page greets the player by that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "text/PlayerNames.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr int32_t kConfig = 12;
// "title": the third button (config) and "Config": the music slider's groove,
// the back button.
constexpr int32_t kConfigButtonX = 400, kConfigButtonY = 430;
constexpr int32_t kMusicSliderX = 360, kMusicSliderY = 220, kSliderW = 300;
constexpr SRect kMusicSlider{360, 210, 660, 230};
constexpr int32_t kBackX = 700, kBackY = 558;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr SRect kDialogBorder{200, 200, 600, 203};  // "ni_dialog" at (200, 200), its top border
constexpr uint32_t kDialogInk = 0xC8D2FA;
constexpr SRect kNameField{240, 240, 560, 280};      // the field drawn into the dialog
constexpr uint32_t kGroove = 0x0A0C1E;  // "cf_bg" under an empty bar

// The rightmost column of the rectangle holding the colour, -1 none.
int RightmostColumn(const SCapturedFrame& frame, const SRect& r, uint32_t colour) {
  for (int32_t x = r.right - 1; x >= r.left; --x)
    for (int32_t y = r.top; y < r.bottom; ++y)
      if ((frame.At(x, y) & 0xFFFFFF) == colour) return x;
  return -1;
}

// The bar's warm colour: strong red, little blue.
bool BarColour(uint32_t c) { return (c >> 16 & 0xFF) >= 190 && (c & 0xFF) <= 90; }

TEST(DemoConfig, MusicSliderDragReachesTheSystemFileAndTheNameEntryTakesATypedName) {
  CDemoPlay play;
  enum EStage { kAtTitle, kInConfig, kBackAtTitle, kNaming, kReading, kDone } stage = kAtTitle;
  int stageFrames = 0;
  int barBefore = -1, barAfter = -1, groovePixels = -1;
  int32_t musicAtOpen = -1, musicWhileOpen = -1, musicAtTitle = -1, modeAfterBack = -1;
  int dialogPixels = -1, typedPixels = -1, lineEnd = -1;
  int32_t modeAfterEntry = -1;
  std::string nameAfterEntry, firstPage;
  std::string typed;
  const std::string name = *Utf8ToCp932("ゆき");

  auto moveTo = [&](EStage s) {
    stage = s;
    stageFrames = 0;
  };
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        ++stageFrames;
        switch (stage) {
          case kAtTitle:
            if (mode == kTitle && stageFrames >= 25) play.Click(kConfigButtonX, kConfigButtonY);
            if (mode == kConfig) moveTo(kInConfig);
            return;
          case kInConfig: {
            if (mode != kConfig) {
              modeAfterBack = mode;
              moveTo(kBackAtTitle);
              return;
            }
            CMouseState* m = g.GetMouseState();
            // Press at a fifth of the bar, drag to four fifths, let go there.
            if (stageFrames == 10) {
              musicAtOpen = g.GetSystemParam(100);
              barBefore = CountPixels(play.Shown(), kMusicSlider, BarColour);
              play.Click(kMusicSliderX + kSliderW / 5, kMusicSliderY);
              m->leftDown = 1;
            }
            if (stageFrames > 10 && stageFrames <= 16) {
              play.Point(kMusicSliderX + kSliderW / 5 + (stageFrames - 10) * kSliderW / 10, kMusicSliderY);
              m->leftDown = 1;
            }
            if (stageFrames == 17) m->leftDown = 0;
            if (stageFrames == 22) {
              musicWhileOpen = g.GetSystemParam(100);
              barAfter = CountPixels(play.Shown(), kMusicSlider, BarColour);
              groovePixels = CountColour(play.Shown(), kMusicSlider, kGroove);
              play.Click(kBackX, kBackY);
            }
            return;
          }
          case kBackAtTitle:
            if (mode == kTitle && stageFrames == 25) {
              musicAtTitle = g.GetSystemParam(100);
              play.Click(kStartButtonX, kStartButtonY);
            }
            if (mode == kNameEntry) moveTo(kNaming);
            return;
          case kNaming:
            if (mode != kNameEntry) {
              nameAfterEntry = PlayerGivenName;
              modeAfterEntry = mode;
              moveTo(kReading);
              return;
            }
            if (stageFrames == 3) dialogPixels = CountColour(play.Shown(), kDialogBorder, kDialogInk);
            // One character each fourth frame, then OK.
            if (stageFrames % 4 == 0 && typed.size() < name.size()) {
              SWindowEvent e;
              e.type = EWindowEvent::kChar;
              e.text[0] = name[typed.size()];
              e.text[1] = name[typed.size() + 1];
              play.folder.host.windows.Window()->PushEvent(e);
              typed += name.substr(typed.size(), 2);
            }
            if (stageFrames == 20) typedPixels = CountColour(play.Shown(), kNameField, kWhite);
            if (stageFrames == 24) play.Click(kNameOkX, kNameOkY);
            return;
          case kReading:
            if (!play.PageWaiting()) return;
            if (firstPage.empty()) {
              firstPage = play.Page();
              stageFrames = 0;
            }
            if (stageFrames == 3) {
              lineEnd = RightmostColumn(play.Shown(), kTextArea, kWhite);
              moveTo(kDone);
              play.Stop();
            }
            return;
          case kDone:
            return;
        }
      },
      1500);

  ASSERT_EQ(stage, kDone) << "stopped at stage " << stage;
  // The slider showed the stored volume, then followed the drag; the setting
  // changed at once.
  ASSERT_GE(musicAtOpen, 0);
  EXPECT_NE(musicAtOpen, 80);
  EXPECT_NEAR(barBefore, musicAtOpen * kSliderW / 100 * 20, 60) << "the bar of " << musicAtOpen;
  EXPECT_EQ(musicWhileOpen, 80);
  EXPECT_NEAR(barAfter, 80 * kSliderW / 100 * 20, 60);
  EXPECT_NEAR(groovePixels, 20 * kSliderW / 100 * 20, 60) << "the empty rest of the groove";
  EXPECT_EQ(modeAfterBack, kTitle);
  EXPECT_EQ(musicAtTitle, 80);

  // The name entry showed its dialog and the typed text, handed the name to
  // the game and went back.
  EXPECT_GE(dialogPixels, 400 * 3 - 10);
  EXPECT_GE(typedPixels, 2 * 300) << "two characters of the test font";
  EXPECT_EQ(nameAfterEntry, name);
  EXPECT_EQ(modeAfterEntry, kMessage);
  // The page's markup "#名" stands for the name: "ゆきさん、紬デモへようこそ。"
  // ends after 14 characters of about 22 pixels, the placeholder "《◆名》"
  // would have made 16.
  EXPECT_EQ(firstPage, "#名さん、紬デモへようこそ。");
  EXPECT_GE(lineEnd, kTextArea.left + 14 * 20);
  EXPECT_LT(lineEnd, kTextArea.left + 15 * 22);

  // The system file written at the close keeps the volume and the name.
  const std::string sys = play.folder.Read("sav/sysfile2.sav");
  ASSERT_EQ(sys.size(), size_t(CCommonSystemFile::kFileSize));
  const size_t settings = CCommonSystemFile::kLayout[CCommonSystemFile::kSystemData].offset;
  const auto* bytes = reinterpret_cast<const uint8_t*>(sys.data()) + settings;
  EXPECT_EQ(ReadLE32(bytes + CCommonSystemFile::kMusicVolumeOffset), 80);
  EXPECT_EQ(std::string(sys.c_str() + settings + CCommonSystemFile::kGivenNameOffset), name);
}

}  // namespace
}  // namespace tsumugi
