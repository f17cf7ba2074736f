#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "platform/CMyKeyStatus.h"
#include "support/TestScreen.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CInputStatus.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// One frame's input for a button at (10, 10) of size 20 x 20.
class InterfacePartsPictureButton : public ::testing::Test {
 protected:
  void SetUp() override {
    input.mouse = &mouse;
    input.keys = &keys;
    button.printX = button.printY = 10;
    button.SetSize(20, 20);
    button.printMode = 0;  // the hit rectangle alone: no sheet
    button.clickSound = 3;
    button.id = 5;
    Point(0, 0);
  }
  void Point(int32_t x, int32_t y) {
    mouse.x = x;
    mouse.y = y;
  }
  // A frame: the clicks and keys of the frame, then cleared as the game does.
  ButtonResult Frame(bool left = false) {
    mouse.leftClicked = left ? 1 : 0;
    const ButtonResult r = button.Calcu(&input);
    mouse.leftClicked = mouse.rightClicked = 0;
    mouse.wheel = 0;
    keys.Clear();
    return r;
  }
  uint32_t U(ButtonResult r) { return static_cast<uint32_t>(r); }

  CMouseState mouse;
  CMyKeyStatus keys;
  CInputStatus input;
  CCommonButton button;
};

TEST_F(InterfacePartsPictureButton, ClickTimeSeparatesPressedFromDecided) {
  // Click time 8: pressed with the click sound, busy for seven frames, then the
  // decided word with the id every frame until Init.
  button.clickTime = 8;
  Point(15, 15);
  EXPECT_EQ(U(Frame()), 0xFB000000u);  // the pointer entered
  EXPECT_EQ(U(Frame(true)), 0xF8008300u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(U(Frame()), 0xF9000000u) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(U(Frame()), 0xF0000085u) << i;
  button.Init();
  EXPECT_EQ(button.state, 0);

  // Click time 1 decides on the next frame; 0 or less in the frame of the click
  // with both the sound and the id.
  button.clickTime = 1;
  EXPECT_EQ(U(Frame(true)), 0xF8008300u);
  EXPECT_EQ(U(Frame()), 0xF0000085u);
  button.Init();
  button.clickTime = 0;
  EXPECT_EQ(U(Frame(true)), 0xF0008385u);
  // A frame without input ends the decision.
  EXPECT_EQ(button.Calcu(nullptr), kButtonNothing);
  EXPECT_EQ(button.state, 0);
}

TEST_F(InterfacePartsPictureButton, AbsentIgnoredAndDisabledButtons) {
  Point(15, 15);
  button.exists = 0;
  button.state = 1;
  EXPECT_EQ(Frame(true), kButtonNothing);
  EXPECT_EQ(button.state, 1);
  button.exists = 1;
  button.Init();

  // Three ignored frames lose the clicks in them.
  button.ignoreCountdown = 3;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(true), kButtonNothing) << i;
  EXPECT_EQ(button.state, 0);
  EXPECT_EQ(ButtonEvent(Frame(true)), kButtonPressed);

  struct SCase {
    int32_t badSound, noBadSound;
    uint32_t word;
  } cases[] = {{4, 0, 0xFD408400u}, {0, 0, 0xFFFFFFFFu}, {4, 1, 0xF9000000u}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.word);
    button.volumeType = 2;
    button.enabled = 0;
    button.badSound = c.badSound;
    button.noBadSoundFlag = c.noBadSound;
    button.Init();
    EXPECT_EQ(button.state, CCommonButton::kDisabledState);
    EXPECT_EQ(Frame(), kButtonNothing);  // no trigger, no word
    EXPECT_EQ(U(Frame(true)), c.word);
    EXPECT_EQ(button.state, CCommonButton::kDisabledState);
  }
}

TEST_F(InterfacePartsPictureButton, EnterWaitDelaysTheEnterSound) {
  button.enterSound = 7;
  button.enterWait = 10;
  Point(15, 15);
  EXPECT_EQ(U(Frame()), 0xFB000000u);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(Frame(), kButtonNothing) << i;
  EXPECT_EQ(U(Frame()), 0xFD008700u);
  EXPECT_EQ(Frame(), kButtonNothing);

  // Leaving before the wait is over plays nothing.
  button.Init();
  EXPECT_EQ(ButtonEvent(Frame()), kButtonEntered);
  for (int i = 1; i < 5; ++i) Frame();
  Point(0, 0);
  EXPECT_EQ(U(Frame()), 0xFC000000u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Frame(), kButtonNothing) << i;
}

TEST_F(InterfacePartsPictureButton, WheelCancelAndAcceleratorTriggers) {
  // The pointer stays away from the button: only the other triggers count.
  button.clickTime = 0;
  auto triggered = [&]() {
    button.Init();
    const bool hit = ButtonEvent(Frame()) == kButtonDecided;
    return hit;
  };
  button.wheelUpFlag = 1;
  button.wheelReverseFlag = 1;
  mouse.wheel = 1;
  EXPECT_FALSE(triggered());
  mouse.wheel = -1;
  EXPECT_TRUE(triggered());
  button.wheelUpFlag = button.wheelReverseFlag = 0;

  button.cancelFlag = 1;
  mouse.rightClicked = 1;
  EXPECT_TRUE(triggered());
  button.cancelFlag = 0;

  // Key codes outside 0-255 (a negative setup value, a large one) never index
  // the key table; code 0 names no key.
  struct SKey {
    int32_t code;
    int32_t down;
    bool fires;
  } cases[] = {{65, 65, true}, {0, 0, false}, {-2, 0, false}, {-1, 0, false}, {300, 44, false}, {255, 255, true}};
  for (const SKey& c : cases) {
    SCOPED_TRACE(c.code);
    button.accelKey[0] = c.code;
    if (c.code != 0) keys.MarkKeyDown(c.down);
    EXPECT_EQ(triggered(), c.fires);
  }
}

TEST_F(InterfacePartsPictureButton, MaskedHitTestUsesTheCheckCell) {
  // A 40 x 20 sheet whose check cell (20, 0) is opaque only in its left half.
  CPicture sheet(40, 20, 1, 0);
  sheet.maskInFile = 1;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) sheet.mask[y * 40 + x] = x >= 20 && x < 30 ? 255 : 0;
  }
  button.picture = &sheet;
  button.printMode = 1;
  button.checkPicX = 20;
  button.cancelFlag = 1;
  button.clickTime = 0;
  EXPECT_EQ(button.HitTest(12, 12), 1);
  EXPECT_EQ(button.HitTest(25, 12), 0);
  Point(25, 12);
  EXPECT_EQ(Frame(true), kButtonNothing);  // no hover, no trigger over a clear pixel
  mouse.rightClicked = 1;
  EXPECT_EQ(ButtonEvent(Frame()), kButtonDecided);  // the cancel click still counts
  button.printMode = 0;
  EXPECT_EQ(button.HitTest(25, 12), 1);
  EXPECT_EQ(button.HitTest(30, 12), 0);  // outside the hit rectangle
  button.checkDeltaX = 5;
  EXPECT_EQ(button.HitTest(30, 12), 1);
}

// The frames a state shows over successive draws.
std::vector<int32_t> DrawnFrames(CCommonButton& button, int count, std::vector<int32_t>* blends = nullptr) {
  std::vector<int32_t> frames;
  for (int i = 0; i < count; ++i) {
    button.Print();
    frames.push_back(button.currentFrame);
    if (blends) blends->push_back(button.blendPercent);
  }
  return frames;
}

TEST(InterfacePartsButtonAnime, TypesRunTheirSequences) {
  testing::CTestScreen screen(64, 64);
  CAllPicture blitters;
  CPicture sheet(16, 128, 0, 0);
  CCommonButton button;
  button.picture = &sheet;
  button.SetSize(16, 16);
  struct SCase {
    int32_t type, pattern, speed;
    std::vector<int32_t> frames;
  } cases[] = {
      {4, 4, 2, {0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 0, 0, 0}},
      {1, 3, 1, {0, 1, 2, 0, 1, 2}},
      {2, 3, 1, {0, 1, 2, 2, 2}},
      {3, 3, 1, {0, 1, 2, 1, 0, 1, 2}},
      {9, 2, 1, {0, 1, 0, 1}},  // an unknown type loops
      {1, 1, 3, {0, 0, 0, 0}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    button.animeType[0] = c.type;
    button.animePattern[0] = c.pattern;
    button.animeSpeed[0] = c.speed;
    button.Init();
    EXPECT_EQ(DrawnFrames(button, static_cast<int>(c.frames.size())), c.frames);
  }
  // A cross-faded loop at speed 4 gives the current frame 100, 75, 50, 25 percent.
  button.animeType[0] = 5;
  button.animePattern[0] = 2;
  button.animeSpeed[0] = 4;
  button.Init();
  std::vector<int32_t> blends;
  EXPECT_EQ(DrawnFrames(button, 5, &blends), (std::vector<int32_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(blends, (std::vector<int32_t>{100, 75, 50, 25, 100}));
  EXPECT_EQ(button.nextFrame, 0);
  // Entering another state restarts the animation of the state left.
  button.animeCounter[1] = 3;
  button.state = 0;
  button.ClearOtherCounters();
  EXPECT_EQ(button.animeCounter[1], 0);
}

TEST(InterfacePartsButtonAnime, FrameStripsContinueInTheNextColumnOrRow) {
  CPicture sheet(64, 48, 0, 0);  // 4 columns, 3 rows of 16 x 16 cells
  CCommonButton button;
  button.picture = &sheet;
  button.SetSize(16, 16);
  button.picSrcX[0] = 16;
  button.picSrcY[0] = 0;
  struct SCase {
    int32_t tateYoko, frame, x, y;
  } cases[] = {{0, 0, 16, 0},  {0, 2, 16, 32}, {0, 3, 32, 0},  {0, 5, 32, 32},
               {0, 6, 48, 0},  {1, 2, 48, 0},  {1, 3, 0, 16},  {1, 7, 0, 32}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.frame);
    button.tateYoko = c.tateYoko;
    int32_t x = -1, y = -1;
    button.GetFrameSource(0, c.frame, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // The state sources laid out by size, sideways or downwards.
  button.tateYoko = 1;
  button.SetSize(10, 12);
  EXPECT_EQ(button.picSrcY[3], 36);
  EXPECT_EQ(button.picSrcX[3], 0);
  EXPECT_EQ(button.checkSizeX, 10);
}

TEST(InterfacePartsButtonAnime, PrintPutsBackTheBackgroundAndCrossFades) {
  testing::CTestScreen screen(8, 4, 0x000000);
  CAllPicture blitters;
  CPicture sheet(2, 4, 0, 0);  // two frames of 2 x 2: red above, blue below
  for (int i = 0; i < 4; ++i) sheet.WritePixels32()[i] = 0xFF0000;
  for (int i = 4; i < 8; ++i) sheet.WritePixels32()[i] = 0x0000FF;
  CPicture back(8, 4, 0, 0);
  for (int i = 0; i < 32; ++i) back.WritePixels32()[i] = 0x00FF00;
  CCommonButton button(nullptr, nullptr, &back);
  button.picture = &sheet;
  button.printX = 1;
  button.SetSize(2, 2);
  button.printMode = 0;
  button.animePattern[0] = 2;
  button.Print();
  EXPECT_EQ(screen.At(1, 0), 0xFF0000u);
  EXPECT_EQ(screen.At(0, 0), 0x000000u);  // only the button's rectangle is drawn
  button.Print();
  EXPECT_EQ(screen.At(2, 1), 0x0000FFu);
  // A blend between the two frames at 50 percent with print mode 2.
  button.Init();
  button.printMode = 2;
  button.animeType[0] = 5;
  button.animeSpeed[0] = 2;
  button.Print();  // 100 percent: red
  button.Print();  // 50 percent: red and blue
  const uint32_t mixed = screen.At(1, 0);
  EXPECT_GT(mixed & 0xFF, 0x40u);
  EXPECT_GT((mixed >> 16) & 0xFF, 0x40u);
  EXPECT_TRUE(screen.SpareRowsUntouched());
}

TEST(InterfacePartsButtonAnime, OddSettingsNeitherCrashNorDrawOutsideTheScreen) {
  testing::CTestScreen screen(16, 16);
  CAllPicture blitters;
  CPicture sheet(8, 8, 1, 0);
  struct SCase {
    int32_t size, pattern, speed, type, source;
  } cases[] = {{-5, 0, 0, -3, 0},
               {8, INT32_MAX, 1, 4, INT32_MAX},
               {1 << 30, 3, INT32_MAX, 8, INT32_MIN},
               {8, INT32_MIN, INT32_MIN, 7, -100}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    CCommonButton button;
    button.picture = &sheet;
    button.printX = button.printY = 4;
    button.SetSize(c.size, c.size);
    for (int k = 0; k < CCommonButton::kStates; ++k) {
      button.animePattern[k] = c.pattern;
      button.animeSpeed[k] = c.speed;
      button.animeType[k] = c.type;
      button.picSrcX[k] = c.source;
    }
    for (int i = 0; i < 5; ++i) button.Print();
    button.PrintAt(50, INT32_MAX, INT32_MIN);
    EXPECT_EQ(button.HitTest(INT32_MIN, INT32_MAX), 0);
  }
  EXPECT_TRUE(screen.SpareRowsUntouched());
}

}  // namespace
}  // namespace tsumugi
