// The mini-game set and the card sheet: creation by type with the parameter
// rules, the picture sets with the card sheet's layout switch, the cell maps of
// both sheets and the deck shuffle's draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "modes/minigames/CCardSheet.h"
#include "modes/minigames/CMiniGameCross.h"
#include "modes/minigames/CMiniGameMonte.h"
#include "modes/minigames/CMiniGamePyramid.h"
#include "unit/modes/minigames/MiniGameRig.h"

namespace tsumugi {
namespace {

using testing::CMiniGameRig;

using testing::ReferenceShuffle;
using testing::SReferenceRandom;

TEST(MiniGameSet, CreatesTypesZeroToNineUpToThirtyTwoGames) {
  CMiniGameRig rig;
  EXPECT_EQ(rig.set->Create(10, 0, nullptr), 0);
  EXPECT_EQ(rig.set->Create(-1, 0, nullptr), 0);
  EXPECT_EQ(rig.set->GameCount(), 0);
  // Types 0 to 9 come round again through i % 10 until the set is full, so the game at index i has
  // type i % 10 and index 3 must be the cross game checked below.
  for (int32_t i = 0; i < CAllMiniGame::kCapacity; ++i) EXPECT_EQ(rig.set->Create(i % 10, 0, nullptr), 1) << i;
  // Type 3 was accepted in the loop, so only the full set can be the reason for this refusal.
  EXPECT_EQ(rig.set->Create(3, 0, nullptr), 0);
  EXPECT_EQ(rig.set->GameCount(), CAllMiniGame::kCapacity);
  EXPECT_NE(dynamic_cast<CMiniGameCross*>(rig.set->Game(3)), nullptr);
  EXPECT_EQ(rig.set->Game(CAllMiniGame::kCapacity), nullptr);
  rig.set->Release();
  EXPECT_EQ(rig.set->GameCount(), 0);
}

TEST(MiniGameSet, TheFirstPairOfAKeyCountsAndTheCallersArrayMayGo) {
  CMiniGameRig rig;
  std::vector<SMiniGameParam> params = {{CMiniGameBase::kParamNextX, 70}, {CMiniGameBase::kParamStartX, 9},
                                         {CMiniGameBase::kParamNextX, 5}};
  auto* monte = rig.Make<CMiniGameMonte>(5, params);
  // The pairs are overwritten once the game exists. A game that still read the caller's array
  // would see key 0 and the value -999 instead of 70 and 9.
  params.assign(params.size(), {0, -999});
  ASSERT_NE(monte, nullptr);
  EXPECT_EQ(monte->nextX, 70);
  EXPECT_EQ(monte->startX, 9);
  // No pair names nextY or startY, so both keep their defaults.
  EXPECT_EQ(monte->nextY, 150);
  EXPECT_EQ(monte->startY, 2);
  EXPECT_EQ(monte->stockX, 9 + 7 * 70);
}

TEST(MiniGameSet, ParametersAreHeldToAMillionPixels) {
  CMiniGameRig rig;
  // The lowest int32_t is written as a subtraction because 2147483648 does not fit in an int.
  const std::vector<SMiniGameParam> huge = {{0, 2147483647}, {1, 2147483647}, {2, -2147483647 - 1}, {3, 2147483647}};
  auto* monte = rig.Make<CMiniGameMonte>(5, huge);
  EXPECT_EQ(monte->nextX, 1000000);
  EXPECT_EQ(monte->startX, -1000000);
  // Derived places use the limited values: -1000000 + 7 * 1000000 = 6000000. With the raw step of
  // 2147483647 the product would overflow int32_t.
  EXPECT_EQ(monte->stockX, 6000000);
  auto* pyramid = rig.Make<CMiniGamePyramid>(6, huge);
  // The frames have no expectations of their own; both games only have to deal and take clicks
  // with their pieces far off the screen.
  for (CMiniGameBase* game : {static_cast<CMiniGameBase*>(monte), static_cast<CMiniGameBase*>(pyramid)}) {
    rig.Enter(game, 3);
    for (int32_t i = 0; i < 5; ++i) rig.ClickFrame(game, 400, 300);
  }
  EXPECT_EQ(pyramid->places[CMiniGamePyramid::kFirstCard + 27].x, -1000000 + 12 * 1000000);
}

TEST(MiniGameSet, TheCardSheetIsNarrowBelowThirteenCardWidths) {
  CMiniGameRig rig(40, 60);
  EXPECT_EQ(rig.set->narrow[0], 0);
  // Thirteen cards of width 40 need 520 pixels, and this picture has 519, one too few for the wide
  // layout.
  auto narrowSheet = testing::GamePicture(13 * 40 - 1, 300, 0);
  rig.set->SetPictureSet(0, narrowSheet.get(), 40, 60);
  EXPECT_EQ(rig.set->narrow[0], 1);
  // Without a sheet the flag is never set and the size keys are not taken.
  CAllMiniGame bare(nullptr, 800, 600);
  bare.SetPictureSet(0, nullptr, 7, 7);
  EXPECT_EQ(bare.narrow[0], 0);
  EXPECT_EQ(bare.pieceSizes[0].w, 96);
  EXPECT_EQ(bare.pieceSizes[0].h, 144);
  EXPECT_EQ(bare.pieceSizes[1].w, 16);
}

TEST(CardSheet, CellsOfBothLayouts) {
  struct SCase {
    int32_t n, narrow, column, row;
  };
  // The wide layout has 13 columns: 38 = 2 * 13 + 12 is column 12 of row 2, and 52 onwards fill
  // row 4. The narrow one keeps the first ten ranks of a suit in the suit's row and puts the last
  // three in rows 4 and 5: 25 is suit 1, rank 12, so column 3 + 2 of row 4. Row 5 starts with 49,
  // so 54 is its column 5.
  const SCase cases[] = {
      {0, 0, 0, 0},  {0, 1, 0, 0},  {25, 0, 12, 1}, {25, 1, 5, 4},  {38, 0, 12, 2}, {38, 1, 8, 4},
      {49, 0, 10, 3}, {50, 1, 1, 5}, {51, 1, 2, 5},  {52, 0, 0, 4},  {54, 0, 2, 4},  {54, 1, 5, 5},
      {58, 0, 6, 4},  {58, 1, 9, 5}, {9, 1, 9, 0},   {10, 1, 0, 4},
  };
  for (const SCase& c : cases) {
    // No cell has the index -1, so an output that CellOf leaves unwritten fails the test.
    int32_t column = -1, row = -1;
    CCardSheet::CellOf(c.n, c.narrow, &column, &row);
    EXPECT_EQ(column, c.column) << c.n << " narrow " << c.narrow;
    EXPECT_EQ(row, c.row) << c.n << " narrow " << c.narrow;
  }
}

TEST(CardSheet, ShuffleDrawsOncePerCardInIndexOrder) {
  for (int32_t n : {52, 54}) {
    SystemRandom().Seed(12345);
    // The deck starts as zeros, so Shuffle has to write the cards itself and not just swap what it
    // finds.
    std::vector<int32_t> deck(static_cast<size_t>(n));
    CCardSheet::Shuffle(deck.data(), n);
    EXPECT_EQ(deck, ReferenceShuffle(12345, n)) << n;
    // Exactly one draw per card.
    SReferenceRandom after{12345};
    // Equal decks would not reveal a surplus draw at the end, so the reference generator is
    // stepped n times and the two states compared.
    for (int32_t i = 0; i < n; ++i) after.Next();
    EXPECT_EQ(SystemRandom().State(), after.x);
  }
  // The first cards of a known seed.
  SystemRandom().Seed(1);
  int32_t deck[52];
  CCardSheet::Shuffle(deck, 52);
  const std::vector<int32_t> golden = ReferenceShuffle(1, 52);
  EXPECT_EQ(std::vector<int32_t>(deck, deck + 6), std::vector<int32_t>(golden.begin(), golden.begin() + 6));
}

TEST(CardSheet, DrawsTheCellOrNothingWithoutASheet) {
  CMiniGameRig rig(40, 60);
  CCardSheet sheet;
  sheet.Take(rig.set.get());
  // Card 38 is column 12, row 2 of the wide sheet. The pixel read lies 20 and 30 inside the 40 by
  // 60 card, at its middle.
  sheet.Draw(100, 100, 38, 100);
  EXPECT_EQ(rig.screen.At(120, 130), testing::SheetColour(12, 2));
  sheet.DrawMark(200, 100, CCardSheet::kMarkExhausted);
  EXPECT_EQ(rig.screen.At(201, 101), testing::SheetColour(6, 4));
  // This sheet never took a set, so it has no picture and the pixel stays 0.
  CCardSheet none;
  none.Draw(300, 300, 0, 100);
  EXPECT_EQ(rig.screen.At(301, 301), 0u);
}

}  // namespace
}  // namespace tsumugi
