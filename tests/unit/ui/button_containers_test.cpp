#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "platform/CMyKeyStatus.h"
#include "support/TempGameFolder.h"
#include "ui/ButtonResult.h"
#include "ui/CButtonSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CInputStatus.h"
#include "ui/CMouseState.h"
#include "ui/CUpDownPager.h"
#include "ui/CopyMode.h"

namespace tsumugi {
namespace {

uint32_t U(ButtonResult r) { return static_cast<uint32_t>(r); }

// A setup list written for one test, and one frame's input that the test
// points and clicks with; every frame's clicks, wheel and keys are cleared after it.
class InterfacePartsContainers : public ::testing::Test {
 protected:
  InterfacePartsContainers() {
    input.mouse = &mouse;
    input.keys = &keys;
    mouse.x = mouse.y = -100;
  }
  void Load(const std::string& text) {
    folder.Write("init/screen.xtx", text);
    ASSERT_EQ(list.LoadSetupFile("screen"), 1);
  }
  template <typename Part>
  ButtonResult Frame(Part& part, int32_t x = -100, int32_t y = -100, bool left = false, int32_t wheel = 0) {
    mouse.x = x;
    mouse.y = y;
    mouse.leftClicked = left ? 1 : 0;
    mouse.wheel = wheel;
    const ButtonResult r = part.Calcu(&input);
    mouse.leftClicked = mouse.rightClicked = 0;
    mouse.wheel = 0;
    keys.Clear();
    return r;
  }

  testing::CTempGameFolder folder;
  CNameList list;
  CMouseState mouse;
  CMyKeyStatus keys;
  CInputStatus input;
};

TEST_F(InterfacePartsContainers, SettingsTakeThePreviousButtonAsTemplate) {
  Load("button1PrintX 100\nbutton1PrintY 50\nbutton1SizeX 40\nbutton1SizeY 20\nbutton1checkSizeX 7\n"
       "button1ClickSound 4\nbutton1AnimePattern1 3\nbutton1AccelKey1 13\nbutton1IsCancelButton 1\n"
       "button2SizeX 30\nbutton3AccelKey1 A\nbutton3AccelKey2 0\nbutton3AccelKey3 -7\n"
       "okAnimePattern1 4\nokAnimeType2 6\n");
  CButtonSetup one, two, three;
  one.Load(&list, "button1");
  two.Load(&list, "button2", &one);
  three.Load(&list, "button3", &two);
  struct SRow {
    const CButtonSetup* setup;
    int32_t printX, printY, sizeX, checkSizeX, sound, pattern, accel, cancel;
  } rows[] = {
      {&one, 100, 50, 40, 7, 4, 3, 13, 1},
      // An unplaced button: one size of its predecessor right and down, its own
      // size as hit size, the accelerators and switches not inherited.
      {&two, 140, 70, 30, 30, 4, 3, 0, 0},
      {&three, 170, 90, 30, 30, 4, 3, 'A', 0},
  };
  for (const SRow& r : rows) {
    SCOPED_TRACE(r.printX);
    EXPECT_EQ(r.setup->printX, r.printX);
    EXPECT_EQ(r.setup->printY, r.printY);
    EXPECT_EQ(r.setup->sizeX, r.sizeX);
    EXPECT_EQ(r.setup->checkSizeX, r.checkSizeX);
    EXPECT_EQ(r.setup->clickSound, r.sound);
    EXPECT_EQ(r.setup->animePattern[3], r.pattern);
    EXPECT_EQ(r.setup->accelKey[0], r.accel);
    EXPECT_EQ(r.setup->cancelFlag, r.cancel);
  }
  EXPECT_EQ(three.accelKey[1], 0);   // "0" is no key
  EXPECT_EQ(three.accelKey[2], -7);  // kept, and never indexes the key table

  // An explicit step replaces the predecessor's size.
  const int32_t step[2] = {0, 25};
  CButtonSetup stepped;
  stepped.Load(&list, "button9", &one, step);
  EXPECT_EQ(stepped.printX, 100);
  EXPECT_EQ(stepped.printY, 75);

  // A pattern for the first state alone sets all four; a later state's own key wins.
  CButtonSetup ok;
  ok.Load(&list, "ok");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(ok.animePattern[k], 4) << k;
  EXPECT_EQ(ok.animeType[0], 1);
  EXPECT_EQ(ok.animeType[2], 6);
  EXPECT_EQ(ok.picSrcX[2], 32);  // state sources by the default size 16
  EXPECT_EQ(ok.clickTime, 8);

  // Reset under the copy mode: the sheet cells come from the own size.
  TheButtonCopyMode = 1;
  CButtonSetup own;
  own.Load(&list, "button2", &one, nullptr, 1);
  TheButtonCopyMode = 0;
  EXPECT_EQ(own.picSrcX[1], 30);
  EXPECT_EQ(two.picSrcX[1], 40);

  const std::string longName(300, 'n');
  CButtonSetup cut;
  cut.Load(&list, longName.c_str());
  EXPECT_EQ(std::string(cut.name).size(), 254u);
}

TEST_F(InterfacePartsContainers, GroupLocksOnThePressedMemberAndReportsItsIndex) {
  Load("object1PrintX 0\nobject1PrintY 0\nobject1SizeX 10\nobject1SizeY 10\nobject1PrintMode 0\n"
       "object1ClickSound 2\nobject1EnterSound 9\nobject4AccelKey1 65\n");
  CCommonButtonGroup group(&list, 4, nullptr, "object");
  ASSERT_EQ(group.Count(), 4);
  EXPECT_EQ(group.Button(2)->printX, 20);  // object3 one size on from object2
  group.Init();
  // Hover words pass without an index; two in one frame: the last one wins.
  EXPECT_EQ(U(Frame(group, 15, 15)), 0xFB008900u);
  mouse.x = mouse.y = 25;
  EXPECT_EQ(U(group.Calcu(&input)), 0xFB008900u);
  EXPECT_EQ(group.Button(1)->state, 0);
  EXPECT_EQ(group.Button(2)->state, 1);

  // Member 2 pressed: its index and click sound; member 3's key is held off.
  keys.MarkKeyDown(65);
  EXPECT_EQ(U(Frame(group, 25, 25, true)), 0xF8008282u);
  EXPECT_EQ(group.Button(3)->state, 0);
  for (int i = 1; i < 8; ++i) {
    keys.MarkKeyDown(65);
    EXPECT_EQ(U(Frame(group, 25, 25)), 0xF9000000u) << i;
  }
  EXPECT_EQ(U(Frame(group, 25, 25)), 0xF0000082u);
  EXPECT_EQ(U(Frame(group, 25, 25)), 0xF0000082u);  // locked until Init
  group.Init();
  keys.MarkKeyDown(65);
  EXPECT_EQ(U(Frame(group)), 0xF8008283u);

  // Disabled: nothing, and the members keep their states.
  group.enabled = 0;
  EXPECT_EQ(group.CalcuIfEnabled(&input), kButtonNothing);
  EXPECT_EQ(group.Button(3)->state, CCommonButton::kClickedState);

  // A list of names is read exactly.
  Load("alphaPrintX 7\nbetaPrintX 70\n");
  const char* names[] = {"alpha", "beta"};
  CCommonButtonGroup named(&list, 2, nullptr, "object", names);
  EXPECT_EQ(named.Button(0)->printX, 7);
  EXPECT_EQ(named.Button(1)->printX, 70);
}

TEST_F(InterfacePartsContainers, CheckBoxAndRadioGroup) {
  Load("box1PrintX 0\nbox1SizeX 10\nbox1SizeY 10\nbox1PrintMode 0\nbox1ClickTime 1\n"
       "sel1Button1PrintX 0\nsel1Button1PrintY 0\nsel1Button1SizeX 10\nsel1Button1SizeY 10\n"
       "sel1Button1PrintMode 0\nsel1Button1ClickTime 1\nsel1Button1ClickSound 5\nsel3Button1ClickTime 0\n");
  // A check box in state 1 decides with id 1.
  CCommonCheckButton box(&list, nullptr, "box");
  box.SetState(1);
  box.Init();
  EXPECT_EQ(box.Button(1)->printX, 0);  // the second state stands where the first does
  EXPECT_EQ(ButtonEvent(Frame(box, 5, 5, true)), kButtonPressed);
  EXPECT_EQ(U(Frame(box, 5, 5)), 0xF0000081u);
  box.SetEnable(0);
  EXPECT_EQ(box.Button(1)->state, CCommonButton::kDisabledState);

  CCommonRadioButtonGroup radio(&list, "sel", nullptr, 3);
  ASSERT_EQ(radio.Count(), 3);
  EXPECT_EQ(radio.Member(1)->Button(0)->printX, 10);  // unplaced members line up to the right
  EXPECT_EQ(radio.Member(2)->Button(0)->printX, 20);
  EXPECT_EQ(Frame(radio, 25, 5, true), kButtonNothing);  // no input before SetSelect
  radio.SetSelect(0);
  EXPECT_EQ(Frame(radio, 5, 5, true), kButtonNothing);  // the selected member does nothing
  EXPECT_EQ(U(Frame(radio, 15, 5, true)), 0xF8008500u);
  EXPECT_EQ(U(Frame(radio, 15, 5)), 0xF0000081u);
  EXPECT_EQ(radio.selected, 1);
  // Until SetSelect no member takes input.
  EXPECT_EQ(Frame(radio, 25, 5, true), kButtonNothing);
  radio.SetSelect(1);
  EXPECT_EQ(radio.Member(1)->state, 1);
  EXPECT_EQ(radio.Member(0)->state, 0);
  // A member whose click time is 0 decides in the frame of the click.
  EXPECT_EQ(U(Frame(radio, 25, 5, true)), 0xF0008582u);

  CPicture sheet;
  radio.SetPicture(&sheet, -1, 1);
  EXPECT_EQ(radio.Member(2)->Button(1)->picture, &sheet);
  EXPECT_EQ(radio.Member(2)->Button(0)->picture, nullptr);
}

TEST_F(InterfacePartsContainers, PagerAndBackTrio) {
  Load("upPrintX 0\nupPrintY 0\nupSizeX 10\nupSizeY 10\nupPrintMode 0\nupEnterSound 6\n"
       "downPrintX 20\ndownPrintY 0\ndownClickSound 3\n"
       "backPrintX 40\nbackPrintY 0\nbackSizeX 10\nbackSizeY 10\nbackPrintMode 0\nbackClickTime 1\n");
  CUpDownPager pager;
  ASSERT_EQ(pager.Create("up", "down", &list, nullptr), 1);
  CCommonButton back(&list, "back");
  back.cancelFlag = 1;
  CCommonUpdownBack trio(&back, &pager);
  trio.SetPageCount(3);
  trio.Init();

  // Page 0 of 3: only the down button; click time 8 through the trio.
  EXPECT_EQ(Frame(trio, 5, 5, true), kButtonNothing);
  EXPECT_EQ(pager.upShown, 0);
  EXPECT_EQ(pager.downShown, 1);
  EXPECT_EQ(U(Frame(trio, 25, 5, true)), 0xF8008381u);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(U(Frame(trio, 25, 5)), 0xF9000000u) << i;
  EXPECT_EQ(U(Frame(trio, 25, 5)), 0xF0000082u);  // page 1 chosen: id page + 1
  EXPECT_EQ(trio.GetPage(), 1);

  // The pair alone reports the new page; a wheel step up turns back from anywhere.
  trio.SetPage(2);
  pager.Init();
  EXPECT_EQ(ButtonEvent(Frame(pager, -100, -100, false, 1)), kButtonPressed);
  ButtonResult word = kButtonNothing;
  for (int i = 0; i < 8 && !ButtonIs(word, kButtonDecided); ++i) word = Frame(pager);
  EXPECT_EQ(U(word), 0xF0000081u);
  pager.ClearKeys();
  pager.Init();
  EXPECT_EQ(Frame(pager, -100, -100, false, 1), kButtonNothing);

  // A page button's hover sound gives way to the back button's word.
  trio.Init();
  EXPECT_EQ(Frame(trio, 5, 5), kButtonNothing);
  EXPECT_EQ(pager.buttons[0]->state, 1);

  // While the back button is pressed the pager takes no input.
  CUpDownPager wheelPager;
  ASSERT_EQ(wheelPager.Create("up", "down", &list, nullptr), 1);
  CCommonUpdownBack trio2(&back, &wheelPager);
  trio2.SetPageCount(3);
  trio2.SetPage(1);
  trio2.Init();
  mouse.rightClicked = 1;
  EXPECT_EQ(ButtonEvent(Frame(trio2)), kButtonPressed);
  EXPECT_EQ(U(Frame(trio2, -100, -100, false, 1)), 0xF0000080u);  // back: id 0
  EXPECT_EQ(trio2.GetPage(), 1);
  EXPECT_EQ(trio2.pressedPart, 0);

  // Page clamps; one page or none shows no page button.
  trio.SetPage(5);
  EXPECT_EQ(trio.GetPage(), 2);
  trio.SetPageCount(0);
  EXPECT_EQ(trio.GetPage(), 0);
  trio.SetPageCount(1);
  pager.Init();
  EXPECT_EQ(Frame(pager, 25, 5, true, -1), kButtonNothing);
  EXPECT_EQ(pager.downShown, 0);
}

}  // namespace
}  // namespace tsumugi
