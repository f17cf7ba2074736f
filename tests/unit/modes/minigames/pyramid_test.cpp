// Pyramid solitaire on seeded deals: the deal, the covering rule, kings,
// pairs of thirteen and refusals, the stock with its one recycle, a scripted
// clear and the game-over test.
#include <gtest/gtest.h>

#include <algorithm>

#include "modes/minigames/CMiniGamePyramid.h"
#include "unit/modes/minigames/MiniGameRig.h"

namespace tsumugi {
namespace {

using testing::CMiniGameRig;

class Pyramid : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = rig_.Make<CMiniGamePyramid>(6);
    ASSERT_NE(game_, nullptr);
    rig_.Enter(game_, kSeed);
    rig_.Frame(game_);
    rig_.ClickFrame(game_, 799, 599);
    ASSERT_EQ(game_->state, CMiniGamePyramid::kIdle);
  }
  // Hover and click the place, then run its move out; the sounds.
  std::vector<int32_t> Click(int32_t place) {
    const auto& p = game_->places[place];
    return rig_.ClickAndRun(game_, p.x + 5, p.y + 5, [&] {
      return game_->state == CMiniGamePyramid::kIdle || game_->cleared || game_->gameOver;
    });
  }
  static int32_t Card(int32_t i) { return CMiniGamePyramid::kFirstCard + i; }
  // Only the listed pyramid cards remain.
  void Leave(std::vector<std::pair<int32_t, int32_t>> cards) {
    std::fill(game_->pyramid, game_->pyramid + 28, -1);
    for (auto [i, card] : cards) game_->pyramid[i] = card;
  }

  static constexpr uint32_t kSeed = 77;
  CMiniGameRig rig_;
  CMiniGamePyramid* game_ = nullptr;
};

TEST_F(Pyramid, TheDealFillsThePyramidFromTheTop) {
  const std::vector<int32_t> deck = testing::ReferenceShuffle(kSeed, 52);
  for (int32_t i = 0; i < 28; ++i) EXPECT_EQ(game_->pyramid[i], deck[51 - i]) << i;
  EXPECT_EQ(game_->stockCount, 24);
  EXPECT_EQ(game_->recyclesLeft, 1);
  EXPECT_EQ(game_->places[CMiniGamePyramid::kStock].x, 170);
  EXPECT_EQ(game_->places[Card(0)].x, 380);
  EXPECT_EQ(game_->places[Card(27)].y, 8 + 6 * 87);
}

TEST_F(Pyramid, ACardIsFreeOnlyWithBothCoveringCardsGone) {
  EXPECT_TRUE(game_->IsFree(21));
  EXPECT_FALSE(game_->IsFree(0));
  game_->pyramid[1] = -1;
  EXPECT_FALSE(game_->IsFree(0));
  // A covered card under the pointer is never hovered, and a click on it does nothing.
  EXPECT_TRUE(Click(Card(0)).empty());
  EXPECT_EQ(game_->selected, -1);
  game_->pyramid[2] = -1;
  EXPECT_TRUE(game_->IsFree(0));
  EXPECT_EQ(CMiniGamePyramid::RowOf(20), 5);
  EXPECT_EQ(CMiniGamePyramid::RowOf(21), 6);
}

TEST_F(Pyramid, AKingGoesAloneAQueenWithAnAceAndOtherPairsAreRefused) {
  game_->pyramid[21] = 12;      // king
  game_->pyramid[22] = 11;      // queen
  game_->pyramid[23] = 13;      // ace of suit 1
  game_->pyramid[24] = 13 + 4;  // five of suit 1
  EXPECT_EQ(Click(Card(21)), std::vector<int32_t>{CMiniGameBase::kSoundGood});
  EXPECT_EQ(game_->pyramid[21], -1);
  EXPECT_EQ(Click(Card(22)), std::vector<int32_t>{CMiniGameBase::kSoundClick});
  EXPECT_EQ(game_->selected, Card(22));
  EXPECT_EQ(Click(Card(24)), std::vector<int32_t>{CMiniGameBase::kSoundBad});
  EXPECT_EQ(game_->selected, Card(22));
  EXPECT_EQ(Click(Card(23)), std::vector<int32_t>{CMiniGameBase::kSoundGood});
  EXPECT_EQ(game_->pyramid[22], -1);
  EXPECT_EQ(game_->pyramid[23], -1);
  EXPECT_EQ(game_->selected, -1);
}

TEST_F(Pyramid, WithASelectionTheStockIsNotHoveredAndTheRightButtonCancels) {
  game_->pyramid[25] = 3;
  Click(Card(25));
  ASSERT_EQ(game_->selected, Card(25));
  const auto& stock = game_->places[CMiniGamePyramid::kStock];
  rig_.MoveTo(stock.x + 5, stock.y + 5);
  rig_.Frame(game_);
  EXPECT_EQ(game_->hover, -1);
  rig_.RightClick();
  rig_.Frame(game_);
  EXPECT_EQ(game_->selected, -1);
  rig_.Frame(game_);
  EXPECT_EQ(game_->hover, CMiniGamePyramid::kStock);
}

TEST_F(Pyramid, TheStockTurnsOverAndTheWasteComesBackOnceInItsOrder) {
  const int32_t firstDrawn = game_->stock[23];
  for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(Click(CMiniGamePyramid::kStock), std::vector<int32_t>{0}) << i;
  EXPECT_EQ(game_->wasteCount, 24);
  EXPECT_EQ(game_->waste[0], firstDrawn);
  // The empty stock can still act: the recycle.
  EXPECT_EQ(Click(CMiniGamePyramid::kStock), std::vector<int32_t>{0});
  EXPECT_EQ(game_->stockCount, 24);
  EXPECT_EQ(game_->wasteCount, 0);
  EXPECT_EQ(game_->stock[23], firstDrawn);
  EXPECT_EQ(game_->recyclesLeft, 0);
  // After the recycle an empty stock shows the exhausted mark and cannot be clicked.
  game_->stockCount = 0;
  game_->waste[0] = 12;
  game_->wasteCount = 1;
  EXPECT_TRUE(Click(CMiniGamePyramid::kStock).empty());
  SetAllPrintFlag();
  rig_.Frame(game_);
  const auto& stock = game_->places[CMiniGamePyramid::kStock];
  EXPECT_EQ(rig_.screen.At(stock.x + 1, stock.y + 1), testing::SheetColour(6, 4));
}

TEST_F(Pyramid, TheLastCardsGoingClearTheGame) {
  Leave({{27, 12}});
  EXPECT_EQ(Click(Card(27)), (std::vector<int32_t>{CMiniGameBase::kSoundGood, CMiniGameBase::kSoundClear}));
  EXPECT_TRUE(game_->cleared);
}

TEST_F(Pyramid, OverWhenTheStockIsSpentAndNoPairOrKingIsLeft) {
  game_->stockCount = 0;
  game_->recyclesLeft = 0;
  game_->wasteCount = 0;
  // A free king keeps the game going although no pair sums to 13.
  Leave({{21, 0}, {22, 0 + 13}, {23, 4}, {27, 12}});
  game_->pyramid[26] = 1;
  game_->pyramid[25] = 10;  // a two and a jack: 2 + 11 = 13
  EXPECT_EQ(Click(Card(26)), std::vector<int32_t>{0});
  EXPECT_EQ(Click(Card(25)), std::vector<int32_t>{1});
  EXPECT_FALSE(game_->gameOver);
  // The king goes: aces and a five are left, nothing sums to 13.
  EXPECT_EQ(Click(Card(27)), (std::vector<int32_t>{CMiniGameBase::kSoundGood, CMiniGameBase::kSoundGameOver}));
  EXPECT_TRUE(game_->gameOver);
}

TEST_F(Pyramid, TheWasteTopPairsWithAPyramidCard) {
  game_->waste[0] = 7;  // an eight
  game_->wasteCount = 1;
  game_->pyramid[21] = 4;  // a five
  Click(CMiniGamePyramid::kWaste);
  EXPECT_EQ(Click(Card(21)), std::vector<int32_t>{1});
  EXPECT_EQ(game_->wasteCount, 0);
  EXPECT_EQ(game_->pyramid[21], -1);
}

}  // namespace
}  // namespace tsumugi
