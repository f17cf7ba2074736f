// Monte Carlo solitaire on seeded deals: the deal, touching pairs, the close-up
// and the refill from the stock, a clear and a game over.
#include <gtest/gtest.h>

#include <algorithm>

#include "modes/minigames/CMiniGameMonte.h"
#include "unit/modes/minigames/MiniGameRig.h"

namespace tsumugi {
namespace {

using testing::CMiniGameRig;

class Monte : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = rig_.Make<CMiniGameMonte>(5);
    ASSERT_NE(game_, nullptr);
    rig_.Enter(game_, kSeed);
    rig_.Frame(game_);
    rig_.ClickFrame(game_, 799, 599);
    ASSERT_EQ(game_->state, CMiniGameMonte::kIdle);
  }
  std::vector<int32_t> ClickAt(int32_t x, int32_t y) {
    return rig_.ClickAndRun(game_, x, y, [&] {
      return game_->state == CMiniGameMonte::kIdle || game_->cleared || game_->gameOver;
    });
  }
  std::vector<int32_t> ClickCell(int32_t cell) { return ClickAt(4 + cell % 6 * 100 + 5, 2 + cell / 6 * 150 + 5); }
  std::vector<int32_t> ClickStock() { return ClickAt(game_->stockX + 5, game_->stockY + 5); }
  void SetBoard(std::vector<std::pair<int32_t, int32_t>> cards) {
    std::fill(game_->board, game_->board + 24, -1);
    for (auto [cell, card] : cards) game_->board[cell] = card;
  }

  static constexpr uint32_t kSeed = 31337;
  CMiniGameRig rig_;
  CMiniGameMonte* game_ = nullptr;
};

TEST_F(Monte, TheDealFillsTheBoardFromTheTop) {
  const std::vector<int32_t> deck = testing::ReferenceShuffle(kSeed, 52);
  for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(game_->board[i], deck[51 - i]) << i;
  EXPECT_EQ(game_->stockCount, 28);
}

TEST_F(Monte, CellsTouchAcrossDownAndDiagonallyButNotOverTheRowEnd) {
  EXPECT_TRUE(CMiniGameMonte::Touch(0, 1));
  EXPECT_TRUE(CMiniGameMonte::Touch(0, 7));
  EXPECT_TRUE(CMiniGameMonte::Touch(7, 0));
  EXPECT_TRUE(CMiniGameMonte::Touch(14, 21));
  EXPECT_FALSE(CMiniGameMonte::Touch(5, 6));
  EXPECT_FALSE(CMiniGameMonte::Touch(0, 2));
  EXPECT_FALSE(CMiniGameMonte::Touch(3, 3));
}

TEST_F(Monte, TouchingCardsOfOneRankGoAndOthersAreRefused) {
  SetBoard({{5, 1}, {6, 14}, {0, 2}, {7, 15}, {1, 40}});
  ClickCell(5);
  EXPECT_EQ(ClickCell(6), std::vector<int32_t>{CMiniGameBase::kSoundBad});
  EXPECT_EQ(game_->selected, 5);
  EXPECT_EQ(ClickCell(5), std::vector<int32_t>{CMiniGameBase::kSoundClick});
  EXPECT_EQ(game_->selected, -1);
  ClickCell(0);
  EXPECT_EQ(ClickCell(7), std::vector<int32_t>{CMiniGameBase::kSoundGood});
  EXPECT_EQ(game_->board[0], -1);
  EXPECT_EQ(game_->board[7], -1);
}

TEST_F(Monte, TheStockClosesTheGapsFirstAndThenRefillsByItself) {
  SetBoard({{0, 3}, {2, 16}, {10, 29}, {23, 7}});
  const int32_t stock = game_->stockCount;
  ClickStock();
  // The cards keep their order at the front, and the empty end is dealt anew.
  EXPECT_EQ(game_->board[0], 3);
  EXPECT_EQ(game_->board[1], 16);
  EXPECT_EQ(game_->board[2], 29);
  EXPECT_EQ(game_->board[3], 7);
  EXPECT_EQ(game_->keptCount, 4);
  EXPECT_EQ(game_->refilledCount, 20);
  EXPECT_EQ(game_->stockCount, stock - 20);
  EXPECT_EQ(game_->board[4], game_->deck[stock - 1]);
}

TEST_F(Monte, TheLastPairClearsOnlyWithTheStockEmpty) {
  SetBoard({{0, 9}, {1, 22}});
  ClickCell(0);
  ClickCell(1);
  EXPECT_FALSE(game_->cleared);
  EXPECT_FALSE(game_->gameOver);
  // An empty board with cards in the stock: the stock deals it again.
  SetBoard({{0, 9}, {1, 22}});
  game_->stockCount = 0;
  ClickCell(0);
  EXPECT_EQ(ClickCell(1), (std::vector<int32_t>{CMiniGameBase::kSoundGood, CMiniGameBase::kSoundClear}));
  EXPECT_TRUE(game_->cleared);
}

TEST_F(Monte, NoPairNoGapAndAnEmptyStockEndTheGame) {
  game_->stockCount = 0;
  SetBoard({{0, 0}, {1, 1}, {2, 2}, {3, 4 + 13}, {4, 4}});
  ClickCell(3);
  // Cells 3 and 4 go; the rest has no pair, no card after an empty cell and
  // nothing to refill with, although the end of the board is empty.
  EXPECT_EQ(ClickCell(4), (std::vector<int32_t>{CMiniGameBase::kSoundGood, CMiniGameBase::kSoundGameOver}));
  EXPECT_TRUE(game_->gameOver);
}

}  // namespace
}  // namespace tsumugi
