// The party screen (mode 49) and its plates on a whole headless game: the walk
// over the variable-name keys, what a plate draws (faces, texts, numbers,
// bars, extra fields), the element, slot and extra-field switches with the
// overlay, the layouts, and the older plate layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/CNameList.h"
#include "graphics/ScreenPixels.h"
#include "modes/gamesystem/CCommonPrintParty.h"
#include "modes/gamesystem/CPartyPlates.h"
#include "modes/gamesystem/CPrintPlayerStatus.h"
#include "text/COkikaeData.h"
#include "ui/CCommonCheckButton.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::ButtonKeys;
using testing::CGameSystemRig;
using testing::CTempGameFolder;

constexpr int32_t kShow = 1500, kPlate1 = 1501, kPlate2 = 1502, kHp1 = 1503, kHp2 = 1504, kMax = 1505;
constexpr int32_t kSlot1 = 1506, kSlot2 = 1507, kFaceOff = 1508, kGold = 1509, kGoldOff = 1510, kLayout = 1511;
constexpr int32_t kName1 = 1512;
constexpr uint32_t kBackground = 0x102030, kPlate = 0x303030, kFace1 = 0xFF8000, kFace2 = 0x0080FF,
                   kBar = 0x00FF00, kBarBase = 0x202020, kGoldPlate = 0x806000, kNothing = 0;

// Two characters on plates of 200 x 100; each a face (20 x 20 at (10, 10)),
// a name text, an hp bar (base at (40, 60), bar 50 wide at + (2, 2)); one gold
// field. Slots 120 apart down the screen in layout 1, 300 to the right in layout 2.
std::string PlateKeys() {
  return "charaNumber 2\r\nplateFilename pp_plate\r\nfacePrintX 10\r\nfacePrintY 10\r\n"
         "face1_1SizeX 20\r\nface1_1SizeY 20\r\nfilenameface1_1 pp_face1\r\n"
         "face2_1SizeX 20\r\nface2_1SizeY 20\r\nfilenameface2_1 pp_face2\r\n"
         "textNumber 1\r\ntext1PrintX 40\r\ntext1PrintY 10\r\ntext1Type 2\r\ntext1MessageNumber 2\r\n"
         "text1Message1_1 a\r\ntext1Message1_2 b\r\ntext1Message2_1 c\r\n"
         "barNumber 1\r\nbar1BasePrintX 40\r\nbar1BasePrintY 60\r\nbar1SizeX 50\r\nbar1SizeY 6\r\n"
         "bar1BaseFilename pp_barbase\r\nbar1Filename pp_bar\r\n"
         "etcNumber 1\r\netc1PlateFilename pp_gold\r\netc1PrintX 5\r\n"
         "statusPrintVarName show\r\nstatus1PlayerVarName plate1\r\nstatus2PlayerVarName plate2\r\n"
         "text1_1VarName name1\r\nbar1_1VarName hp1\r\nbar1_1MaxVarName max\r\nbar1_2VarName hp2\r\n"
         "bar1_2MaxVarName max\r\netc1VarName gold\r\n";
}

std::string PartyKeys(const std::string& extra) {
  std::string k = extra +
                  "filenameBG pp_bg\r\nsetNumber 2\r\nsetPlaceSetNumber 2\r\nuseRadio 1\r\n"
                  "setPlaceSelectVarName layout\r\nset1_1PrintX 0\r\nset1_1PrintY 0\r\nset1_2PrintX 0\r\n"
                  "set1_2PrintY 120\r\nset2_1PrintX 300\r\nset2_1PrintY 0\r\nset2_2PrintX 300\r\n"
                  "set2_2PrintY 120\r\nset1_etc1PrintX 0\r\nset1_etc1PrintY 400\r\nset2_etc1PrintX 300\r\n"
                  "set2_etc1PrintY 400\r\ncontrolVarName1 slot1\r\ncontrolVarName2 slot2\r\n"
                  "paramOffVarName1 faceOff\r\netc1ControlVarName goldOff\r\n" +
                  ButtonKeys("back", 700, 540) + ButtonKeys("paramOff1Button1", 600, 300) +
                  ButtonKeys("etc1OnOffButton1", 0, 0) + ButtonKeys("radio1Button1", 600, 500) +
                  ButtonKeys("radio2Button1", 630, 500);
  for (const char* n : {"1", "2"}) k += ButtonKeys(std::string("onOff") + n + "Button1", 0, 0) + ButtonKeys(std::string("up") + n, 0, 0);
  return k;
}

class PartyScreen : public ::testing::Test {
 protected:
  void Open(const std::string& partyKeys, const std::string& plates = PlateKeys()) {
    rig.Open("printpartyIsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.Write("init/PrintParty.xtx", partyKeys);
      f.Write("init/faceStatusList.xtx", plates);
      testing::WriteVarNames(f, {{kShow, "show"}, {kPlate1, "plate1"}, {kPlate2, "plate2"}, {kHp1, "hp1"},
                                 {kHp2, "hp2"}, {kMax, "max"}, {kSlot1, "slot1"}, {kSlot2, "slot2"},
                                 {kFaceOff, "faceOff"}, {kGold, "gold"}, {kGoldOff, "goldOff"},
                                 {kLayout, "layout"}, {kName1, "name1"}});
      testing::WriteSolidSystemPicture(f, "pp_bg", 800, 600, kBackground);
      testing::WriteSolidSystemPicture(f, "pp_plate", 200, 100, kPlate);
      testing::WriteSolidSystemPicture(f, "pp_face1", 20, 20, kFace1);
      testing::WriteSolidSystemPicture(f, "pp_face2", 20, 20, kFace2);
      testing::WriteSolidSystemPicture(f, "pp_barbase", 54, 10, kBarBase);
      testing::WriteSolidSystemPicture(f, "pp_bar", 50, 6, kBar);
      testing::WriteSolidSystemPicture(f, "pp_gold", 40, 20, kGoldPlate);
    });
    party = rig.Mode<CCommonPrintParty>(49);
    ASSERT_NE(party, nullptr);
    testing::CGameSystemGame& g = rig.Game();
    g.SetVar(kShow, 1);
    g.SetVar(kPlate1, 1);
    g.SetVar(kPlate2, 2);
    g.SetVar(kHp1, 30);
    g.SetVar(kHp2, 60);
    g.SetVar(kMax, 60);
  }
  // A frame of the overlay over a mode that draws nothing.
  void OverlayFrame() {
    rig.Enter(26);
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, kNothing);
    rig.Frame();
  }
  int32_t BarLength(int32_t plateY) {
    int32_t n = 0;
    while (rig.Pixel(42 + n, plateY + 62) == kBar) ++n;
    return n;
  }

  CGameSystemRig rig;
  CCommonPrintParty* party = nullptr;
};

TEST_F(PartyScreen, ThePlatesWalkTheirVariableNamesInFamilies) {
  Open(PartyKeys(""), "charaNumber 2\r\ntextNumber 0\r\nsuujiNumber 1\r\nbarNumber 1\r\netcNumber 1\r\n"
                      "text1_1VarName never\r\nstatusPrintVarName s0\r\nstatus2PlayerVarName s2\r\n"
                      "placeTypeVarName p\r\nchara1VarName c1\r\ndata1_2VarName d2\r\nbar1_1VarName b1\r\n"
                      "bar1_2MaxVarName m2\r\netc1VarName e1\r\n");
  CPrintPlayerStatus plates(nullptr);
  std::vector<std::string> names;
  plates.BeginVarNames();
  for (bool more = true; more;) {
    const char* name = nullptr;
    more = plates.NextVarName(&name);
    names.push_back(name ? name : "-");
  }
  // Status 0, 1, 2; place type; characters 1, 2; no texts; number 1 over the
  // characters; bar 1 value and maximum by turns; extra field 1.
  const std::vector<std::string> expected = {"s0", "-", "s2", "p", "c1", "-", "-", "d2", "b1", "-", "-", "m2", "e1"};
  EXPECT_EQ(names, expected);
}

TEST_F(PartyScreen, PlatesShowFacesTextsBarsAndExtraFields) {
  Open(PartyKeys(""));
  rig.Enter(49);
  rig.Frame();
  EXPECT_EQ(rig.Pixel(15, 15), kFace1);
  EXPECT_EQ(rig.Pixel(15, 135), kFace2);
  EXPECT_EQ(rig.Pixel(190, 5), kPlate);
  // 30 of 60 of 50 pixels; 60 of 60 the whole bar; the base around it.
  EXPECT_EQ(BarLength(0), 25);
  EXPECT_EQ(BarLength(120), 50);
  EXPECT_EQ(rig.Pixel(41, 61), kBarBase);
  EXPECT_EQ(rig.Pixel(10, 410), kGoldPlate);
  // A plate whose character is 0 or past the count shows only its plate.
  rig.Game().SetVar(kPlate2, 3);
  rig.Frame();
  EXPECT_EQ(rig.Pixel(15, 135), kPlate);
  EXPECT_EQ(rig.Pixel(41, 181), kPlate);
  // A maximum of 0 draws no bar, but still the base.
  rig.Game().SetVar(kMax, 0);
  rig.Frame();
  EXPECT_EQ(BarLength(0), 0);
  EXPECT_EQ(rig.Pixel(42, 62), kBarBase);
  // The display switch at 0: the plates draw nothing at all.
  rig.Game().SetVar(kShow, 0);
  rig.Frame();
  EXPECT_EQ(rig.Pixel(190, 5), kBackground);
  EXPECT_EQ(rig.Pixel(10, 410), kBackground);
}

TEST_F(PartyScreen, TextsComeFromReplacementStringsOrMessages) {
  Open(PartyKeys(""));
  CPrintPlayerStatus* plates = party->Plates();
  ASSERT_NE(plates, nullptr);
  ASSERT_NE(OkikaeData, nullptr);
  OkikaeData->SetUserString(5, "five");
  EXPECT_STREQ(plates->TextFor(0, 1, 5), "five");
  // Past the table's count: the message of that number when the text has it.
  EXPECT_STREQ(plates->TextFor(0, 1, 150), nullptr);
  EXPECT_STREQ(plates->TextFor(0, 1, OkikaeData->userCount + 1), nullptr);
  // Message values 0 and 1 both give the first message; a negative value nothing.
  OkikaeData->SetUserString(0, "");
  OkikaeData->userCount = 0;
  EXPECT_STREQ(plates->TextFor(0, 1, 0), "a");
  EXPECT_STREQ(plates->TextFor(0, 1, 1), "a");
  EXPECT_STREQ(plates->TextFor(0, 1, 2), "b");
  EXPECT_STREQ(plates->TextFor(0, 2, 1), "c");
  EXPECT_STREQ(plates->TextFor(0, 2, 2), nullptr) << "a message the list lacks";
  EXPECT_STREQ(plates->TextFor(0, 1, 3), nullptr);
  EXPECT_STREQ(plates->TextFor(0, 1, -1), nullptr);
  OkikaeData->userCount = COkikaeData::kMaxStrings;
}

TEST_F(PartyScreen, SwitchesWriteBackAndShapeTheOverlay) {
  Open(PartyKeys("freePrintFlag 1\r\nselectmovieIsFreePrint 1\r\n"));
  rig.Game().SetVar(kGoldOff, 1);  // the gold hidden in the overlay
  rig.Enter(49);
  rig.Frame();
  EXPECT_EQ(rig.Pixel(10, 410), kGoldPlate) << "the screen itself shows everything";
  EXPECT_EQ(party->EtcButton(0)->state, 0);
  EXPECT_EQ(party->ElementButton(0)->state, 1);
  // The faces' switch: 1 into its variable; the screen still shows faces.
  rig.Click(610, 310);
  EXPECT_EQ(rig.Var(kFaceOff), 1);
  EXPECT_EQ(party->ElementButton(0)->state, 0);
  EXPECT_EQ(rig.Pixel(15, 15), kFace1);
  OverlayFrame();
  EXPECT_EQ(rig.Pixel(190, 5), kPlate);
  EXPECT_EQ(rig.Pixel(15, 15), kPlate) << "no faces in the overlay";
  EXPECT_EQ(rig.Pixel(10, 410), kNothing) << "nor the gold";
  // Slot 2 hidden (-2): moving slot 1 down gives orders 2 and -1.
  rig.Game().SetVar(kSlot2, -2);
  rig.Enter(49);
  rig.Frame();
  rig.Click(160, 60);
  EXPECT_EQ(rig.Var(kSlot1), 2);
  EXPECT_EQ(rig.Var(kSlot2), -1);
  OverlayFrame();
  EXPECT_EQ(rig.Pixel(190, 125), kPlate) << "slot 1 in the second place";
  EXPECT_EQ(rig.Pixel(190, 5), kNothing) << "slot 2, hidden, in the first";
  // The gold's switch turns it back on for the overlay.
  rig.Enter(49);
  rig.Frame();
  rig.Click(110, 410);
  EXPECT_EQ(rig.Var(kGoldOff), 0);
  OverlayFrame();
  EXPECT_EQ(rig.Pixel(10, 410), kGoldPlate);
}

// Over another screen the plates keep what lies under each thing they draw,
// just before they draw it, so the next frame of that screen puts it all back
// (the name over its plate included) and the screen under them is drawn by its
// changes, not whole.
TEST_F(PartyScreen, TheOverlayKeepsWhatLiesUnderItForTheNextFrameToPutBack) {
  Open(PartyKeys("freePrintFlag 1\r\nselectmovieIsFreePrint 1\r\n"));
  rig.Enter(26);
  rig.Frame();
  EXPECT_FALSE(party->FreePrintOverdraws(26));
  uint32_t* screen = ScreenPixels.pixels;
  const size_t count = static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height;
  for (size_t i = 0; i < count; ++i) screen[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  const std::vector<uint32_t> under(screen, screen + count);
  party->FreePrintCheck(26);
  EXPECT_EQ(rig.Pixel(190, 5), kPlate);
  EXPECT_EQ(rig.Pixel(15, 15), kFace1);
  int32_t named = 0;  // the name over the first plate
  for (int32_t y = 10; y < 30; ++y)
    for (int32_t x = 40; x < 60; ++x) named += rig.Pixel(x, y) != kPlate ? 1 : 0;
  EXPECT_GT(named, 20);
  party->PutBackUnderFreePrint(26);
  size_t differ = 0;
  for (size_t i = 0; i < count; ++i) differ += (screen[i] & 0xFFFFFF) != under[i] ? 1 : 0;
  EXPECT_EQ(differ, 0u);
}

// The slot controls stand on their plates: what shows round and under them is
// the plate, on the frame that draws the plates and on the frames after it,
// which draw only the controls.
TEST_F(PartyScreen, TheControlsOnAPlateShowThePlateUnderThem) {
  Open(PartyKeys(""));
  rig.Enter(49);
  for (int frame = 0; frame < 3; ++frame) {
    rig.Frame();
    EXPECT_EQ(rig.Pixel(105, 5), kPlate) << "under slot 1's switch, frame " << frame;
    EXPECT_EQ(rig.Pixel(165, 125), kPlate) << "under slot 2's up arrow, frame " << frame;
    EXPECT_EQ(rig.Pixel(705, 545), kBackground) << "under the back button, frame " << frame;
  }
}

// A script may leave any value in the switches' variables: over INT_MIN the
// face and gold switches and a slot's check turn to INT_MAX, without overflow.
TEST_F(PartyScreen, SwitchesOverAnyValueTurnWithoutOverflow) {
  Open(PartyKeys(""));
  rig.Game().SetVar(kFaceOff, INT32_MIN);
  rig.Game().SetVar(kGoldOff, INT32_MIN);
  rig.Game().SetVar(kSlot1, INT32_MIN);
  rig.Enter(49);
  rig.Frame();
  rig.Click(610, 310);
  EXPECT_EQ(rig.Var(kFaceOff), INT32_MAX);
  rig.Click(110, 410);
  EXPECT_EQ(rig.Var(kGoldOff), INT32_MAX);
  // Slot 1's order names the last place (its magnitude is past the count).
  rig.Click(110, 130);
  EXPECT_EQ(rig.Var(kSlot1), INT32_MAX);
}

TEST_F(PartyScreen, SecondLayoutMovesSlotsAndExtraFields) {
  Open(PartyKeys(""));
  rig.Enter(49);
  rig.Frame();
  rig.Click(640, 510);
  EXPECT_EQ(rig.Var(kLayout), 1);
  EXPECT_EQ(rig.Pixel(315, 15), kFace1);
  EXPECT_EQ(rig.Pixel(15, 15), kBackground);
  EXPECT_EQ(rig.Pixel(310, 410), kGoldPlate);
  // A layout or an order past the tables is held to them.
  rig.Game().SetVar(kLayout, 7);
  rig.Game().SetVar(kSlot1, -9);
  rig.Frame();
  EXPECT_EQ(party->GetPlaceSet(), 1);
  EXPECT_EQ(party->SlotPosition(0).y, 120);
}

TEST_F(PartyScreen, OldPlates) {
  Open("oldVersion 1\r\nfilenameBG pp_bg\r\nprintNumber 3\r\npartyAreaSizeY 120\r\npartyNumber 4\r\n"
       "statusNumber 1\r\nstatus2Type 2\r\nprint2Var slot2\r\nparty1_1Var hp1\r\nparty2_1Var hp1\r\n"
       "party3_1Var hp2\r\nparty4_1Var hp2\r\nfilenamePlate pp_plate\r\nparty2Filename pp_face2\r\n" +
       testing::ButtonKeys("back", 700, 540));
  CPartyPlates* old = party->OldPlates();
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(party->Plates(), nullptr);
  EXPECT_EQ(old->printY, (std::vector<int32_t>{0, 120, 240}));
  EXPECT_EQ(old->statuses[0].type, CPartyPlates::kSystemStringType);
  EXPECT_EQ(old->statuses[1].type, CPartyPlates::kNumberType);
  for (int32_t i = 0; i < 4; ++i) EXPECT_GE(old->members[static_cast<size_t>(i)].vars[1], 0) << i;
  // A print variable holding 0 empties its slot; holding 2 shows member 2 there.
  rig.Game().SetVar(kSlot2, 0);
  rig.Enter(49);
  rig.Frame();
  EXPECT_EQ(rig.Pixel(5, 5), kPlate);
  EXPECT_EQ(rig.Pixel(5, 125), kBackground);
  rig.Game().SetVar(kSlot2, 2);
  rig.Enter(49);
  rig.Frame();
  EXPECT_EQ(rig.Pixel(5, 125), kFace2) << "member 2's picture at status 0's place";
  EXPECT_EQ(old->members[0].values[1], 30);
  EXPECT_EQ(old->members[3].values[1], 60);
}

TEST(OldPartyPlates, StatusTypesRepeatThePreviousOne) {
  testing::CTempGameFolder folder;
  folder.Write("init/PrintParty.xtx", "statusNumber 3\r\nstatus1Type 2\r\nstatus1fontSize 30\r\n");
  CNameList list;
  ASSERT_EQ(list.LoadSetupFile("PrintParty"), 1);
  CPartyPlates plates;
  plates.Load(&list, nullptr);
  EXPECT_EQ(plates.statuses[2].type, CPartyPlates::kUserStringType);
  EXPECT_EQ(plates.statuses[3].type, CPartyPlates::kUserStringType);
  EXPECT_EQ(plates.statuses[3].fontSize, 30);
  EXPECT_EQ(plates.MemberCount(), 1);
  EXPECT_EQ(plates.members[0].values[2], -1);
}

}  // namespace
}  // namespace tsumugi
