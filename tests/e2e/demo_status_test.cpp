// The demo's party stretch played on the headless host through the real entry
// point: the status screen with its four graphs, a set switched on for the
// overlay and the second layout chosen, the stats drawn over the message
// screen, the party screen with its plates, a face switch, a level switch and
// a slot moved, the plates over the message screen showing what was switched
// on (a plate's "Lv" label goes with its level), the quick save's notice
// standing clear of the plates, and the card functions' bits, all written back
// into the story's variables, then the card on the table, clear of every place
// a status set or a plate can take over the story. Both screens draw everything
// they hold and say on their backdrops that their switches govern what shows
// over the story.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/DemoPlay.h"
#include "modes/gamesystem/CCommonPrintParty.h"
#include "modes/gamesystem/CCommonPrintStatus.h"
#include "modes/gamesystem/CStatusGraph.h"
#include "ui/CNotice.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr int32_t kStatus = kStatusScreen, kParty = kPartyScreen;
// The story's variables (demo/game/spt/party.sps and var2.fxf).
constexpr int32_t kCourage = 150, kWisdom = 151, kStatusSet2 = 154, kStatusLayout = 157, kPartySlot1 = 170,
                  kPartySlot2 = 171, kFaceOff = 174, kLevelOff = 176, kCardAppear = 179, kCardEnable = 180,
                  kCardOnOk = 181;
constexpr uint32_t kCourageColour = 0xF07850;  // set 1's first bar (240, 120, 80)
constexpr uint32_t kFirstFace = 0xFAC896;      // pt_face1 (250, 200, 150)
// Set 1's first bar in layout 1 (slot 1 at (30, 70), bar at (16, 40) in it) and in layout 2 (slot 1 at (420, 70)).
constexpr SRect kBarLayout1{46, 110, 246, 126}, kBarLayout2{436, 110, 636, 126};
constexpr SRect kPie{120, 106, 241, 227};  // set 2 in slot 2 of layout 2, at (30, 70) + (90, 36)
// The party's plates in layout 1, along the top: slots at (15, 6), (275, 6), (535, 6); faces at + (12, 18);
// the plates' rim (pt_plate, 250 x 100) along their top edge.
constexpr SRect kFace1{27, 24, 91, 88}, kFace2{287, 24, 351, 88};
constexpr SRect kPlateTops{23, 6, 777, 8}, kPlate2Top{283, 6, 517, 8}, kName2{365, 16, 445, 40};
constexpr SRect kName1{105, 16, 265, 40};  // the first plate's name
constexpr uint32_t kPlateRim = 0x36366C;  // (54, 54, 108)
// Her plate's "Lv" label (a text of the plates at + (92, 42)) and level digits
// (at + (120, 40), 14 x 20 cells), on the second plate.
constexpr SRect kLabel2{275 + 88, 6 + 38, 275 + 118, 6 + 62}, kDigits2{275 + 120, 6 + 40, 275 + 148, 6 + 60};
// Slot 1's down arrow (+ (208, 40) in its plate), the faces' and the levels' switches.
constexpr int32_t kSlot1DownX = 15 + 208 + 15, kSlot1DownY = 6 + 40 + 12, kFacesX = 40 + 35, kFacesY = 330 + 14;
constexpr int32_t kLevelsX = 200 + 35, kLevelsY = 330 + 14;
// What the backdrops say of the switches: the status screen's foot, the party screen's left.
constexpr SRect kStatusWords{0, 484, 800, 528}, kPartyWords{40, 254, 520, 320};
constexpr uint32_t kWordsColour = 0xE6EBFF;  // (230, 235, 255)
// The card the story puts on the table (ta_card1, layer 6): its cream face.
constexpr int32_t kCardLayer = 6;
constexpr uint32_t kCardCream = 0xFAF4E4;

struct SStatusVisit {
  SCapturedFrame shown;
  int32_t set2 = 0, layout = -1;
};

bool Meet(const SRect& a, const SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Light ink: the plates' "Lv" label and digits, which the plate under them never is.
bool Light(uint32_t c) { return (c >> 16 & 0xFF) > 150 && (c >> 8 & 0xFF) > 150 && (c & 0xFF) > 150; }

// The party's plates over the story: a plate (pt_plate, 250 x 100) at each
// slot's place and the gold's plate (180 x 40).
std::vector<SRect> PartyPlates(CGameCallBack& g) {
  std::vector<SRect> plates;
  const auto* party = dynamic_cast<CCommonPrintParty*>(g.GetModeObject(kPartyScreen));
  if (!party) return plates;
  for (int32_t i = 0; i < party->SlotCount(); ++i) {
    const CPrintPlayerStatus::SPoint p = party->SlotPosition(i);
    plates.push_back({p.x, p.y, p.x + 250, p.y + 100});
  }
  const CPrintPlayerStatus::SPoint gold = party->EtcPosition(0);
  plates.push_back({gold.x, gold.y, gold.x + 180, gold.y + 40});
  return plates;
}

// Every rectangle a status set can draw in over the story, with the values as
// they stand: each set at each place of either layout (the places where the
// sets stand in it), as the player's arrows and radio buttons can put it.
std::vector<SRect> StatusSetAreas(CGameCallBack& g) {
  std::vector<SRect> areas;
  auto* status = dynamic_cast<CCommonPrintStatus*>(g.GetModeObject(kStatus));
  if (!status) return areas;
  const int32_t layout = g.GetVar(kStatusLayout);
  std::vector<std::pair<int32_t, int32_t>> places;
  for (int32_t l : {0, 1}) {
    g.SetVar(kStatusLayout, l);
    for (int32_t i = 0; i < status->SetCount(); ++i) {
      int32_t x = 0, y = 0;
      status->SetPosition(i, &x, &y);
      places.emplace_back(x, y);
    }
  }
  g.SetVar(kStatusLayout, layout);
  status->ReadValues();
  for (int32_t i = 0; i < status->SetCount(); ++i) {
    CStatusGraph* set = status->Set(i);
    const int32_t keepX = set->originX, keepY = set->originY;
    for (const auto& [x, y] : places) {
      set->originX = x;
      set->originY = y;
      int32_t ax = 0, ay = 0, aw = 0, ah = 0;
      if (set->Area(100, &ax, &ay, &aw, &ah)) areas.push_back({ax, ay, ax + aw, ay + ah});
    }
    set->originX = keepX;
    set->originY = keepY;
  }
  return areas;
}

// While a notice shows: every rectangle its kind passes through ("notice":
// start, wait and end, one cell of the sheet each) that meets one of the
// party's plates is noted in *faults. True while one shows.
bool WatchNotice(CGameCallBack& g, std::set<std::string>* faults) {
  const CNotice* notice = g.GetNotice();
  if (!notice || notice->Queued(0) < 0) return false;
  const CNotice::SKind& k = notice->kinds[static_cast<size_t>(notice->Queued(0))];
  const std::vector<SRect> plates = PartyPlates(g);
  if (plates.empty()) return false;
  for (const auto& [x, y] : {std::pair{k.startX, k.startY}, {k.waitX, k.waitY}, {k.endX, k.endY}}) {
    const SRect at{x, y, x + notice->sizeX, y + notice->sizeY};
    for (const SRect& plate : plates) {
      if (Meet(at, plate)) {
        faults->insert("the notice at (" + std::to_string(x) + ", " + std::to_string(y) + ") meets the plate at (" +
                       std::to_string(plate.left) + ", " + std::to_string(plate.top) + ")");
      }
    }
  }
  return true;
}

TEST(DemoStatus, StatusAndPartyScreensWriteBackAndDrawOverTheStory) {
  CDemoPlay play;
  std::vector<int32_t> modes;
  int titleFrames = 0, modeFrames = 0, waited = 0;
  std::string lastPage;
  SCapturedFrame statusFirst, statusSecond, overlayPage, partyFirst, partyMoved, partySwitched, partyLevelOff,
      platesPage, noticePage, cardPage;
  SRect card{};
  std::vector<SRect> statusAreas, plateAreas;  // what stands over the story with the card
  int32_t courage = -1, wisdom = -1, set2 = 0, layout = -1, slot1 = 0, slot2 = 0, faceOff = -1, levelOff = -1;
  // The frames the quick save's notice showed, and where it met a plate.
  int noticeFrames = 0;
  std::set<std::string> noticeOverPlates;
  int32_t appear = -1, enable = -1, onOk = -1;
  bool endedAtTitle = false;

  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes.empty() || modes.back() != mode) {
          modes.push_back(mode);
          modeFrames = 0;
        }
        ++modeFrames;
        if (play.AnswerNameEntry() || play.AnswerChart()) return;
        if (mode == kTitle) {
          if (courage < 0 && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          if (courage >= 0) {
            endedAtTitle = true;
            play.Stop();
          }
          return;
        }
        if (mode == kChoice) {
          if (modeFrames == 8) play.Click(300, 450);
          return;
        }
        if (mode == kStatus) {
          // The screen as entered; set 2 switched on for the overlay; the
          // second layout; back to the story.
          if (modeFrames == 12) {
            statusFirst = play.Shown();
            courage = g.GetVar(kCourage);
            wisdom = g.GetVar(kWisdom);
            play.Click(705, 82);
          }
          if (modeFrames == 30) play.Click(410, 563);
          if (modeFrames == 48) {
            statusSecond = play.Shown();
            set2 = g.GetVar(kStatusSet2);
            layout = g.GetVar(kStatusLayout);
            play.Click(kStatusBackX, kStatusBackY);
          }
          return;
        }
        if (mode == kParty) {
          // The plates as entered; slot 1 one down; the faces' switch; the
          // levels' switch; back.
          if (modeFrames == 12) {
            partyFirst = play.Shown();
            play.Click(kSlot1DownX, kSlot1DownY);
          }
          if (modeFrames == 30) {
            partyMoved = play.Shown();
            slot1 = g.GetVar(kPartySlot1);
            slot2 = g.GetVar(kPartySlot2);
            play.Click(kFacesX, kFacesY);
          }
          if (modeFrames == 48) {
            partySwitched = play.Shown();
            faceOff = g.GetVar(kFaceOff);
            play.Click(kLevelsX, kLevelsY);
          }
          if (modeFrames == 66) {
            partyLevelOff = play.Shown();
            levelOff = g.GetVar(kLevelOff);
            play.Click(kStatusBackX, kStatusBackY);
          }
          return;
        }
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (page.empty()) return;
        if (waited == 0) play.Point(400, 300);
        if (page.find("様子は") != std::string::npos) {
          // The plates over the story; then a quick save, whose notice, while
          // it shows, stands clear of them.
          if (waited == 3) platesPage = play.Shown();
          if (waited == 4) play.Key('Q');
          if (waited > 4 && WatchNotice(g, &noticeOverPlates) && ++noticeFrames == 10) noticePage = play.Shown();
          if (waited == 60) play.Click(400, 300);
          return;
        }
        if (waited != 3) return;
        if (page.find("カード") != std::string::npos) {
          appear = g.GetVar(kCardAppear);
          enable = g.GetVar(kCardEnable);
          onOk = g.GetVar(kCardOnOk);
          cardPage = play.Shown();
          const SLayerRect d = play.Layer(kCardLayer).currentDest;
          card = {d.x, d.y, d.x + d.w, d.y + d.h};
          statusAreas = StatusSetAreas(g);
          plateAreas = PartyPlates(g);
        }
        if (page.find("顔ぶれ") != std::string::npos) overlayPage = play.Shown();
        play.Click(400, 300);
      },
      4000);

  // The story went through both screens, each back to the message screen.
  auto at = [&](int32_t m) { return std::find(modes.begin(), modes.end(), m); };
  ASSERT_NE(at(kStatus), modes.end());
  ASSERT_NE(at(kParty), modes.end());
  EXPECT_LT(at(kStatus), at(kParty));
  EXPECT_EQ(*(at(kStatus) + 1), kMessage);
  EXPECT_EQ(*(at(kParty) + 1), kMessage);
  EXPECT_TRUE(endedAtTitle);

  // The stats the story keeps (the friendly answer raised wisdom).
  EXPECT_EQ(courage, 40);
  EXPECT_EQ(wisdom, 50);
  // The status screen: set 1's first bar 40 of 100 of 200 pixels, in layout 1.
  ASSERT_GT(statusFirst.width, 0);
  EXPECT_EQ(CountColour(statusFirst, kBarLayout1, kCourageColour), 80 * 16);
  EXPECT_GT(CountColour(statusFirst, kStatusWords, kWordsColour), 200) << "what the switches govern";
  // The check button switched set 2 on (it started off, -2); the radio button chose layout 2.
  EXPECT_EQ(set2, 2);
  EXPECT_EQ(layout, 1);
  EXPECT_EQ(CountColour(statusSecond, kBarLayout2, kCourageColour), 80 * 16);
  EXPECT_EQ(CountColour(statusSecond, SRect{46, 110, 110, 126}, kCourageColour), 0) << "left of the pie";
  // Over the message screen: set 1 at its layout-2 place and the pie of set 2.
  ASSERT_GT(overlayPage.width, 0);
  EXPECT_EQ(CountColour(overlayPage, kBarLayout2, kCourageColour), 80 * 16);
  EXPECT_GT(CountColour(overlayPage, kPie, kCourageColour), 1500) << "the pie's courage sector";
  EXPECT_EQ(CountColour(overlayPage, kPlateTops, kPlateRim), 0) << "no plates before the party screen";
  // The party screen: her face on the first plate, then on the second once slot 1 moved down.
  ASSERT_GT(partyFirst.width, 0);
  EXPECT_GT(CountColour(partyFirst, kFace1, kFirstFace), 1500);
  EXPECT_GT(CountColour(partyFirst, kPartyWords, kWordsColour), 200) << "what the switches govern";
  EXPECT_EQ(slot1, 2);
  EXPECT_EQ(slot2, 1);
  EXPECT_GT(CountColour(partyMoved, kFace2, kFirstFace), 1500);
  EXPECT_EQ(faceOff, 1);
  // The faces' switch governs the plates over the story: the party screen
  // still shows her face, the message screen after it her plate and name
  // without it.
  EXPECT_GT(CountColour(partySwitched, kFace2, kFirstFace), 1500);
  ASSERT_GT(platesPage.width, 0);
  EXPECT_GT(CountColour(platesPage, kPlate2Top, kPlateRim), 400) << "her plate over the story";
  EXPECT_GT(CountColour(platesPage, kName2, 0xFFFFFF), 3 * 250) << "her name on it";
  EXPECT_EQ(CountColour(platesPage, kFace2, kFirstFace), 0) << "no face";
  // The levels' switch: the party screen still shows her label and level, the
  // plates over the story neither.
  EXPECT_EQ(levelOff, 1);
  ASSERT_GT(partyLevelOff.width, 0);
  EXPECT_GT(CountPixels(partyLevelOff, kLabel2, Light), 20) << "the label on the party screen";
  EXPECT_GT(CountPixels(partyLevelOff, kDigits2, Light), 20) << "the level on the party screen";
  EXPECT_EQ(CountPixels(platesPage, kLabel2, Light), 0) << "a label with no level";
  EXPECT_EQ(CountPixels(platesPage, kDigits2, Light), 0);
  // The quick save over the plates: its notice showed, clear of every plate.
  EXPECT_GT(noticeFrames, 30);
  ASSERT_GT(noticePage.width, 0);
  EXPECT_EQ(CountPixels(noticePage, kName1, Light), CountPixels(platesPage, kName1, Light)) << "the first name as before";
  for (const std::string& fault : noticeOverPlates) ADD_FAILURE() << fault;
  // The cards: card 1 appeared, is allowed and placed.
  EXPECT_EQ(appear, 1);
  EXPECT_EQ(enable, 1);
  EXPECT_EQ(onOk, 1);
  ASSERT_GT(cardPage.width, 0);
  const SRect face{card.left + 10, card.top + 40, card.right - 10, card.bottom - 10};
  EXPECT_GT(CountColour(cardPage, face, kCardCream), 8000) << "the card on the table";
  // The card stands clear of every place a status set can take (the line of
  // levels in layout 1 included) and of the plates.
  EXPECT_EQ(statusAreas.size(), 4u * 8u) << "four sets, four places in each of two layouts";
  for (const SRect& a : statusAreas) {
    EXPECT_FALSE(Meet(card, a)) << "a status set at (" << a.left << ", " << a.top << ")-(" << a.right << ", "
                                << a.bottom << ") meets the card";
  }
  EXPECT_EQ(plateAreas.size(), 4u);
  for (const SRect& a : plateAreas) EXPECT_FALSE(Meet(card, a)) << "a plate at (" << a.left << ", " << a.top << ")";
}

}  // namespace
}  // namespace tsumugi
