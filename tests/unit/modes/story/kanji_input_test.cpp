// The on-screen keyboard and the kanji entry (mode 46): keys clicked on the
// built-in layouts, voiced marks, limits, conversion on the headless host's
// fixed table, decide, delete, pages and shift, the candidate filter, the four
// kinds of target, and one conversion on anthy when the program has it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Cp932.h"
#include "core/CGame.h"
#include "data/CCommonSystemFile.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessTextInput.h"
#include "modes/story/CCommonKanjiInput.h"
#include "modes/story/CSoftKeyboard.h"
#include "support/HeadlessGame.h"
#include "support/TempGameFolder.h"
#include "text/CKanjiConverter.h"
#include "text/COkikaeData.h"
#include "text/PlayerNames.h"
#include "text/TextSettings.h"
#include "ui/CInputStatus.h"
#include "ui/CMouseState.h"

#ifdef TSUMUGI_HAVE_ANTHY
#include "host/anthy/AnthyConverter.h"
#endif

namespace tsumugi {
namespace {

// The result is dereferenced unchecked, so each text passed in must be one that CP932 can
// represent.
std::string Cp932(const char* utf8) { return *Utf8ToCp932(utf8); }

// Clicks the key of that label on the keyboard's page; the keyboard's result.
int32_t Click(CSoftKeyboard& kb, CMouseState& mouse, const std::string& labelCp932) {
  // Labels such as 次 occur on more than one page, so a key matches only when it is on the page now
  // shown, and the first match is the one clicked. The click lands in the middle of the key's
  // rectangle and lasts for a single Calcu.
  for (size_t i = 0; i < kb.keys.size(); ++i) {
    if (kb.keys[i].page != kb.page || labelCp932 != kb.keys[i].label) continue;
    int32_t x, y, w, h;
    kb.KeyRect(static_cast<int32_t>(i), &x, &y, &w, &h);
    mouse.x = x + w / 2;
    mouse.y = y + h / 2;
    mouse.leftClicked = 1;
    CInputStatus input;
    input.mouse = &mouse;
    const int32_t r = kb.Calcu(&input);
    mouse.leftClicked = 0;
    // The mouse belongs to the caller, so the local input status lets go of it before leaving
    // scope.
    input.mouse = nullptr;
    return r;
  }
  ADD_FAILURE() << "no key " << Cp932ToUtf8Lossy(labelCp932) << " on page " << kb.page;
  // Differs from the results the tests expect, -1, 2 and 3, so a missing key cannot pass for a
  // decision or for a refused one.
  return -2;
}

// TextSettings is global and Make changes it, so the fixture copies it at construction and puts it
// back at destruction, which keeps one test's code byte from reaching the next. The folder is
// declared before the keyboard, so the keyboard, which is given a pointer to the folder's text
// input, is destroyed first.
class Keyboard : public ::testing::Test {
 protected:
  Keyboard() : saved_(TextSettings) {}
  ~Keyboard() override { TextSettings = saved_; }
  // The code byte has to be set before the keyboard is constructed, since it selects the layout:
  // 200 keys for 2, 58 for 1. A second call destroys the earlier keyboard, so a reference from the
  // first call must not be used after it.
  CSoftKeyboard& Make(int32_t codeByte = 2) {
    TextSettings.codeByte = codeByte;
    kb_ = std::make_unique<CSoftKeyboard>(nullptr, &folder_.host.textInput);
    return *kb_;
  }
  int32_t Tap(const char* utf8) { return Click(*kb_, mouse_, Cp932(utf8)); }
  std::string Text(int32_t t) { return Cp932ToUtf8Lossy(kb_->Text(t)); }

  STextSettings saved_;
  testing::CTempGameFolder folder_;
  CMouseState mouse_;
  std::unique_ptr<CSoftKeyboard> kb_;
};

TEST_F(Keyboard, BuiltInLayoutAndVoicedMarks) {
  CSoftKeyboard& kb = Make();
  EXPECT_EQ(kb.keys.size(), 200u);
  EXPECT_EQ(kb.pageCount, 4);
  // A mark key changes the last character of the input instead of adding one. Repeating the same
  // mark takes it off again (か, が, か), while the other mark replaces it (ぱ, ば, ぱ).
  Tap("か");
  Tap("゛");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "が");
  Tap("゛");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "か");
  Tap("は");
  Tap("゜");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "かぱ");
  Tap("゛");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "かば");
  Tap("゜");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "かぱ");
  Tap("あ");
  Tap("゛");  // no pair: nothing
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "かぱあ");
  Tap("カナ");
  EXPECT_EQ(kb.page, 1);
  Tap("ウ");
  Tap("゛");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "かぱあヴ");
  // The limit of 6: a seventh character is dropped.
  Tap("ア");
  // The input already holds か, ぱ, あ, ヴ and ア, so イ is the sixth character and the ウ after it finds
  // no room.
  Tap("イ");
  Tap("ウ");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "かぱあヴアイ");
  // Lengths count characters, not bytes: these six take 12 bytes in CP932.
  EXPECT_EQ(kb.textLengths[CSoftKeyboard::kInput], 6);
}

TEST_F(Keyboard, ConvertStepsThroughTheCandidatesAndCommitKeepsOne) {
  Make();
  // The mark turns し into じ, so the reading handed to the converter is かんじ.
  for (const char* k : {"か", "ん", "し", "゛"}) Tap(k);
  Tap("変換");
  EXPECT_EQ(Text(CSoftKeyboard::kConverting), "漢字");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "");
  // The host sees the reading in UTF-8, although the keyboard keeps its texts in CP932.
  EXPECT_EQ(folder_.host.textInput.readings.back(), "かんじ");
  Tap("変換");
  EXPECT_EQ(Text(CSoftKeyboard::kConverting), "感じ");
  // The table holds four candidates for this reading: these two presses move from the second to
  // the fourth, and one more wraps to the first.
  Tap("変換");
  Tap("変換");
  EXPECT_EQ(Text(CSoftKeyboard::kConverting), "かんじ");
  Tap("変換");
  EXPECT_EQ(Text(CSoftKeyboard::kConverting), "漢字") << "after the last candidate the first comes back";
  EXPECT_EQ(Tap("決定"), -1) << "no decision while a conversion is open";
  // A character key commits the conversion and starts a new reading.
  Tap("は");
  EXPECT_EQ(Text(CSoftKeyboard::kCommitted), "漢字");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "は");
  // An unconverted input blocks the decision just as an open conversion does; -1 means that
  // nothing was decided.
  EXPECT_EQ(Tap("決定"), -1);
  Tap("確定");
  EXPECT_EQ(Text(CSoftKeyboard::kCommitted), "漢字は");
  // The result matches the number of committed characters, three here and two for "ab" in the
  // single-byte test.
  EXPECT_EQ(Tap("決定"), 3);
}

TEST_F(Keyboard, DeleteTurnsTheConversionBackIntoInput) {
  Make();
  Tap("か");
  Tap("ん");
  Tap("変換");  // a reading the table lacks: the reading itself
  EXPECT_EQ(Text(CSoftKeyboard::kConverting), "かん");
  // One press does two things: the conversion goes back to being input, and its last character is
  // removed, so かん becomes か.
  Tap("削除");
  EXPECT_EQ(Text(CSoftKeyboard::kConverting), "");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "か");
  Tap("削除");
  Tap("削除");  // all empty: nothing
  EXPECT_EQ(kb_->GetActiveText(), -1);
}

TEST_F(Keyboard, WithoutAConverterTheReadingIsTheOnlyCandidate) {
  // Must be cleared before Make, because the converter settles whether it can convert when the
  // keyboard is built.
  folder_.host.textInput.conversionAvailable = false;
  CSoftKeyboard& kb = Make();
  EXPECT_EQ(kb.converter->initialised, 0);
  for (const char* k : {"か", "ん", "し", "゛", "変換"}) Tap(k);
  EXPECT_EQ(Text(CSoftKeyboard::kConverting), "かんじ");
  Tap("変換");
  EXPECT_EQ(Text(CSoftKeyboard::kConverting), "かんじ");
  // The host was not asked at all; the keyboard supplied the reading by itself.
  EXPECT_TRUE(folder_.host.textInput.readings.empty());
}

TEST_F(Keyboard, PagesShiftAndCustomKeys) {
  CSoftKeyboard& kb = Make();
  Tap("英数");
  EXPECT_EQ(kb.page, 2);
  Tap("↑");
  EXPECT_EQ(kb.page, 3);
  Tap("↑");
  EXPECT_EQ(kb.page, 2);
  Tap("Ａ");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "Ａ");
  // Custom keys: a page 6 raises the page count; shift on a page without a
  // target steps to the next page and wraps after the last.
  folder_.Write("zuq/softkey.xtx", "customKey 1\r\ncustomCommand 1\r\nshift2 1\r\n");
  // The first number of a row is the page, counted from 1, while kb.page counts from 0: the rows
  // for page 6 are reached with page 5.
  folder_.Write("zuq/softkeycustom.xtx",
                Cp932("1 1 1 あ\r\n1 2 1 次\r\n6 1 1 次\r\n6 2 1 い\r\n2 1 1 次\r\n"));
  // Makes every key labelled 次 act as shift.
  folder_.Write("zuq/softkeycommand.xtx", Cp932("シフト 次\r\n"));
  // Replaces the first keyboard, so kb is dead from here on. The five rows give five keys, so none
  // of the built-in ones remain.
  CSoftKeyboard& custom = Make();
  EXPECT_EQ(custom.pageCount, 6);
  EXPECT_EQ(custom.keys.size(), 5u);
  Tap("次");
  EXPECT_EQ(custom.page, 1);
  Tap("次");
  EXPECT_EQ(custom.page, 0) << "the list's shift target";
  // Set directly, since shift only goes back and forth between the first two pages in this list.
  custom.page = 5;
  Tap("次");
  EXPECT_EQ(custom.page, 0) << "wraps after the last page";
}

TEST_F(Keyboard, SingleByteKeysCommitAtOnce) {
  CSoftKeyboard& kb = Make(1);
  EXPECT_EQ(kb.keys.size(), 58u);
  Tap("a");
  Tap("b");
  EXPECT_EQ(Text(CSoftKeyboard::kCommitted), "ab");
  EXPECT_EQ(Text(CSoftKeyboard::kInput), "");
  Tap("SHIFT");
  EXPECT_EQ(kb.page, 1);
  Tap("C");
  Tap("SHIFT");
  EXPECT_EQ(kb.page, 0);
  // With no input stage in this layout, delete works on the committed text and takes off the C.
  Tap("DEL");
  EXPECT_EQ(Text(CSoftKeyboard::kCommitted), "ab");
  EXPECT_EQ(Tap("OK"), 2);
}

TEST(KanjiConverter, KeepsOnlyDoubleByteCandidatesWithinTheTable) {
  CHeadlessTextInput host;
  CKanjiConverter converter(&host);
  ASSERT_EQ(converter.initialised, 1);
  // Of these only 読み and 黄 qualify: the others have single-byte characters, are empty, or use an
  // extension kanji. One single-byte character is enough to reject 読A.
  host.table["よみ"] = {"読み", "ABC", "読A", std::string(22, 'x'), "", "髙", "黄"};
  // 31 kanji are 62 bytes and fit in a slot of 63; 32 do not.
  std::string fits, over;
  for (int i = 0; i < 31; ++i) fits += "字";
  over = fits + "字";
  host.table["よみ"].push_back(fits);
  host.table["よみ"].push_back(over);
  ASSERT_TRUE(converter.EnumCandidates(Cp932("よみ").c_str()));
  std::vector<std::string> kept;
  for (int i = 0; i < converter.candidateCount; ++i) kept.push_back(Cp932ToUtf8Lossy(converter.Candidate(i)));
  // The survivors keep the order in which the host gave them.
  EXPECT_EQ(kept, (std::vector<std::string>{"読み", "黄", fits})) << "the IBM extension kanji (lead 0xFB) is dropped too";
  // At most 128 candidates; the enumeration stops there.
  std::vector<std::string> many(200, "字");
  host.table["おおい"] = many;
  ASSERT_TRUE(converter.EnumCandidates(Cp932("おおい").c_str()));
  EXPECT_EQ(converter.candidateCount, 128);
  // A reading of 130 characters goes as its first 126.
  std::string reading;
  for (int i = 0; i < 130; ++i) reading += "あ";
  converter.EnumCandidates(Cp932(reading.c_str()).c_str());
  // The host receives UTF-8, where あ takes three bytes, hence 378 bytes for 126 characters.
  EXPECT_EQ(host.readings.back().size(), 126u * 3);
  host.failConversion = true;
  EXPECT_FALSE(converter.EnumCandidates(Cp932("よみ").c_str()));
  // A failed call leaves an empty list, not the candidates of an earlier reading.
  EXPECT_EQ(converter.candidateCount, 0);
  // The emoji needs two UTF-16 units and only one is left after "a", so it is dropped whole
  // instead of being split. The literal is in two pieces because "b" would otherwise be read as
  // part of the hex escape.
  EXPECT_EQ(CutUtf8ToUtf16Units("a\xF0\x9F\x98\x80" "b", 2), "a");
}

// --- the kanji entry mode ------------------------------------------------------------------

class KanjiEntry : public ::testing::Test {
 protected:
  // The order matters: the settings file is written before the game opens, and the arguments reach
  // the mode before ClassInit. The arguments are the target index and then its kind: 0 user
  // string, 1 system string, 2 family name, 3 given name.
  void Open(const std::string& kanjiInput, std::initializer_list<int32_t> args) {
    rig_.Open("", "sys\r\nstart\r\n", [&](testing::CTempGameFolder& f) {
      f.Write("init/kanjiInput.xtx", kanjiInput);
    });
    mode_ = new CCommonKanjiInput(&Game(), &rig_.folder.host.textInput);
    Game().SetModeObject(46, mode_);
    std::vector<int32_t> v(args);
    mode_->UserCommand(static_cast<int32_t>(v.size()), v.data());
    Game().SetCurrentMode(46);
    mode_->ClassInit();
  }
  CGame& Game() { return *rig_.game_; }
  CSoftKeyboard& Kb() { return *mode_->Keyboard(); }
  // Clicks a key as the player does: through the mode's logic step.
  void Tap(const char* utf8) {
    const std::string label = Cp932(utf8);
    CMouseState& m = *Game().GetMouseState();
    for (size_t i = 0; i < Kb().keys.size(); ++i) {
      if (Kb().keys[i].page != Kb().page || label != Kb().keys[i].label) continue;
      int32_t x, y, w, h;
      Kb().KeyRect(static_cast<int32_t>(i), &x, &y, &w, &h);
      m.x = x + w / 2;
      m.y = y + h / 2;
      m.leftClicked = 1;
      mode_->ClassCalcu();
      mode_->ClassPrint();
      m.leftClicked = 0;
      Game().FinishModeExit();
      return;
    }
    ADD_FAILURE() << "no key " << utf8;
  }
  // Confirms after each character, so the input never nears its own limit of 6 and only the
  // committed text's limit is tested.
  void Commit(const char* kana, int times) {
    for (int i = 0; i < times; ++i) {
      Tap(kana);
      Tap("確定");
    }
  }

  testing::CHeadlessGame<CGame> rig_;
  CCommonKanjiInput* mode_ = nullptr;
};

TEST_F(KanjiEntry, NoArgumentsTargetUserStringZeroAndDecideStoresIt) {
  Open("", {});
  EXPECT_EQ(mode_->TargetIndex(), 0);
  EXPECT_EQ(mode_->TargetKind(), 0);
  Tap("決定");  // nothing committed: no decision
  EXPECT_EQ(Kb().page, 0);
  Tap("か");
  Tap("ん");
  Tap("し");
  Tap("゛");
  Tap("変換");
  Tap("確定");
  ASSERT_NE(OkikaeData, nullptr);
  EXPECT_NE(Cp932ToUtf8Lossy(OkikaeData->userStrings[0]), "漢字") << "stored only on decide";
  Tap("決定");
  EXPECT_EQ(Cp932ToUtf8Lossy(OkikaeData->userStrings[0]), "漢字");
}

TEST_F(KanjiEntry, ReplacementStringsKeep32Bytes) {
  // The limit's key is numbered one above the target kind: kind 0 reads kakuteiTextMax1, kind 1
  // kakuteiTextMax2.
  Open("kakuteiTextMax1 20\r\nkakuteiTextMax2 20\r\n", {5, 0});
  EXPECT_EQ(Kb().textLimits[0], 20);
  Commit("あ", 21);
  EXPECT_EQ(Kb().textLengths[0], 20);
  Tap("決定");
  // The keyboard allowed 20 characters, 40 bytes, but the target keeps 32 bytes, which is 16
  // characters.
  EXPECT_EQ(std::string(OkikaeData->userStrings[5]), Cp932("ああああああああああああああああ"));
  rig_.Close();
  Open("kakuteiTextMax2 20\r\n", {7, 1});
  Commit("い", 20);
  Tap("決定");
  const std::string sixteen = Cp932("いいいいいいいいいいいいいいいい");
  EXPECT_EQ(std::string(OkikaeData->systemStrings[7]), sixteen);
  EXPECT_EQ(std::string(Game().SystemFileObject()->GetOkikae(7)), sixteen) << "kept in the system file";
}

TEST_F(KanjiEntry, NameKindsChangeOneNameOnly) {
  Open("kakuteiTextMax3 4\r\n", {0, 2});
  // Both names are set on the newly opened game, so the test can tell the changed one from the one
  // that must stay.
  Game().SetPlayerName(Cp932("山田").c_str(), Cp932("花子").c_str());
  EXPECT_EQ(Kb().textLimits[0], 4);
  EXPECT_EQ(Kb().textLimits[1], 6) << "the other limits stay the keyboard's";
  EXPECT_EQ(Kb().textLimits[2], 6);
  Commit("う", 5);
  Tap("決定");
  EXPECT_EQ(std::string(PlayerFamilyName), Cp932("うううう"));
  EXPECT_EQ(std::string(PlayerGivenName), Cp932("花子"));
  rig_.Close();
  Open("", {0, 3});
  Game().SetPlayerName(Cp932("山田").c_str(), Cp932("花子").c_str());
  EXPECT_EQ(Kb().textLimits[0], 6) << "limits of another kind do not carry over";
  Commit("え", 2);
  Tap("決定");
  EXPECT_EQ(std::string(PlayerFamilyName), Cp932("山田"));
  EXPECT_EQ(std::string(PlayerGivenName), Cp932("ええ"));
}

TEST_F(KanjiEntry, TheHoverBoxShowsOnlyWhereAClickWouldAct) {
  Open("", {});
  // The bottom-right pixel of a key's slot, with the pointer resting on it.
  auto hovered = [&](const char* utf8) {
    const std::string label = Cp932(utf8);
    for (size_t i = 0; i < Kb().keys.size(); ++i) {
      if (Kb().keys[i].page != Kb().page || label != Kb().keys[i].label) continue;
      int32_t x, y, w, h;
      Kb().KeyRect(static_cast<int32_t>(i), &x, &y, &w, &h);
      CMouseState& m = *Game().GetMouseState();
      m.x = x + w - 1;
      m.y = y + h - 1;
      mode_->ClassCalcu();
      mode_->ClassPrint();
      return ScreenPixels.pixels[(y + h - 1) * ScreenPixels.width + x + w - 1];
    }
    ADD_FAILURE() << "no key " << utf8;
    return 0u;
  };
  // These two reference colours must be taken while all texts are empty, when neither key would
  // act.
  const uint32_t plainDecide = hovered("決定");
  const uint32_t plainConvert = hovered("変換");
  EXPECT_NE(hovered("あ"), 0u) << "a character key is always boxed";
  Tap("あ");
  EXPECT_NE(hovered("変換"), plainConvert) << "convert acts on an input";
  EXPECT_EQ(hovered("決定"), plainDecide) << "decide does not act while an input is open";
  Tap("確定");
  EXPECT_NE(hovered("決定"), plainDecide);
}

#ifdef TSUMUGI_HAVE_ANTHY
TEST(AnthyConversion, KanjiIsACandidateOfKanji) {
  CAnthyConverter anthy;
  if (!anthy.Available()) GTEST_SKIP() << "anthy cannot start here";
  std::vector<std::string> candidates;
  ASSERT_TRUE(anthy.Convert("かんじ", &candidates));
  EXPECT_NE(std::find(candidates.begin(), candidates.end(), "漢字"), candidates.end());
  EXPECT_NE(std::find(candidates.begin(), candidates.end(), "かんじ"), candidates.end());
}
#else
// Keeps the same test name in both builds, so the report shows a skip instead of a missing test.
TEST(AnthyConversion, KanjiIsACandidateOfKanji) { GTEST_SKIP() << "built without anthy"; }
#endif

}  // namespace
}  // namespace tsumugi
