// The voice flag table (search, runs, damaged files), the voice library
// (mode 44) and the glossary (mode 43) on a whole headless game: unlock
// rules, pages, tabs, playing a voice, the glossary's sort and tabs, its read
// marks in the system file, the new mark and the description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Cp932.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "host/Host.h"
#include "modes/extras/CCommonListenVoice.h"
#include "modes/extras/CCommonPrintTerm.h"
#include "modes/extras/CVoiceFlagTable.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// Sorts the entries before writing them, so a test may list them in any order. As the damaged-file
// test below relies on, the result is 32 bytes of header with the record count at offset 16, then
// 16 bytes for each record: 10 for the name, then a 2-byte link.
std::vector<uint8_t> TableBytes(const std::vector<std::pair<std::string, int32_t>>& entries) {
  return CVoiceFlagTable::Bytes(CVoiceFlagTable::Sorted(entries));
}

TEST(VoiceFlagTable, FindsEveryNameAndTheWholeRunOfANameHeldThreeTimes) {
  CVoiceFlagTable table;
  // Sorted without regard to case, these become hk0001 at 0, the three hk0002 records (one of them
  // in capitals) at 1 to 3, ka01 at 4 and zz9 at 5.
  const auto bytes = TableBytes({{"ka01", 1}, {"HK0002", 6}, {"hk0001", 5}, {"hk0002", 7}, {"hk0002", 8}, {"zz9", 9}});
  ASSERT_EQ(table.LoadBytes(bytes.data(), bytes.size()), 1);
  ASSERT_EQ(table.Count(), 6);
  EXPECT_STREQ(table.Record(0).name, "hk0001");
  for (const char* name : {"hk0001", "ka01", "zz9", "Hk0002"}) EXPECT_GE(table.Search(name), 0) << name;
  // The search may land on whichever of the three equal records it probes first, so the test does
  // not pin the index. Run must widen any of them to the same range, which the loop below tries
  // from 1, 2 and 3.
  const int32_t at = table.Search("hk0002");
  int32_t first = -1, last = -1;
  table.Run(at, &first, &last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 3);
  for (int32_t k = 1; k <= 3; ++k) {
    table.Run(k, &first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
  }
  // A name after the last record, or between two, uses up the probes.
  int32_t probes = 0;
  EXPECT_EQ(table.Search("zzz", &probes), -1);
  EXPECT_EQ(probes, CVoiceFlagTable::kProbeLimit);
  EXPECT_EQ(table.Search("hk00015", &probes), -1);
  EXPECT_EQ(probes, CVoiceFlagTable::kProbeLimit);
  CVoiceFlagTable empty;
  EXPECT_EQ(empty.Search("hk0001"), -1);
}

TEST(VoiceFlagTable, ADamagedFileStaysInsideItself) {
  // Three records make 32 + 3 * 16 = 80 bytes. The false count 0x03E8 is therefore cut to (80 -
  // 32) / 16 = 3.
  auto bytes = TableBytes({{"aa", 1}, {"bb", 2}, {"cc", 3}});
  // The count says a thousand records; the file holds three.
  bytes[16] = 0xE8;
  bytes[17] = 0x03;
  // Record 1: a name without its terminator, a link far back; record 2: a link forward.
  for (int i = 0; i < 10; ++i) bytes[32 + 16 + i] = 'b';
  // A link of 0x50 points 80 records back from record 1, which would be -79; Run must stop at
  // record 0.
  bytes[32 + 16 + 10] = 0x50;
  bytes[32 + 32 + 10] = 0xFF;
  bytes[32 + 32 + 11] = 0xFF;
  CVoiceFlagTable table;
  ASSERT_EQ(table.LoadBytes(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(table.Count(), 3);
  // All ten name bytes are filled, so the loaded name needs an end of its own; otherwise this
  // string would run on into the link.
  EXPECT_EQ(std::string(table.Record(1).name), std::string(10, 'b'));
  int32_t first = -1, last = -1;
  table.Run(1, &first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
  table.Run(2, &first, &last);
  EXPECT_EQ(first, 2) << "a forward link is held to the record itself";
  EXPECT_EQ(last, 2);
  // Twenty bytes do not even hold the header. The load fails and also drops the three records of
  // the load before it.
  EXPECT_EQ(table.LoadBytes(bytes.data(), 20), 0);
  EXPECT_EQ(table.Count(), 0);
  bytes[16] = 0xFF;
  bytes[17] = 0xFF;
  bytes[18] = 0xFF;
  bytes[19] = 0xFF;  // -1 records
  // A negative count is not a failure: the load succeeds with an empty table.
  ASSERT_EQ(table.LoadBytes(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(table.Count(), 0);
}

// Half of each part: 120 gives 0x3C, 192 gives 0x60 and 64 gives 0x20.
constexpr uint32_t kTint = 0x3C6020;  // (120, 192, 64) at 50 % over black

// Two characters with two voices to a page. The first has one entry for each way a voice can be
// locked or open, the second a single entry.
class VoiceLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Open("listenvoiceIsDefault 1\r\n", [](CTempGameFolder& f) {
      // The down button and the second character's tab are given only a position. The clicks at
      // (660, 550) and (640, 150) rely on both having a size without keys of their own.
      f.Write("init/ListenVoice.xtx",
              "voiceCharaNumber 2\r\nvoicePerPage 2\r\nbackPrintX 700\r\nbackPrintY 540\r\nbackSizeX 40\r\n"
              "backSizeY 40\r\nbackClickTime 0\r\nupPrintX 600\r\nupPrintY 540\r\nupSizeX 40\r\nupSizeY 40\r\n"
              "upClickTime 0\r\nupPrintMode 0\r\ndownPrintX 650\r\ndownPrintY 540\r\n"
              "voiceChara1Button1PrintX 600\r\nvoiceChara1Button1PrintY 100\r\nvoiceChara1Button1SizeX 80\r\n"
              "voiceChara1Button1SizeY 30\r\nvoiceChara1Button1ClickTime 0\r\nvoiceChara1Button1PrintMode 0\r\n"
              "voiceChara2Button1PrintX 600\r\nvoiceChara2Button1PrintY 140\r\n");
      // The number beside a name is its bit among the heard flags; hk0002 owns three of them, 6 to
      // 8.
      f.Write("spt/voiceflag.tbl", TableBytes({{"a0", 0}, {"hk0001", 5}, {"hk0002", 6}, {"hk0002", 7}, {"hk0002", 8},
                                               {"b1", 20}}));
      // Each entry is three tokens: control, voice name and label. Control 0 is open from the
      // start, 1 waits for a heard bit, and a name stands for the variable that opens the entry.
      f.Write("zuq/charaVoiceList1.xtx",
              "0 a0 Always\r\n1 hk0001 Heard\r\n1 hk0002 Three\r\ngate hk0003 ByVar\r\n1 nothere Missing\r\nx y\r\n");
      f.Write("zuq/charaVoiceList2.xtx", "1 b1 Second\r\n");
      testing::WriteVarNames(f, {{1500, "gate"}});
    });
    voices = rig.Mode<CCommonListenVoice>(44);
    ASSERT_NE(voices, nullptr);
  }
  CGalleryRig rig;
  CCommonListenVoice* voices = nullptr;
};

TEST_F(VoiceLibrary, EntriesUnlockByRuleHeardBitsAndVariables) {
  ASSERT_EQ(voices->CharaCount(), 2);
  const auto& e = voices->Entries(0);
  // Seventeen tokens make five triples and leave "x y" over.
  ASSERT_EQ(e.size(), 5u) << "the tokens after the last whole triple are left out";
  EXPECT_EQ(e[3].control, 1500);
  // "nothere" is not in the table: one box (the others are found).
  std::vector<std::string> boxes;
  for (const auto& box : rig.rig.folder.host.messageBoxes.Shown()) {
    if (box.caption == "ERROR" && box.text.rfind(*Utf8ToCp932("音声ファイル("), 0) == 0) boxes.push_back(box.text);
  }
  // The voice hk0003 has no table record either, but its variable decides whether it is open, so
  // it raises no box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("nothere"), std::string::npos) << boxes[0];
  CCommonSystemFile* file = rig.rig.startUp->SystemFile();
  rig.Enter(44);
  std::vector<bool> unlocked;
  for (const auto& entry : voices->Entries(0)) unlocked.push_back(entry.unlocked);
  EXPECT_EQ(unlocked, (std::vector<bool>{true, false, false, false, false}));
  // One of the bits 6 to 8 is enough to open the entry.
  file->SetCharaVoiceFlag(8, 1);  // the third bit of "hk0002"
  file->SetCharaVoiceFlag(5, 1);
  rig.Game().SetVar(1500, 1);
  // The screen is entered again so that the unlock state is worked out from the new flags. The
  // entry missing from the table stays locked.
  rig.Enter(44);
  unlocked.clear();
  for (const auto& entry : voices->Entries(0)) unlocked.push_back(entry.unlocked);
  EXPECT_EQ(unlocked, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(VoiceLibrary, PagesTabsAndAClickThatPlaysOnlyUnlockedVoices) {
  rig.Enter(44);
  // Five entries at two to a page need three pages.
  EXPECT_EQ(voices->PageCount(), 3);
  rig.Frame(350, 230);  // entry 0, "Always"
  EXPECT_EQ(voices->Hover(), 0);
  EXPECT_EQ(rig.Pixel(350, 230), kTint);
  rig.Frame(350, 230, true);
  rig.Frame(380, 280, true);  // entry 1, locked
  EXPECT_EQ(rig.Pixel(380, 280), 0u) << "a locked entry gets no hover colour";
  // The click on the locked entry added no voice, so only the first click is recorded.
  EXPECT_EQ(rig.Game().voices, (std::vector<std::string>{"a0"}));
  rig.Frame(660, 550, true);
  rig.Frame(660, 550, true);
  EXPECT_EQ(voices->Page(), 2);
  rig.Frame(610, 550, true);
  EXPECT_EQ(voices->Page(), 1);
  rig.Frame(640, 150, true);  // the second character's tab
  EXPECT_EQ(voices->CurrentChara(), 1);
  // Changing character goes back to the first page; page 1 would not exist for a list of one
  // entry.
  EXPECT_EQ(voices->Page(), 0);
  EXPECT_EQ(voices->PageCount(), 1);
  rig.Frame(10, 10, false, true);
  EXPECT_EQ(rig.Mode(), 15);
}

TEST(Glossary, TabsShowTheirCategoriesSortedByName) {
  CTempGameFolder folder;
  // A term is four tokens: name, category, value and description file. The last two tokens form no
  // whole term and are dropped.
  folder.Write("spt/termList.xtx", "b 3 0 fb\r\nA 3 7 fa\r\nc 1 0 fc\r\nd 2 0 fd\r\nx y");
  CNameList list(100);
  ASSERT_EQ(list.LoadFile("spt\\termList.xtx", 0, 0), 1);
  const auto terms = CCommonPrintTerm::ReadTerms(list);
  ASSERT_EQ(terms.size(), 4u);
  EXPECT_EQ(terms[1].value, 7);
  auto names = [&](const std::vector<int32_t>& categories) {
    std::string out;
    for (const auto& t : CCommonPrintTerm::BuildTermList(terms, categories)) out += t.name;
    return out;
  };
  // A 0 after a real category adds nothing, so only category 3 is shown. With 0 in first place, or
  // no categories at all, every term is shown.
  EXPECT_EQ(names({3, 0}), "Ab");
  EXPECT_EQ(names({0, 0}), "Abcd");
  EXPECT_EQ(names({}), "Abcd");
  // The order of the categories does not matter: c of category 1 still comes before d of category
  // 2.
  EXPECT_EQ(names({2, 1}), "cd");
}

class GlossaryScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Open("printtermIsDefault 1\r\n", [](CTempGameFolder& f) {
      // The first tab holds category 3, its second number 0 being filler; the second tab's 0 takes
      // in every term.
      f.Write("init/PrintTerm.xtx",
              "termTypeNumber 2\r\ntermTypeDataNumber1 2\r\ntermTypeData1_1 3\r\ntermTypeData1_2 0\r\n"
              "termTypeData2_1 0\r\ntermPerPage 2\r\ncreateNewMark 1\r\nfilenamenewMark new_mark\r\nnewMarkSizeX 10\r\n"
              "newMarkSizeY 10\r\nnewMarkPrintDeltaX 280\r\nnewMarkPrintDeltaY 5\r\nbackPrintX 700\r\n"
              "backPrintY 540\r\nbackSizeX 40\r\nbackSizeY 40\r\nbackClickTime 0\r\nupPrintX 600\r\n"
              "upPrintY 540\r\nupSizeX 40\r\nupSizeY 40\r\nupClickTime 0\r\nupPrintMode 0\r\n"
              "downPrintX 650\r\ndownPrintY 540\r\ntermType1Button1PrintX 600\r\ntermType1Button1PrintY 100\r\n"
              "termType1Button1SizeX 80\r\ntermType1Button1SizeY 30\r\ntermType1Button1ClickTime 0\r\n"
              "termType1Button1PrintMode 0\r\ntermType2Button1PrintX 600\r\ntermType2Button1PrintY 140\r\n");
      f.Write("spt/termList.xtx", "b 3 0 fb\r\nA 3 0 fa\r\nc 1 0 fc\r\ne 3 0 fe\r\n");
      f.Write("zuq/term/fa.xtx", "first second\r\n");
      WriteSolidPicture(f, "sys/new_mark", 10, 10, 0xFF00FF);
    });
    glossary = rig.Mode<CCommonPrintTerm>(43);
    ASSERT_NE(glossary, nullptr);
    file = rig.rig.startUp->SystemFile();
    // Term flags go by the line in termList.xtx, not by the place on the screen: b is 0 and A is
    // 1, though A is listed first.
    file->SetTermFlag(0, 1);  // b
    file->SetTermFlag(1, 1);  // A
  }
  // The mark is 10 x 10 at (280, 5) from its box, so (285, 10) is its middle.
  uint32_t NewMark(int32_t i) const { return rig.Pixel(ListBoxX(i) + 285, ListBoxY(i) + 10); }
  static int32_t ListBoxX(int32_t i) { return 100 + 30 * i; }
  static int32_t ListBoxY(int32_t i) { return 200 + 50 * i; }

  CGalleryRig rig;
  CCommonPrintTerm* glossary = nullptr;
  CCommonSystemFile* file = nullptr;
};

TEST_F(GlossaryScreen, AClickShowsTheDescriptionMarksTheTermReadAndTheNewMarkGoes) {
  rig.Game().SetModeReturnMode(43, 15);
  rig.Enter(43);
  // Category 3 gives A, b and e. The unknown e still takes a place, which makes a second page.
  ASSERT_EQ(glossary->Shown().size(), 3u);
  EXPECT_EQ(glossary->Shown()[0].name, "A");
  EXPECT_EQ(glossary->PageCount(), 2);
  // The pointer is kept off the list so that no hover tint colours the marks being read.
  rig.Frame(5, 5);
  EXPECT_EQ(NewMark(0), 0xFF00FFu) << "known and not yet read";
  EXPECT_EQ(NewMark(1), 0xFF00FFu);
  rig.Frame(ListBoxX(0) + 200, ListBoxY(0) + 20, true);
  // Selected gives the term's line in the file, so the box at place 0 yields 1.
  EXPECT_EQ(glossary->Selected(), 1);
  EXPECT_EQ(file->CheckTermFlag2(1), 1);
  ASSERT_NE(glossary->Description(), nullptr);
  EXPECT_EQ(glossary->Description()->Count(), 2);
  rig.Frame(5, 5);
  EXPECT_NE(NewMark(0), 0xFF00FFu);
  rig.Frame(ListBoxX(0) + 200, ListBoxY(0) + 20, true);
  EXPECT_EQ(glossary->DescriptionLoads(), 1) << "the same term is not read again";
  // The page buttons clear the description until the next click.
  rig.Frame(660, 550, true);
  EXPECT_EQ(glossary->Page(), 1);
  EXPECT_EQ(glossary->Selected(), -1);
  rig.Frame(ListBoxX(0) + 200, ListBoxY(0) + 20, true);  // "e" is not known
  EXPECT_EQ(glossary->Selected(), -1);
  // Leaving and coming back: still read, the mark stays away.
  rig.Frame(10, 10, false, true);
  EXPECT_EQ(rig.Mode(), 15);
  rig.Enter(43);
  rig.Frame(5, 5);
  EXPECT_NE(NewMark(0), 0xFF00FFu);
  // The term b was never clicked, so its mark is still there.
  EXPECT_EQ(NewMark(1), 0xFF00FFu);
}

TEST_F(GlossaryScreen, TheNameStaysWhiteOverTheTintsOfAChosenAndPointedTerm) {
  rig.Enter(43);
  // Counts the pure white pixels in the 40 x 20 corner of a box where the name begins.
  auto whiteInName = [&](int32_t i) {
    int n = 0;
    for (int32_t y = ListBoxY(i); y < ListBoxY(i) + 20; ++y)
      for (int32_t x = ListBoxX(i); x < ListBoxX(i) + 40; ++x) n += rig.Pixel(x, y) == 0xFFFFFFu ? 1 : 0;
    return n;
  };
  rig.Frame(5, 5);
  const int plain = whiteInName(0);
  // Without this, a name that was never drawn would pass the last comparison as 0 equal to 0.
  ASSERT_GT(plain, 0);
  // Chosen, with the pointer still on it: both tints over the box, the name
  // as white as before.
  rig.Frame(ListBoxX(0) + 200, ListBoxY(0) + 20, true);
  rig.Frame(ListBoxX(0) + 200, ListBoxY(0) + 20);
  ASSERT_EQ(glossary->Selected(), 1);
  EXPECT_NE(rig.Pixel(ListBoxX(0) + 200, ListBoxY(0) + 30), 0u) << "the box is tinted";
  // A tint laid over the name would mix into its white and lower the count, so the tints must go
  // under the text.
  EXPECT_EQ(whiteInName(0), plain);
}

TEST_F(GlossaryScreen, TheSecondTabShowsEveryTerm) {
  rig.Enter(43);
  rig.Frame(640, 150, true);
  EXPECT_EQ(glossary->CurrentTab(), 1);
  // All four terms are listed, c of category 1 among them, whether known or not.
  EXPECT_EQ(glossary->Shown().size(), 4u);
  rig.Enter(43);
  EXPECT_EQ(glossary->CurrentTab(), 1) << "the tab is kept between visits";
}

}  // namespace
}  // namespace tsumugi
