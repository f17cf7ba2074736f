// The codec error screen, the debug variable overlay and the extras menu on a
// whole headless game: the overlay's page, cursor, keys, box and texts on the
// shown frame; the codec screen's dialog, buttons and answers; the extras
// menu's items and its all-on unlock with and without the warning dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowMessages.h"
#include "base/Cp932.h"
#include "core/CGame.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "lib/DwqWriter.h"
#include "lib/SceneTableWriter.h"
#include "modes/system/CCommonCodecError.h"
#include "modes/system/CCommonOmake.h"
#include "modes/system/CPrintDebugParam.h"
#include "support/FrameCapture.h"
#include "support/HeadlessGame.h"
#include "support/SolidPicture.h"
#include "support/VarNames.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CMenuButtonGrid.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// One recorded StartGame call. The first two arguments are dropped, since the tests compare just
// the variable and its value.
struct SStartCall {
  int32_t varNumber;
  int32_t value;
};

// Records starts and quits instead of carrying them out: neither override calls CGame, so a menu
// choice that would leave the screen can be checked and the same game used on.
class CExtrasGame : public CGame {
 public:
  using CGame::CGame;
  int StartGame(int32_t, int32_t, int32_t varNumber, int32_t value) override {
    starts.push_back({varNumber, value});
    return 0;
  }
  // Only counts, so the codec screen can be set up again and clicked after its quit button was
  // used.
  void CloseGame() override { ++closeRequests; }
  std::vector<SStartCall> starts;
  int closeRequests = 0;
};

using testing::WriteVarNames;

class ScreensRig : public ::testing::Test {
 protected:
  // The files are written from the callback given to rig_.Open, so they belong to the folder
  // before CreateAllModes builds the modes. `more` runs after the lists and could therefore
  // overwrite one of them.
  void Open(const std::string& game, const std::vector<std::pair<std::string, std::string>>& lists,
            const std::function<void(testing::CTempGameFolder&)>& more = {}) {
    rig_.Open(game, "sys\r\nstart\r\n", [&](testing::CTempGameFolder& folder) {
      for (const auto& [name, text] : lists) folder.Write("init/" + name + ".xtx", text);
      if (more) more(folder);
    });
    rig_.FitToDesktop();
    Game().CreateAllModes();
  }
  CExtrasGame& Game() { return *rig_.game_; }
  CMouseState& Mouse() { return *Game().GetMouseState(); }
  // Sets the position and one click flag, and leaves the flag set. The ClickButton and ClickAt
  // helpers clear it after one ClassCalcu; a direct caller must do the same or the next call sees
  // the click again.
  void Click(int32_t x, int32_t y, bool right = false) {
    Mouse().x = x;
    Mouse().y = y;
    (right ? Mouse().rightClicked : Mouse().leftClicked) = 1;
  }
  // Hands the message straight to the game with no message loop. A modifier counts as held until
  // its WM_KEYUP is sent.
  void Key(uint32_t message, int32_t key) { Game().OnWindowMessage(rig_.window, message, key, 0); }
  void Press(int32_t key) { Key(WM_KEYDOWN, key); }

  testing::CHeadlessGame<CExtrasGame> rig_;
};

// --- the debug variable overlay ---------------------------------------------------------------

TEST(DebugOverlay, PageCursorAndBoxArithmetic) {
  // The view gets no game, so this test stays with the paging, cursor, opacity and colour
  // arithmetic.
  CPrintDebugParam view(nullptr);
  // A page starts at a multiple of its 20 rows: 1215 - 1215 % 20 = 1200, which leaves the cursor
  // on row 15.
  view.cursor = 1215;
  const std::vector<CPrintDebugParam::SLine> page = view.Page();
  ASSERT_EQ(page.size(), 20u);
  for (int32_t k = 0; k < 20; ++k) {
    EXPECT_EQ(page[k].var, 1200 + k);
    EXPECT_EQ(page[k].y, 16 + 20 * k);
    EXPECT_EQ(page[k].cursor, k == 15) << k;
  }
  // Row moves wrap inside the page; page moves wrap at both ends of the variables.
  struct Case {
    int32_t from;
    int op;  // 0 up, 1 down, 2 page up, 3 page down, 4 move by 1200 outside the page
    int32_t to;
  };
  // There are 2200 variables. Page up from 5 stops at 0, and only from 0 does it wrap, to 2200 -
  // 20 = 2180. Page down from 2190 would reach 2210, past the end, so it goes to 0. Without the
  // in-page argument a move wraps over all variables: 1500 + 1200 - 2200 = 500.
  for (const Case& c : {Case{1200, 0, 1219}, Case{1219, 1, 1200}, Case{1207, 0, 1206}, Case{5, 2, 0},
                        Case{0, 2, 2180}, Case{45, 2, 25}, Case{2190, 3, 0}, Case{2170, 3, 2190},
                        Case{1500, 4, 500}, Case{0, 4, 1200}}) {
    view.cursor = c.from;
    switch (c.op) {
      case 0: view.MoveCursor(-1, 1); break;
      case 1: view.MoveCursor(1, 1); break;
      case 2: view.PageUp(); break;
      case 3: view.PageDown(); break;
      default: view.MoveCursor(1200, 0); break;
    }
    EXPECT_EQ(view.cursor, c.to) << c.from << " op " << c.op;
  }
  // Keypad + from 75: solid, then off at 0, then on again at 25.
  std::vector<std::pair<int32_t, int32_t>> steps;
  // The starting 75 is what a new view holds, as nothing above sets it. Each step changes the
  // opacity and the on flag together, so both are recorded as a pair.
  for (int i = 0; i < 3; ++i) {
    view.StepOpacity();
    steps.emplace_back(view.boxOpacity, view.boxOn);
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int32_t, int32_t>>{{100, 1}, {0, 0}, {25, 1}}));
  EXPECT_EQ(CPrintDebugParam::ValueColour(0), 0x909090u);
  EXPECT_EQ(CPrintDebugParam::ValueColour(1), 0xFFFFFFu);
  EXPECT_EQ(CPrintDebugParam::ValueColour(2), 0xFF8000u);
  // The sign does not choose the colour: -7 is blue here, and 7 gives the blue line in the frame
  // test below.
  EXPECT_EQ(CPrintDebugParam::ValueColour(-7), 0x0080FFu);
}

class DebugOverlayGame : public ScreensRig {
 protected:
  // The presence of debug.txt, not its content, turns debug mode on: the file is empty here, and
  // leaving it out gives DebugModeOn 0.
  void OpenDebug(const std::string& game, bool debugFile = true) {
    Open(game, {}, [&](testing::CTempGameFolder& folder) {
      if (debugFile) folder.Write("debug.txt", "");
      WriteVarNames(folder, {{12, "mode"}});
    });
    view_ = Game().GetDebugView();
    // A fatal assertion leaves only this helper, not the test that called it, so a null view would
    // still be used by the caller.
    ASSERT_NE(view_, nullptr);
  }
  // Not owned. It belongs to the game opened last, so it must be fetched again after the rig is
  // closed and reopened.
  CPrintDebugParam* view_ = nullptr;
};

TEST_F(DebugOverlayGame, SettingsComeFromTheGameListAndABadPageSizeIsHeld) {
  OpenDebug("debugNumberOfPage 0\r\nvistaDebug 1\r\ndebugPrintX 100\r\ndebugBackA 50\r\n");
  EXPECT_EQ(view_->cursor, 1200);
  EXPECT_EQ(view_->highlight, 1);
  EXPECT_EQ(view_->textX, 100);
  EXPECT_EQ(view_->boxOpacity, 50);
  // A page of no variables would divide by zero: it shows one.
  EXPECT_EQ(view_->perPage, 1);
  EXPECT_EQ(view_->Page().size(), 1u);
  // With one row per page, a move down wraps onto the same row, while a page move advances by the
  // page size, from 1200 to 1201.
  Press(VK_DOWN);
  EXPECT_EQ(view_->cursor, 1200);
  Press(VK_NEXT);
  EXPECT_EQ(view_->cursor, 1201);
}

TEST_F(DebugOverlayGame, KeysMoveTheCursorAndChangeTheValue) {
  OpenDebug("");
  ASSERT_EQ(Game().DebugModeOn(), 1);
  Game().SetVar(1200, 5);
  struct Case {
    int32_t key;
    bool shift, ctrl;
    int32_t value;
  };
  // Each case goes on from the value the last one left: 5 + 1 = 6, 6 + 10 = 16, 16 - 100 = -84.
  // Shift and control together step by 109, not 110, as if they add 9 and 99 to the plain 1: -84 -
  // 109 = -193.
  for (const Case& c : {Case{VK_RIGHT, false, false, 6}, Case{VK_NUMPAD6, true, false, 16},
                        Case{VK_LEFT, false, true, -84}, Case{VK_NUMPAD4, true, true, -193}}) {
    if (c.shift) Press(VK_SHIFT);
    if (c.ctrl) Press(VK_CONTROL);
    Press(c.key);
    // Released before the next case, which would otherwise inherit the larger step.
    if (c.shift) Key(WM_KEYUP, VK_SHIFT);
    if (c.ctrl) Key(WM_KEYUP, VK_CONTROL);
    EXPECT_EQ(Game().GetVar(1200), c.value) << c.key << c.shift << c.ctrl;
  }
  // The line text is CP932, so the UTF-8 literal is converted before the comparison. Row 0 is
  // variable 1200, where the cursor still stands.
  EXPECT_EQ(view_->Page()[0].text, *Utf8ToCp932("v1200:【-193】"));
  Press(VK_UP);
  EXPECT_EQ(view_->cursor, 1219);
  Press(VK_NUMPAD2);
  EXPECT_EQ(view_->cursor, 1200);
  // Insert pages up like the page-up key, 1200 - 20 = 1180; the two page-downs then pass 1200 and
  // end at 1220.
  Press(VK_INSERT);
  EXPECT_EQ(view_->cursor, 1180);
  Press(VK_NEXT);
  Press(VK_NEXT);
  EXPECT_EQ(view_->cursor, 1220);
  Press(VK_ADD);
  EXPECT_EQ(view_->boxOpacity, 100);
  EXPECT_EQ(view_->boxOn, 1);
  // A special variable shows the game's current value, not the stored one.
  view_->cursor = 12;
  // With the cursor on 12 the page runs from 0 to 19, so row 12 is the variable that OpenDebug
  // named "mode".
  Game().SetCurrentModeNumber(4);
  EXPECT_EQ(view_->Page()[12].value, 4);
  EXPECT_EQ(Game().GetVar(12), 0);
}

TEST_F(DebugOverlayGame, WithoutDebugModeOnlyKeypadPlusActs) {
  OpenDebug("", false);
  ASSERT_EQ(Game().DebugModeOn(), 0);
  Press(VK_DOWN);
  Press(VK_RIGHT);
  Press(VK_NEXT);
  EXPECT_EQ(view_->cursor, 1200);
  EXPECT_EQ(Game().GetVar(1200), 0);
  // Opacity goes from the starting 75 to 100, the same step as in debug mode.
  Press(VK_ADD);
  EXPECT_EQ(view_->boxOpacity, 100);
}

TEST_F(DebugOverlayGame, TextsReachTheShownFrameButNotTheScreenBuffer) {
  // Presented from the back surface, and copied to the window from the screen buffer.
  for (const char* present : {"", "notUseDirectDraw 1\r\n"}) {
    // The present setting belongs to the game list, so each pass needs a newly opened game.
    rig_.Close();
    // Opacity 100 makes the box solid, which lets the pixel check at the end of the loop expect
    // one exact colour instead of a blend.
    OpenDebug(std::string("debugBackTrans 1\r\ndebugBackA 100\r\nvistaDebug 1\r\n") + present);
    // The first string is empty, so its first character is the terminating zero and the flag must
    // be 0; the second string gives 1.
    ASSERT_EQ(Game().Config().gdiFlag, present[0] ? 1 : 0);
    Game().SetVar(1200, 2);  // an orange line
    Game().SetVar(1201, 7);  // a blue line
    Game().Frame(50);
    const SCapturedFrame* frame = testing::LastShownFrame(rig_.folder.host);
    ASSERT_NE(frame, nullptr);
    // Counts only inside the fitted area of the window, with the top byte masked off so that just
    // the colour is compared.
    auto countShown = [&](uint32_t colour) {
      int64_t n = 0;
      for (int32_t y = frame->fit.top; y < frame->fit.bottom; ++y)
        for (int32_t x = frame->fit.left; x < frame->fit.right; ++x) n += (frame->At(x, y) & 0xFFFFFF) == colour;
      return n;
    };
    auto countScreen = [](uint32_t colour) {
      int64_t n = 0;
      for (int64_t i = 0; i < int64_t{ScreenPixels.width} * ScreenPixels.height; ++i)
        n += (ScreenPixels.pixels[i] & 0xFFFFFF) == colour;
      return n;
    };
    // The grey comes from the page's other variables, still at 0. Any count above zero will do for
    // the frame, as the number of glyph pixels is not fixed, but the screen buffer must hold none
    // at all.
    for (uint32_t colour : {0xFF8000u, 0x0080FFu, 0x909090u, 0x80FF00u}) {
      EXPECT_GT(countShown(colour), 0) << present << std::hex << colour;
      EXPECT_EQ(countScreen(colour), 0) << present << std::hex << colour;
    }
    // The solid box is part of the game's picture.
    EXPECT_EQ(ScreenPixels.pixels[size_t{590} * ScreenPixels.width + 365] & 0xFFFFFF, 0x40C080u);
  }
}

// --- the codec error screen ---------------------------------------------------------------------

// Buttons of 40 x 20 at y 500: "notButton" x 100, "canButton" x 200, "exitButton" x 300.
const char kCodecButtons[] =
    "notButtonPrintX 100\r\nnotButtonPrintY 500\r\nnotButtonSizeX 40\r\nnotButtonSizeY 20\r\n"
    "notButtonPrintMode 0\r\nnotButtonClickTime 0\r\ncanButtonPrintX 200\r\ncanButtonPrintY 500\r\n"
    "exitButtonPrintX 300\r\nexitButtonPrintY 500\r\n";

class CodecErrorScreen : public ScreensRig {
 protected:
  // Returns null instead of asserting, because a fatal gtest assertion cannot be used in a
  // function that returns a value; callers check the pointer.
  CCommonCodecError* OpenCodec(const std::string& extra, int32_t codecState) {
    Open("", {{"CodecError", kCodecButtons + extra}},
         [](testing::CTempGameFolder& folder) {
      testing::WriteSolidSystemPicture(folder, "CodecError", 800, 600, 0x000001);
      testing::WriteSolidSystemPicture(folder, "ta_dialog5", 400, 300, 0x123456);
    });
    auto* screen = dynamic_cast<CCommonCodecError*>(Game().GetModeObject(32));
    if (!screen) return nullptr;
    // Must come before ClassInit, which settles from the codec state whether the button for going
    // on with movies is enabled.
    Game().ForceCodecState(codecState);
    screen->ClassInit();
    return screen;
  }
  // Clicks one pixel inside the button at x and runs a single step. The result is the next mode,
  // or -1 while the screen stays.
  int32_t ClickButton(CCommonCodecError* screen, int32_t x) {
    Click(x + 1, 501);
    const int32_t result = screen->ClassCalcu();
    Mouse().leftClicked = 0;
    return result;
  }
};

TEST_F(CodecErrorScreen, DialogIsCentredAndJoinsTheBackground) {
  CCommonCodecError* screen = OpenCodec("", 3);
  ASSERT_NE(screen, nullptr);
  // The 400 x 300 dialog is centred on 800 x 600: (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150.
  // Hence (400, 300) below lies in the dialog and (400, 100) above it.
  EXPECT_EQ(screen->DialogX(), 200);
  EXPECT_EQ(screen->DialogY(), 150);
  EXPECT_EQ(ScreenPixels.pixels[size_t{300} * ScreenPixels.width + 400] & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(ScreenPixels.pixels[size_t{100} * ScreenPixels.width + 400] & 0xFFFFFF, 1u);
  // The mode's screen picture holds both, for every later background redraw.
  const CPicture* background = Game().GetScreenPicture();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->Pixels32()[size_t{300} * background->width + 400] & 0xFFFFFF, 0x123456u);
}

TEST_F(CodecErrorScreen, OnlyXGivenKeepsYAboveTheScreen) {
  CCommonCodecError* screen = OpenCodec("dialogPrintX 100\r\n", 3);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->DialogX(), 100);
  // Giving X alone switches centring off for Y as well. At -999 the 300 pixel high dialog is
  // wholly out of view.
  EXPECT_EQ(screen->DialogY(), -999);
}

TEST_F(CodecErrorScreen, AnswersWithAndWithoutAUsableCodec) {
  CCommonCodecError* screen = OpenCodec("nextMode title\r\n", 3);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->NextModeNumber(), 4);
  EXPECT_EQ(ClickButton(screen, 200), 4) << "go on anyway";
  EXPECT_EQ(Game().NoMovieFlag(), 0);
  // Sets the screen up afresh after an answer, so the next click meets a new set of buttons.
  screen->ClassInit();
  EXPECT_EQ(ClickButton(screen, 300), -1) << "quit stays until the game ends";
  EXPECT_EQ(Game().closeRequests, 1);

  // No usable codec: going on with movies is refused; going on without them works.
  Game().ForceCodecState(0);
  screen->ClassInit();
  // Button 1 is the one at x 200; being disabled, it ignores the click that returned 4 with codec
  // state 3.
  EXPECT_EQ(screen->Buttons()->Button(1)->state, CCommonButton::kDisabledState);
  EXPECT_EQ(ClickButton(screen, 200), -1);
  screen->ClassInit();
  EXPECT_EQ(ClickButton(screen, 100), 4);
  EXPECT_EQ(Game().NoMovieFlag(), 1);
}

TEST_F(CodecErrorScreen, ANextModeOfZeroKeepsTheLogo) {
  CCommonCodecError* screen = OpenCodec("nextMode 0\r\n", 3);
  ASSERT_NE(screen, nullptr);
  // Zero is not taken as a mode number: the screen falls back to mode 2.
  EXPECT_EQ(screen->NextModeNumber(), 2);
}

// --- the extras menu ------------------------------------------------------------------------------

// Items of 16 x 16 at (100, 100 + 16 i), taken on click.
const char kOmakeButtons[] = "menu1button1PrintX 100\r\nmenu1button1PrintY 100\r\nmenu1button1PrintMode 0\r\n"
                             "menu1button1ClickTime 0\r\n";
// The all-on button at (500, 500); the dialog's buttons at (236 + 10, 160 + 100) and 30 pixels right.
const char kAllOnKeys[] = "allOnButtonUseFlag 1\r\nallOnButtonPrintX 500\r\nallOnButtonPrintY 500\r\n"
                          "allOnButtonPrintMode 0\r\nallOnButtonClickTime 0\r\nallOnDialogOkPrintX 10\r\n"
                          "allOnDialogOkPrintY 100\r\nallOnDialogOkPrintMode 0\r\nallOnDialogOkClickTime 0\r\n"
                          "allOnDialogCancelPrintX 40\r\nallOnDialogCancelPrintY 100\r\n";

class ExtrasMenu : public ScreensRig {
 protected:
  // Row 0 gets three CGs and row 1 two, so CGFlag(0, 2) and CGFlag(1, 1) ask for the last of each
  // row. The table holds the one scene that SceneSeen looks up.
  void OpenMenu(const std::string& extra, const std::string& game = "") {
    Open(game, {{"omake", kOmakeButtons + extra}}, [](testing::CTempGameFolder& folder) {
      WriteVarNames(folder, {{1300, "entry"}, {1500, "gate"}});
      folder.Write("spt/cglist01.xtx", "a b c");
      folder.Write("spt/cglist02.xtx", "d e");
      std::string error;
      ASSERT_TRUE(tools::WriteSceneTable(folder.Path() + "/spt/scene.dat", {{{1, {1, 2}}}}, &error)) << error;
    });
    menu_ = dynamic_cast<CCommonOmake*>(Game().GetModeObject(15));
    ASSERT_NE(menu_, nullptr);
    // Reads the variables when it runs, so a test that changes one must call it again.
    menu_->ClassInit();
  }
  // Aims one pixel inside the item: item 4 is clicked at (101, 165).
  int32_t ClickItem(int32_t item, bool right = false) { return ClickAt(101, 100 + 16 * item + 1, right); }
  int32_t ClickAt(int32_t x, int32_t y, bool right = false) {
    Click(x, y, right);
    const int32_t result = menu_->ClassCalcu();
    Mouse().leftClicked = Mouse().rightClicked = 0;
    return result;
  }
  bool CGFlag(int32_t row, int32_t cg) { return rig_.startUp->SystemFile()->CheckCGFlag(row, cg) != 0; }
  // A game without scene completion data counts as not seen instead of being dereferenced.
  bool SceneSeen() { return Game().GetSceneCompletion() && Game().GetSceneCompletion()->IsSeen(0, 0) != 0; }

  CCommonOmake* menu_ = nullptr;
};

TEST_F(ExtrasMenu, ItemsOpenTheirModes) {
  OpenMenu("");
  struct Case {
    int32_t item;
    bool right;
    int32_t mode;
  };
  // The last case right-clicks at (700, 10), away from the items, and gets the same mode 4 as item
  // 3.
  for (const Case& c : {Case{0, false, 16}, Case{1, false, 20}, Case{2, false, 8}, Case{3, false, 4},
                        Case{3, true, 4}}) {
    menu_->ClassInit();
    EXPECT_EQ(c.right ? ClickAt(700, 10, true) : ClickItem(c.item), c.mode) << c.item << c.right;
  }
}

TEST_F(ExtrasMenu, CharacterChoiceSkippedAndHiddenItems) {
  OpenMenu("autoCGCharaFlag 1\r\nautoSceneCharaFlag 1\r\nbgmModeExistFlag 0\r\n");
  Game().GetCGList()->SetCurrentChara(1);
  // With the character flags on, items 0 and 1 lead to 17 and 18 instead of 16 and 20, and opening
  // the CG choice resets the current character from 1 to 0.
  EXPECT_EQ(ClickItem(0), 17);
  EXPECT_EQ(Game().GetCGList()->CurrentChara(), 0);
  // Passes as well if mode 17 does not exist; otherwise that mode must return to the extras menu,
  // 15.
  EXPECT_EQ(Game().GetModeObject(17) ? Game().GetModeObject(17)->GetReturnMode() : 15, 15);
  menu_->ClassInit();
  EXPECT_EQ(ClickItem(1), 18);
  menu_->ClassInit();
  EXPECT_EQ(menu_->Grid()->Button(0, 2)->exists, 0);
  EXPECT_EQ(ClickItem(2), -1) << "a hidden item cannot be chosen";
}

TEST_F(ExtrasMenu, EntryButtonsStartTheStoryAtOnce) {
  OpenMenu("basicButtonNumber 6\r\nbasicButtonSpecialMode6 12\r\nextModeNumber 1\r\nextButtonNumber 1\r\n"
           "extModeReturnVarName entry\r\n");
  const int32_t entry = menu_->ExtReturnVar();
  ASSERT_EQ(entry, 1300);
  // Item 4 has no special mode, so it starts the story: the menu itself returns -1, and the start
  // carries -1 in the entry variable.
  EXPECT_EQ(ClickItem(4), -1);
  ASSERT_EQ(Game().starts.size(), 1u);
  EXPECT_EQ(Game().starts[0].varNumber, entry);
  EXPECT_EQ(Game().starts[0].value, -1);
  EXPECT_EQ(Game().ScriptRunFlag(), 1);
  menu_->ClassInit();
  EXPECT_EQ(ClickItem(5), 12) << "a special mode opens instead";
  menu_->ClassInit();
  // Set after ClassInit, which chooses the page itself. The extra page's button is numbered on
  // from the six basic ones, so it is item 6, and its start carries 1.
  menu_->Grid()->currentPage = 1;
  menu_->Grid()->Init();
  EXPECT_EQ(ClickItem(6), -1);
  ASSERT_EQ(Game().starts.size(), 2u);
  EXPECT_EQ(Game().starts[1].value, 1);
}

TEST_F(ExtrasMenu, PageFromItsVariableAndTheStartAnimation) {
  OpenMenu("extModeNumber 1\r\nextButtonNumber 1\r\nextModeCheckVarName gate\r\nmenuStartWaitTime 3\r\n"
           "menuStartEffectTime 4\r\n");
  EXPECT_EQ(menu_->CurrentPage(), 0);
  Game().SetVar(1500, 9);
  menu_->ClassInit();
  // One extra mode makes two pages, 0 and 1, so the 9 in the variable is limited to 1.
  EXPECT_EQ(menu_->CurrentPage(), 1) << "held to the last page";
  // The buttons take no input until the animation ends; a click jumps to its end.
  EXPECT_EQ(ClickItem(3), -1);
  // Wait and effect times add up, 3 + 4 = 7. The first click only moves the counter there; the
  // second one is taken by the item.
  EXPECT_EQ(menu_->StartCounter(), 7);
  EXPECT_EQ(ClickItem(3), 4);
}

TEST_F(ExtrasMenu, AllOnBehindTheWarningDialog) {
  struct Case {
    int32_t type;
    bool ok;
    bool cgs, scenes;
  };
  // Cancelling unlocks nothing even with type 3, and accepting with type 0 changes nothing either.
  // Type 1 unlocks the CGs alone, type 3 the CGs and the scenes.
  for (const Case& c : {Case{3, false, false, false}, Case{0, true, false, false}, Case{1, true, true, false},
                        Case{3, true, true, true}}) {
    // Each case starts from a system file with nothing unlocked.
    rig_.Close();
    // Unlocks kept in this file would carry over into the next case. Removing a file that is not
    // there is no error, which covers the first pass.
    std::filesystem::remove(rig_.folder.Path() + "/sav/sysfile2.sav");
    OpenMenu(std::string(kAllOnKeys) + "allOnWarningPrintFlag 1\r\nallOnType " + std::to_string(c.type) + "\r\n");
    ASSERT_EQ(menu_->AllOnShown(), 1);
    EXPECT_EQ(ClickAt(501, 501), -1);
    ASSERT_EQ(menu_->DialogOpen(), 1);
    // Pressing the button only opens the dialog; the unlock waits for its answer.
    EXPECT_FALSE(CGFlag(0, 0));
    if (c.ok) {
      ClickAt(236 + 11, 160 + 101);
    } else {
      ClickAt(5, 5, true);  // the cancel button answers a right click
    }
    EXPECT_EQ(menu_->DialogOpen(), 0) << c.type;
    EXPECT_EQ(CGFlag(0, 2) && CGFlag(1, 1), c.cgs) << c.type;
    EXPECT_EQ(SceneSeen(), c.scenes) << c.type;
    // The menu takes input again.
    EXPECT_EQ(ClickItem(3), 4);
  }
}

TEST_F(ExtrasMenu, AllOnWithoutTheDialogUnlocksAtOnce) {
  OpenMenu(std::string(kAllOnKeys) + "allOnType 3\r\n");
  // Without the warning flag no dialog is created at all, so DialogOpen has to answer 0 with none
  // present.
  EXPECT_EQ(menu_->AllOnDialog(), nullptr);
  EXPECT_EQ(ClickAt(501, 501), -1);
  EXPECT_EQ(menu_->DialogOpen(), 0);
  EXPECT_TRUE(CGFlag(0, 0) && CGFlag(0, 2) && CGFlag(1, 1));
  EXPECT_TRUE(SceneSeen());
  // The unlock is no choice of a mode: a further step without a click keeps the menu open.
  EXPECT_EQ(menu_->ClassCalcu(), -1);
}

TEST_F(ExtrasMenu, AllOnButtonHiddenWhileItsVariableIsZero) {
  OpenMenu(std::string(kAllOnKeys) + "allOnType 1\r\nallOnCheckVar gate\r\n", "");
  // The variable "gate" is never set here, so it is 0 and the button is absent; a click on its
  // place neither unlocks nor leaves the menu.
  ASSERT_EQ(menu_->AllOnShown(), 0);
  EXPECT_EQ(ClickAt(501, 501), -1);
  EXPECT_FALSE(CGFlag(0, 0));
}

}  // namespace
}  // namespace tsumugi
