// The name entry (mode 29) on a headless game: names typed into the game's
// text box, OK and cancel through the two buttons, the field order and fixed
// names, empty names, and what the script sees afterwards (the player names,
// the status and time variables).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/WindowMessages.h"
#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "core/CGame.h"
#include "data/CCommonSystemFile.h"
#include "data/ListScramble.h"
#include "modes/story/CCommonNameInput.h"
#include "support/HeadlessGame.h"
#include "text/CTextInput.h"
#include "text/PlayerNames.h"
#include "ui/CCommonButton.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// The conversion result is dereferenced unchecked, so the text must be representable in CP932.
std::string Cp932(const char* utf8) { return *Utf8ToCp932(utf8); }

// These numbers are positions in the variable list that Open writes; the mode finds them through
// the names in statusVarName and timeVarName.
constexpr int32_t kStatusVar = 1300;
constexpr int32_t kTimeVar = 1301;
// OK at (400, 400), cancel at (500, 400), both decided on the click.
const char* const kButtons =
    "okPrintMode 0\r\nokPrintX 400\r\nokPrintY 400\r\nokSizeX 50\r\nokSizeY 20\r\nokClickTime 0\r\n"
    "cancelPrintMode 0\r\ncancelPrintX 500\r\ncancelPrintY 400\r\ncancelSizeX 50\r\ncancelSizeY 20\r\n"
    "cancelClickTime 0\r\nstatusVarName status\r\ntimeVarName time\r\n";

class NameEntry : public ::testing::Test {
 protected:
  // Files are written before the game opens, and the stored names are set before ClassInit, which
  // loads the first of them into the text box. Tests that call this twice close the rig in
  // between.
  void Open(const std::string& nameInput, const std::string& game = "") {
    rig_.Open(game, "sys\r\nstart\r\n", [&](testing::CTempGameFolder& f) {
      f.Write("init/nameInput.xtx", std::string(kButtons) + nameInput);
      // A variable's number is its line position, so the list is filled with placeholder names far
      // enough to cover 1300 and 1301.
      std::vector<std::string> names(2200);
      for (size_t i = 0; i < names.size(); ++i) names[i] = "v" + std::to_string(i);
      names[kStatusVar] = "status";
      names[kTimeVar] = "time";
      std::string text;
      for (const auto& n : names) text += n + "\r\n";
      // The game expects this list scrambled, so the finished text is scrambled in place just
      // before it is written.
      ScrambleListBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
      f.Write("spt/var2.fxf", text);
    });
    Game().SetPlayerName(Cp932("山田").c_str(), Cp932("花子").c_str());
    // A value that neither accepting (1) nor cancelling (0) writes, so a later check proves that
    // the mode stored its result.
    Game().SetVar(kStatusVar, -5);
    mode_ = new CCommonNameInput(&Game());
    Game().SetModeObject(29, mode_);
    Game().SetCurrentMode(29);
    mode_->ClassInit();
  }
  CGame& Game() { return *rig_.game_; }
  CTextInput& Box() { return *Game().GetTextInput(); }
  void Type(const std::string& cp932) {
    // Sent byte by byte, as a double-byte character arrives in two messages. The cast keeps bytes
    // above 0x7F from turning negative.
    for (char c : cp932) Game().OnWindowMessage(rig_.window, WM_CHAR, static_cast<uint8_t>(c), 0);
  }
  void Erase() {
    // Character 8 is backspace, and twenty are more than the names the tests start from need.
    for (int i = 0; i < 20; ++i) Game().OnWindowMessage(rig_.window, WM_CHAR, 8, 0);
  }
  // One frame, clicking at (x, y) when asked; the finished exit handed on.
  void Frame(int32_t x = 0, int32_t y = 0, bool click = false) {
    CMouseState& m = *Game().GetMouseState();
    m.x = x;
    m.y = y;
    m.leftClicked = click ? 1 : 0;
    mode_->ClassCalcu();
    mode_->ClassPrint();
    m.leftClicked = 0;
    Game().FinishModeExit();
  }
  // The point lies inside the 50 by 20 button at (400, 400). With a click time of 0 the press is
  // decided within this one frame.
  void Ok() { Frame(410, 405, true); }
  void Cancel() { Frame(510, 405, true); }
  std::string Family() { return PlayerFamilyName; }
  std::string Given() { return PlayerGivenName; }

  testing::CHeadlessGame<CGame> rig_;
  CCommonNameInput* mode_ = nullptr;
};

TEST_F(NameEntry, BothNamesFamilyFirstThenTheScriptSeesThem) {
  Open("");
  EXPECT_EQ(mode_->FieldCount(), 2);
  EXPECT_EQ(mode_->CurrentField(), 0);
  EXPECT_EQ(std::string(Box().text), Cp932("山田")) << "the stored name to start from";
  EXPECT_TRUE(rig_.folder.host.textInput.active) << "typed text is delivered";
  Erase();
  Type("ab");
  // Only "c" and "d" still fit after "ab". The box turns typed letters into full-width ones, so
  // the name becomes ａｂｃｄ.
  Type("cde");  // four characters at most
  Frame();
  Ok();
  EXPECT_EQ(mode_->Step(), 1);
  EXPECT_EQ(mode_->CurrentField(), 1);
  EXPECT_EQ(Box().CurrentSlot(), 1);
  EXPECT_EQ(std::string(Box().text), Cp932("花子"));
  EXPECT_EQ(Family(), Cp932("山田")) << "nothing changes before the last OK";
  Erase();
  Type("x");
  Ok();
  EXPECT_EQ(mode_->Accepted(), 1);
  EXPECT_FALSE(rig_.folder.host.textInput.active) << "the box stopped the delivery on leaving";
  EXPECT_EQ(Family(), Cp932("ａｂｃｄ"));
  EXPECT_EQ(Given(), Cp932("ｘ"));
  EXPECT_EQ(std::string(Game().GetFamilyNameBuffer()), Cp932("ａｂｃｄ")) << "kept in the system file";
  EXPECT_EQ(Game().GetVar(kStatusVar), 1);
  // One idle frame and two OK frames make three.
  EXPECT_EQ(Game().GetVar(kTimeVar), 3);
}

TEST_F(NameEntry, CancelGoesBackToTheFamilyNameThenLeavesWithoutChanges) {
  Open("");
  Erase();
  Type("a");
  Ok();
  ASSERT_EQ(mode_->Step(), 1);
  // On the second field cancel only steps back; the same button on the first field leaves the
  // mode.
  Cancel();
  EXPECT_EQ(mode_->Step(), 0);
  EXPECT_EQ(std::string(Box().text), Cp932("ａ")) << "the family field shows the name accepted a moment ago";
  Cancel();
  EXPECT_EQ(mode_->Done(), 1);
  EXPECT_EQ(mode_->Accepted(), 0);
  EXPECT_EQ(Family(), Cp932("山田"));
  EXPECT_EQ(Given(), Cp932("花子"));
  EXPECT_EQ(Game().GetVar(kStatusVar), 0);
}

TEST_F(NameEntry, DisabledButtonsIgnorePresses) {
  // With returnOk 0 the first field cannot be cancelled, so both buttons start out disabled.
  Open("returnOk 0\r\n");
  Erase();
  // The buttons' enabled state follows the box only when a frame runs, hence a frame after each
  // edit before the check.
  Frame();
  EXPECT_EQ(mode_->OkButton()->enabled, 0) << "an empty name cannot be accepted";
  EXPECT_EQ(mode_->CancelButton()->enabled, 0) << "no cancel on the first field";
  Ok();
  Cancel();
  EXPECT_EQ(mode_->Step(), 0);
  EXPECT_EQ(mode_->Done(), 0);
  Type("a");
  Frame();
  EXPECT_EQ(mode_->OkButton()->enabled, 1);
  Ok();
  EXPECT_EQ(mode_->Step(), 1);
  EXPECT_EQ(mode_->CancelButton()->enabled, 1);
}

TEST_F(NameEntry, EmptyNamesTakeTheDefaults) {
  // An empty family name becomes seiInitData when that is set, otherwise the fixed error name.
  // With useDefaultName, defaultNameSei wins over seiInitData, and the given name comes from
  // defaultNameMei although meiFlag 0 never asks for it.
  struct Case {
    const char* nameInput;
    const char* game;
    std::string family;
    std::string given;
  } cases[] = {
      {"nullNameOk 1\r\nmeiFlag 0\r\n", "seiInitData sei\r\n", "sei", Cp932("花子")},
      {"nullNameOk 1\r\nmeiFlag 0\r\n", "", FixedText(EFixedText::kErrorName), Cp932("花子")},
      // The default names are the starting names of both fields.
      {"nullNameOk 1\r\nmeiFlag 0\r\nuseDefaultName 1\r\n", "seiInitData sei\r\ndefaultNameSei def\r\n"
       "defaultNameMei mei\r\n", "def", "mei"},
  };
  for (const Case& c : cases) {
    Open(c.nameInput, c.game);
    Erase();
    Ok();
    EXPECT_EQ(mode_->Accepted(), 1) << c.nameInput << c.game;
    EXPECT_EQ(Family(), c.family) << c.nameInput << c.game;
    EXPECT_EQ(Given(), c.given);
    rig_.Close();
  }
}

TEST_F(NameEntry, FieldOrderAndFixedNames) {
  Open("seimeiReverse 1\r\n");
  EXPECT_EQ(mode_->CurrentField(), 1) << "the given name first";
  // Field 0 is the family name and field 1 the given name; FieldOrder maps a step to its field, so
  // step 1 now asks for the family name.
  EXPECT_EQ(mode_->FieldOrder(1), 0);
  rig_.Close();
  Open("seiFlag 0\r\nseiFixFlag 1\r\nseiFixData fix\r\n");
  EXPECT_EQ(mode_->FieldCount(), 1);
  EXPECT_EQ(mode_->CurrentField(), 1);
  EXPECT_EQ(std::string(mode_->NameBuffer(0)), "fix");
  Erase();
  Type("b");
  // Only one field is asked, so this first OK is also the last, and it stores the fixed family
  // name along with the typed one.
  Ok();
  EXPECT_EQ(Family(), "fix");
  EXPECT_EQ(Given(), Cp932("ｂ"));
}

TEST_F(NameEntry, LongNamesAreKeptWithinThePlayerNameBuffers) {
  // Ten characters fit the box; the name buffers hold 15 bytes, so seven stay.
  Open("seiMax 10\r\nmeiFlag 0\r\n");
  Erase();
  Type("abcdefghij");
  // Length counts bytes: ten full-width characters are 20. Seven of them, 14 bytes, are the most
  // that 15 bytes can take without cutting a character in half.
  EXPECT_EQ(Box().Length(), 20);
  Ok();
  EXPECT_EQ(Family(), Cp932("ａｂｃｄｅｆｇ"));
}

TEST_F(NameEntry, TheTimeVariableStopsAt9999Frames) {
  Open("meiFlag 0\r\n");
  CMouseState& m = *Game().GetMouseState();
  m.leftClicked = 0;
  // Steps the logic alone, a few frames past the cap. The OK below adds another frame, and the
  // stored time still reads 9999.
  for (int f = 0; f < 10005; ++f) mode_->ClassCalcu();
  EXPECT_EQ(mode_->FrameCount(), 9999);
  Ok();
  EXPECT_EQ(Game().GetVar(kTimeVar), 9999);
}

TEST_F(NameEntry, NoFieldAskedAcceptsTheFixedNamesAtOnce) {
  Open("seiFlag 0\r\nmeiFlag 0\r\nmeiFixFlag 1\r\nmeiFixData fixed\r\n");
  // No click is needed: with no field to ask, the first frame accepts. The family name has no
  // fixed text here and keeps its stored value.
  Frame();
  EXPECT_EQ(mode_->Accepted(), 1);
  EXPECT_EQ(Given(), "fixed");
  EXPECT_EQ(Family(), Cp932("山田"));
}

}  // namespace
}  // namespace tsumugi
