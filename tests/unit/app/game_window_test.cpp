// The game window as the start-up environment makes it: title, size,
// position, full screen and the start fill.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CStartUp.h"
#include "app/Entry.h"
#include "base/FixedTexts.h"
#include "data/CCommonSystemFile.h"
#include "lib/DwqWriter.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

// The folder is declared first and so destroyed last: the start-up object goes while its folder
// and host still stand. The window pointer is borrowed from the host.
struct SMadeWindow {
  CTempGameFolder f;
  std::unique_ptr<CStartUp> s;
  CHeadlessWindow* w = nullptr;
};

// Writes the three start files, runs the checks and makes the window, in that order; before sits
// between the last two, so it can change the system file the window is made from. It returns void
// and fills *m because the ASSERT macros return from the function without a value. After such a
// failure m->w may still be null.
void Make(SMadeWindow* m, const std::string& mainControl, const std::string& game,
          const std::function<void(CStartUp&)>& before = {}) {
  m->f.Write("init/mainControl.xtx", mainControl);
  m->f.Write("init/game.xtx", game);
  m->f.Write("spt/project.xtx", "a\r\n");
  m->s = std::make_unique<CStartUp>();
  ASSERT_TRUE(m->s->CheckSystem());
  if (before) before(*m->s);
  ASSERT_NE(m->s->CreateGameWindow(nullptr, nullptr), nullptr);
  m->w = m->f.host.windows.Window();
  ASSERT_EQ(static_cast<IWindow*>(m->w), m->s->Window());
}

// The rows fix how the title is put together: window title, a space, the version message, then the
// number. The first number shown is highVersion plus one: highVersion 1 and middleVersion 2 with
// the low part hidden give "2.2", and with no highVersion it is 1. Flag 2 shows "1.00" even when
// every number is 0, and flag 0 hides the version even when highVersion is 3.
TEST(GameWindow, TitleCarriesTheVersion) {
  struct {
    std::string mainControl;
    std::string game;
    std::string title;
  } cases[] = {
      {"windowTitle Game\r\nversionTitleMessage Ver\r\n", "middleVersion 2\r\nlowVersion 5\r\n", "Game Ver1.25"},
      {"windowTitle Game\r\n", "", "Game"},  // flag 1 and every number 0
      {"windowTitle Game\r\naddVersionToWindowTitleFlag 2\r\n", "", "Game 1.00"},
      {"windowTitle Game\r\naddVersionToWindowTitleFlag 0\r\n", "highVersion 3\r\n", "Game"},
      {"windowTitle Game\r\nversionTitleMessage v\r\nmiddleVersionNotPrintFlag 1\r\n", "middleVersion 2\r\n",
       "Game v1"},
      {"windowTitle Game\r\nlowVersionNotPrintFlag 1\r\n", "highVersion 1\r\nmiddleVersion 2\r\nlowVersion 7\r\n",
       "Game 2.2"},
      {"", "", FixedText(EFixedText::kDefaultWindowTitle)},
  };
  for (auto& c : cases) {
    SMadeWindow m;
    Make(&m, c.mainControl, c.game);
    EXPECT_EQ(m.w->title, c.title) << c.mainControl;
  }
}

// A saved position is clamped so that the window lies inside the desktop. The headless desktop is
// 1920 x 1080 here, so an 800 x 600 window may start at most at 1920 - 800 = 1120 and 1080 - 600 =
// 480: a saved x of 1800 becomes 1120, and a saved y of 1000 becomes 480. Negative positions
// become 0.
TEST(GameWindow, SizeAndPositionInsideTheDesktop) {
  struct {
    std::string mainControl;
    int32_t savedX, savedY;
    int32_t x, y, width, height;
  } cases[] = {
      {"", 100, 50, 100, 50, 800, 600},
      {"", 1800, 100, 1120, 100, 800, 600},  // flush with the desktop's right edge
      {"", 0, 1000, 0, 480, 800, 600},
      {"", -30, -40, 0, 0, 800, 600},
      // A damaged system file: the position is pulled inside without overflowing.
      {"", INT32_MAX, INT32_MAX, 1120, 480, 800, 600},
      {"", INT32_MIN, INT32_MIN, 0, 0, 800, 600},
      {"realWindowSizeX1 1024\r\nrealWindowSizeY1 768\r\n", 0, 0, 0, 0, 1024, 768},
      // Sizes of 0 or below keep their defaults.
      {"windowSizeX 0\r\nwindowSizeY -3\r\nrealWindowSizeX1 0\r\n", 0, 0, 0, 0, 800, 600},
  };
  for (auto& c : cases) {
    SMadeWindow m;
    Make(&m, c.mainControl, "", [&](CStartUp& s) {
      // The position is stored after the start-up checks and before the window is made, as if an
      // earlier run had left it.
      s.SystemFile()->SetInt(CCommonSystemFile::kWindowXOffset, c.savedX);
      s.SystemFile()->SetInt(CCommonSystemFile::kWindowYOffset, c.savedY);
    });
    EXPECT_EQ(m.w->x, c.x) << c.savedX;
    EXPECT_EQ(m.w->y, c.y) << c.savedY;
    EXPECT_EQ(m.w->clientWidth, c.width);
    EXPECT_EQ(m.w->clientHeight, c.height);
    EXPECT_FALSE(m.w->fullScreen);
    EXPECT_TRUE(m.w->visible);
  }
  // On a narrow desktop the window is pulled back flush with its right edge.
  SMadeWindow m;
  // Set before Make, which creates the window. The client is 680 wide, so the saved x of 500 is
  // pulled back to 700 - 680 = 20.
  m.f.host.windows.desktop.width = 700;
  Make(&m, "windowSizeX 640\r\nwindowSizeY 480\r\nrealWindowSizeX1 680\r\n", "", [](CStartUp& s) {
    s.SystemFile()->SetInt(CCommonSystemFile::kWindowXOffset, 500);
  });
  EXPECT_EQ(m.w->x, 20);
}

// Without a className line the window gets the built-in class name. The icon cases run the whole
// game through RunGame instead of Make.
TEST(GameWindow, ClassAndIconComeFromTheGame) {
  {
    SMadeWindow m;
    Make(&m, "", "");
    EXPECT_EQ(m.w->className, "zrvcommongamebypelmor");
  }
  // "iconName" names a picture of the game's data; an icon file's extension
  // names the same picture. Its mask gives the icon's transparency.
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = 2;
  p.height = 2;
  p.pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC};
  // Each mask byte becomes the top byte of an icon pixel: 0x778899 with mask 128 gives 0x80778899,
  // and mask 0 keeps the colour under a zero top byte.
  p.mask = {255, 0, 128, 255};
  struct {
    const char* mainControl;
    std::vector<uint32_t> icon;
  } cases[] = {
      {"className mygame\r\niconName sys\\appicon\r\n", {0xFF112233, 0x00445566, 0x80778899, 0xFFAABBCC}},
      {"className mygame\r\niconName sys\\appicon.ico\r\n", {0xFF112233, 0x00445566, 0x80778899, 0xFFAABBCC}},
      // A picture the game does not hold leaves the desktop's own icon.
      {"className mygame\r\niconName sys\\none\r\n", {}},
      {"className mygame\r\n", {}},
  };
  for (auto& c : cases) {
    CTempGameFolder f;
    f.Write("init/mainControl.xtx", c.mainControl);
    f.Write("init/game.xtx", "");
    f.Write("spt/project.xtx", "a\r\n");
    f.Write("dwq/sys/appicon.dwq", tools::BuildDwq(p));
    // Holds a copy of the window's fields, taken in the logic step while the game is running. The
    // probe's limit of 1 asks the game to close in that same step.
    CHeadlessWindow shown{SWindowSettings{}};
    testing::CFrameProbe probe(
        [&](CGameCallBack&, int) {
          shown.className = f.host.windows.Window()->className;
          shown.icon = f.host.windows.Window()->icon;
          shown.iconWidth = f.host.windows.Window()->iconWidth;
        },
        1);
    // No folder is passed: the temporary folder is already the working folder.
    ASSERT_EQ(RunGame(nullptr), 0);
    EXPECT_EQ(shown.className, "mygame");
    EXPECT_EQ(shown.icon, c.icon) << c.mainControl;
    // The width is that of the 2 x 2 picture, or 0 when no icon was set.
    EXPECT_EQ(shown.iconWidth, c.icon.empty() ? 0 : 2);
  }
}

// The saved x of 300 must have no effect in full screen: the window stands at 0, 0, and its client
// width stays 800.
TEST(GameWindow, FullScreenAtStart) {
  SMadeWindow m;
  Make(&m, "", "", [](CStartUp& s) {
    s.SystemFile()->SetInt(CCommonSystemFile::kFullScreenOffset, 1);
    s.SystemFile()->SetInt(CCommonSystemFile::kWindowXOffset, 300);
  });
  EXPECT_TRUE(m.w->fullScreen);
  EXPECT_EQ(m.w->x, 0);
  EXPECT_EQ(m.w->y, 0);
  EXPECT_EQ(m.w->clientWidth, 800);
  // Other message boxes are allowed; only the one about failed full screen must not appear.
  for (auto& box : m.f.host.messageBoxes.Shown()) EXPECT_NE(box.text, FixedText(EFixedText::kFullScreenFailed));
}

// When the host refuses full screen, start-up goes on with a visible window, tells the player
// exactly once, and sets the stored full-screen flag back to 0.
TEST(GameWindow, RefusedFullScreenAtStartKeepsAWindowAndSaysSo) {
  SMadeWindow m;
  m.f.host.windows.refuseFullScreen = true;
  Make(&m, "", "", [](CStartUp& s) {
    s.SystemFile()->SetInt(CCommonSystemFile::kFullScreenOffset, 1);
    s.SystemFile()->SetInt(CCommonSystemFile::kWindowXOffset, 300);
  });
  EXPECT_FALSE(m.w->fullScreen);
  EXPECT_TRUE(m.w->visible);
  size_t failed = 0;
  for (auto& box : m.f.host.messageBoxes.Shown())
    if (box.text == FixedText(EFixedText::kFullScreenFailed)) ++failed;
  EXPECT_EQ(failed, 1u);
  EXPECT_EQ(m.s->SystemFile()->GetInt(CCommonSystemFile::kFullScreenOffset), 0);
}

// The 800 x 600 game is scaled to fit 1280 x 720 with its shape kept: 720 / 600 = 1.2, so it is
// 960 wide, with (1280 - 960) / 2 = 160 columns left on each side. White therefore covers columns
// 160 to 1119, and the pixels just inside and just outside both edges are checked.
TEST(GameWindow, StartFillShowsTheWindowColourInTheFitRectangle) {
  SMadeWindow m;
  Make(&m, "realWindowSizeX1 1280\r\nrealWindowSizeY1 720\r\n", "",
       [](CStartUp& s) { s.WindowSize()->Fill(800, 600, 1280, 720, 1); });
  ASSERT_EQ(m.w->PresentCount(), 1u);
  const SCapturedFrame& frame = *m.w->LastFrame();
  EXPECT_EQ(frame.At(159, 360), 0u);
  EXPECT_EQ(frame.At(160, 0), 0xFFFFFFu);
  EXPECT_EQ(frame.At(1119, 719), 0xFFFFFFu);
  EXPECT_EQ(frame.At(1120, 360), 0u);

  // With the flag at 0 nothing is presented at all, not even a black frame.
  SMadeWindow none;
  Make(&none, "fillStartWindowFlag 0\r\n", "");
  EXPECT_EQ(none.w->PresentCount(), 0u);
}

}  // namespace
}  // namespace tsumugi
