/*
 * Tests the replacement strings, 100 user and 100 system texts, first on COkikaeData alone and
 * then inside a game. Built-in values come first, and the optional file then overrides single
 * entries by key. In a game the system strings are taken from the system file at creation, and the
 * script functions compare either kind with the configured answers. The text settings and the
 * OkikaeData pointer are global, so the tests reset the settings and release the strings around
 * their work.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "support/HeadlessGame.h"
#include "support/TempGameFolder.h"
#include "text/COkikaeData.h"
#include "text/TextSettings.h"
#include "unit/script/ScriptGameFixture.h"

namespace tsumugi::testing {
namespace {

std::string Sj(const char* utf8) { return Utf8ToCp932(utf8).value_or(""); }

// Resets the global text settings on both sides of a test, since a codeByte left at 1 would change
// the built-in texts of the next one.
class OkikaeData_ : public ::testing::Test {
 protected:
  OkikaeData_() { ResetTextSettings(); }
  ~OkikaeData_() override { ResetTextSettings(); }
  CTempGameFolder folder;
};
using ReplacementStrings = OkikaeData_;

TEST_F(ReplacementStrings, BuiltInValuesFollowTheTextCode) {
  COkikaeData wide(0);
  EXPECT_EQ(wide.GetUserString(0), Sj("置き換え文字列００"));
  EXPECT_EQ(wide.GetUserString(37), Sj("置き換え文字列３７"));
  EXPECT_EQ(wide.GetSystemString(99), Sj("システム置き換え文字列９９"));
  // 100 user strings of 64 bytes each; the system strings are not part of this size.
  EXPECT_EQ(wide.dataSize, 6400);

  // Set before the next object is built, which then fills in the single-byte built-in texts.
  TextSettings.codeByte = 1;
  COkikaeData narrow(0);
  EXPECT_STREQ(narrow.GetUserString(7), "replace07");
  EXPECT_STREQ(narrow.GetSystemString(42), "system42");
  for (int n : {-1, 100, 1000}) {
    EXPECT_EQ(narrow.GetUserString(n), nullptr) << n;
    EXPECT_EQ(narrow.GetSystemString(n), nullptr) << n;
  }
  COkikaeData missing(1);  // no "zuq\okikae.xtx": the built-in values stay
  EXPECT_STREQ(missing.GetUserString(7), "replace07");
  // Three user and two system strings: valid numbers are 0 to 2 and 0 to 1, and the block is 3 *
  // 64 = 192 bytes.
  COkikaeData few(3, 2, 0);  // smaller counts bound the lookups and the block
  EXPECT_EQ(few.GetUserString(3), nullptr);
  EXPECT_EQ(few.GetSystemString(2), nullptr);
  EXPECT_EQ(few.dataSize, 3 * 64);
}

TEST_F(ReplacementStrings, TheFileReplacesStringsByKey) {
  const std::string forty(40, 'x');
  // 31 single bytes and a double-byte character: the cut keeps whole characters.
  const std::string split = std::string(31, 'y') + Sj("字");
  // A key with S or s names a system string and a bare number a user string. Keys 120, -1 and S100
  // lie outside 0 to 99, and 42 ends the file without a value.
  folder.Write("zuq/okikae.xtx", "S5 " + forty + "\r\n3 three\r\ns7 " + split + "\r\n120 ignored\r\n-1 negative\r\n"
                                     "S100 ignored\r\n42");
  COkikaeData ignored(0);  // "useDefaultOkikae" off: the file is not read
  EXPECT_STREQ(ignored.GetUserString(3), Sj("置き換え文字列０３").c_str());

  COkikaeData strings(1);
  EXPECT_EQ(std::string(strings.GetSystemString(5)), forty.substr(0, 32));
  EXPECT_STREQ(strings.GetUserString(3), "three");
  // 31 + 2 bytes would exceed the limit of 32, so the whole last character is dropped and 31 bytes
  // remain.
  EXPECT_EQ(std::string(strings.GetSystemString(7)), std::string(31, 'y'));
  EXPECT_EQ(strings.GetUserString(42), Sj("置き換え文字列４２"));  // a key without value
  EXPECT_EQ(strings.GetUserString(1), Sj("置き換え文字列０１"));
  // Bad keys are skipped without a message box.
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());

  folder.Write("zuq/okikae.xtx", "");
  COkikaeData empty(1);
  EXPECT_EQ(empty.GetSystemString(5), Sj("システム置き換え文字列０５"));
}

TEST_F(ReplacementStrings, TheSaveBlockCarriesOnlyTheUserStrings) {
  COkikaeData saved(0);
  saved.SetUserString(4, "four");
  saved.SetSystemString(4, "system four");
  saved.SetUserString(9, std::string(50, 'z').c_str());
  std::vector<uint8_t> block(6400, 0xEE);
  saved.SaveTo(block.data(), 0);

  COkikaeData loaded(0);
  // Differs from the saved "system four", so finding "kept" after the load proves that the block
  // left the system strings alone.
  loaded.SetSystemString(4, "kept");
  loaded.LoadFrom(block.data(), 0);
  EXPECT_STREQ(loaded.GetUserString(4), "four");
  EXPECT_EQ(std::string(loaded.GetUserString(9)), std::string(32, 'z'));
  EXPECT_EQ(loaded.GetUserString(0), Sj("置き換え文字列００"));
  EXPECT_STREQ(loaded.GetSystemString(4), "kept");
  EXPECT_EQ(std::memcmp(loaded.userStrings, block.data(), block.size()), 0);

  // A damaged block without terminators still gives texts of at most 32 bytes.
  std::vector<uint8_t> garbage(6400, 'g');
  // Each 64-byte entry is filled completely, so the end of the text has to come from the class and
  // not from the block.
  loaded.LoadFrom(garbage.data(), 0);
  for (int n = 0; n < 100; ++n) ASSERT_EQ(std::strlen(loaded.GetUserString(n)), 32u) << n;
}

// The game's replacement strings: made at creation with the system file's
// system strings, and compared by "check" and "checksys".
class GameReplacementStrings : public ScriptGameTest {
 protected:
  // Redeclares inherited members as public, so the test can create, inspect and release the
  // strings without running a whole game.
  class CCheckGame : public CScriptGame {
   public:
    using CScriptGame::CScriptGame;
    using CGameCallBack::compareResultVar_;
    using CGameCallBack::okikae_;
    using CGameCallBack::CreateOkikae;
    using CGameCallBack::ReleaseOkikae;
  };
  // checkGame is already constructed when this body runs; the command lists are created later, in
  // the test, once the function file exists.
  GameReplacementStrings() {
    ResetTextSettings();
    folder.Write("spt/function.xtx", "check\r\n0\r\nchecksys\r\n0\r\n");
  }
  // Also frees the strings when an ASSERT ends the test early. After a full run this is a second
  // release, so ReleaseOkikae has to accept being called twice.
  ~GameReplacementStrings() override {
    checkGame.ReleaseOkikae();
    ResetTextSettings();
  }
  CCheckGame checkGame{nullptr, nullptr, &systemFile, 640, 480, 32};
};

TEST_F(GameReplacementStrings, SystemStringsComeFromTheSystemFileAndChecksCompareThem) {
  systemFile.SetOkikae(2, "north");
  std::memset(systemFile.GetOkikae(3), 'q', 64);  // a damaged entry without terminator
  // Answers are numbered from 1: "north" is 1 and "south" is 2.
  checkGame.config_.answerStringNumber = 2;
  checkGame.config_.answerString = {"north", "south"};
  // Comes after the system file entries are set, because their texts are taken over at creation.
  checkGame.CreateOkikae();
  ASSERT_EQ(OkikaeData, checkGame.okikae_);
  EXPECT_STREQ(OkikaeData->GetSystemString(2), "north");
  EXPECT_EQ(std::string(OkikaeData->GetSystemString(3)), std::string(32, 'q'));
  OkikaeData->SetUserString(1, "south");

  checkGame.CreateUserCommandLists();
  checkGame.compareResultVar_ = 150;
  const int32_t check = checkGame.BuiltInFunctionNumber(CGameCallBack::kFunctionCheck);
  const int32_t checkSys = checkGame.BuiltInFunctionNumber(CGameCallBack::kFunctionCheckSys);
  ASSERT_GE(check, 0);
  ASSERT_GE(checkSys, 0);
  struct Case {
    int32_t function;
    std::vector<int32_t> values;
    int32_t result;
  };
  // The values are the string number, counted from 0, and the answer number, counted from 1. {2,
  // 1} with checksys compares "north" with "north" and stores 1.
  const std::vector<Case> cases = {
      {checkSys, {2, 1}, 1},  // system string 2 against answer 1
      {checkSys, {2, 2}, 0},
      {check, {1, 2}, 1},     // user string 1 against answer 2
      {check, {1, 1}, 0},
      {check, {100, 1}, 0},   // no such string
      {check, {1, 3}, 0},     // no such answer
  };
  for (const Case& c : cases) {
    // Neither possible result is -7, so a 0 read back was really written by the call.
    checkGame.SetVar(150, -7);
    checkGame.UserFunction(c.function, static_cast<int32_t>(c.values.size()), c.values.data());
    EXPECT_EQ(checkGame.GetVar(150), c.result) << c.values[0] << " " << c.values[1];
  }
  checkGame.ReleaseOkikae();
  EXPECT_EQ(OkikaeData, nullptr);
  checkGame.SetVar(150, -7);
  // The same pair gave 1 above; with the strings released the comparison stores 0 instead of
  // leaving the variable unchanged.
  const int32_t values[] = {2, 1};
  checkGame.UserFunction(checkSys, 2, values);
  EXPECT_EQ(checkGame.GetVar(150), 0);
  checkGame.ReleaseUserCommandLists();
}

TEST(GameReplacementStringsCreation, AreMadeInTheGamesTextCodeAndFreed) {
  ResetTextSettings();
  {
    CHeadlessGame<CGame> rig;
    // Only entry 4 is in the file, so entry 7 shows the built-in text in the single-byte form
    // chosen by codeByte 1.
    rig.Open("codeByte 1\r\nuseDefaultOkikae 1\r\n", "a\r\n",
             [](CTempGameFolder& f) { f.Write("zuq/okikae.xtx", "4 four\r\n"); });
    ASSERT_NE(OkikaeData, nullptr);
    EXPECT_STREQ(OkikaeData->GetUserString(4), "four");
    EXPECT_STREQ(OkikaeData->GetUserString(7), "replace07");
    // A new system file holds empty strings, which the system strings take.
    EXPECT_STREQ(OkikaeData->GetSystemString(0), "");
    // Closing the game must also clear the global pointer, or later code would reach freed
    // strings.
    rig.Close();
    EXPECT_EQ(OkikaeData, nullptr);
  }
  ResetTextSettings();
}

}  // namespace
}  // namespace tsumugi::testing
