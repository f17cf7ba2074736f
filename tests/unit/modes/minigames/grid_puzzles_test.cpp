// The swap, ring-shift and cross-flip puzzles: their shuffles' draws, the
// moves, the clicks that move nothing, and their clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "modes/minigames/CMiniGameChange.h"
#include "modes/minigames/CMiniGameCross.h"
#include "modes/minigames/CMiniGameSlide16.h"
#include "unit/modes/minigames/MiniGameRig.h"

namespace tsumugi {
namespace {

using testing::CMiniGameRig;
using testing::SReferenceRandom;

// Each shuffle test gives this number both to the game's generator, through Enter, and to an
// SReferenceRandom. The two sequences stay in step only while Init makes exactly the draws the
// test repeats, in the same order, so one extra or missing draw fails the comparison.
constexpr uint32_t kSeed = 4242;

TEST(SwapPuzzle, ShufflesWithAColumnThenARowDrawPerPiece) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameChange>(1);
  rig.Enter(game, kSeed);
  SReferenceRandom r{kSeed};
  int32_t expected[16];
  std::iota(expected, expected + 16, 0);
  for (int32_t k = 0; k < 16; ++k) {
    // Column and row are drawn in separate statements because the order matters: inside one
    // expression C++ would not fix which call to Next() runs first.
    const int32_t column = r.Next() % 4;
    const int32_t row = r.Next() % 4;
    std::swap(expected[k], expected[column + 4 * row]);
  }
  EXPECT_TRUE(std::equal(expected, expected + 16, game->pieces));
  EXPECT_EQ(game->held, -1);
}

TEST(SwapPuzzle, PicksUpPutsDownExchangesAndClearsWithAnEmptyHand) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameChange>(1);
  rig.Enter(game, kSeed);
  std::iota(game->pieces, game->pieces + 16, 0);
  // Piece 1 now lies in cell 0 and piece 0 in cell 1, so three clicks are enough to solve the
  // puzzle.
  std::swap(game->pieces[0], game->pieces[1]);
  // Cell (0, 0) is 200 x 150 on the 800 x 600 screen.
  EXPECT_EQ(rig.ClickFrame(game, 10, 10), CMiniGameBase::kSoundClick);
  EXPECT_EQ(game->held, 1);
  EXPECT_EQ(game->pieces[0], -1);
  // Another full cell: its piece comes into the hand, the held piece goes there.
  EXPECT_EQ(rig.ClickFrame(game, 210, 10), CMiniGameBase::kSoundGood);
  EXPECT_EQ(game->held, 0);
  EXPECT_EQ(game->pieces[1], 1);
  // Fifteen pieces are home, but piece 0 is still in the hand and cell 0 holds -1, so this is not
  // yet a clear.
  EXPECT_FALSE(game->cleared);
  // The empty cell takes the last piece; every piece is home.
  EXPECT_EQ(rig.ClickFrame(game, 10, 10), CMiniGameBase::kSoundClear);
  EXPECT_TRUE(game->cleared);
  rig.Frame(game);
  EXPECT_EQ(rig.screen.At(5, 5), CMiniGameRig::kFirstColour);
}

TEST(SwapPuzzle, TheStripPastTheGridMovesNothingAndIsSilent) {
  CMiniGameRig rig;
  // Four columns of 803 / 4 = 200 pixels end at x = 799, which leaves a strip at 800 to 802. The
  // click at 801 would give column 4, outside the grid. This set shares the rig's input, so
  // rig.Click still reaches its game.
  CAllMiniGame wide(&rig.input, 803, 600);
  wide.firstPicture = rig.first.get();
  wide.Create(1, 0, nullptr);
  auto* game = dynamic_cast<CMiniGameChange*>(wide.Game(0));
  SystemRandom().Seed(kSeed);
  game->TakeContext();
  game->Init();
  rig.Click(801, 10);
  // The request is cleared by hand and Calcu called directly, because rig.Frame resets and returns
  // the request of the rig's own set, not of this one.
  wide.soundRequest = -1;
  game->Calcu();
  EXPECT_EQ(wide.soundRequest, -1);
  EXPECT_EQ(game->held, -1);
}

TEST(RingPuzzle, ShiftsLinesByTheTableAndShufflesWithThirteenDraws) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameSlide16>(4);
  std::iota(game->pieces, game->pieces + 16, 0);
  // Column 1 is cells 1, 5, 9 and 13; moving down, the piece from 13 wraps round to cell 1.
  game->Shift(0);  // column 1 down
  EXPECT_EQ(game->pieces[1], 13);
  EXPECT_EQ(game->pieces[5], 1);
  EXPECT_EQ(game->pieces[9], 5);
  EXPECT_EQ(game->pieces[13], 9);
  game->Shift(2);  // column 1 up undoes it
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(game->pieces[i], i);
  game->Shift(7);  // row 2 left
  EXPECT_EQ(game->pieces[11], 8);
  EXPECT_EQ(game->pieces[8], 9);

  rig.Enter(game, kSeed);
  SReferenceRandom r{kSeed};
  // The reference is never entered, so it makes no draws of its own. It replays them through
  // Shift, whose moves were checked above, starting from the ordered board.
  CMiniGameSlide16* reference = rig.Make<CMiniGameSlide16>(4);
  std::iota(reference->pieces, reference->pieces + 16, 0);
  for (int32_t k = 0; k < 13; ++k) reference->Shift(r.Next() % 8);
  EXPECT_TRUE(std::equal(game->pieces, game->pieces + 16, reference->pieces));
}

TEST(RingPuzzle, OnlyLineStartsMoveButEveryClickSounds) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameSlide16>(4);
  rig.Enter(game, kSeed);
  std::iota(game->pieces, game->pieces + 16, 0);
  // Column 1 is left one step down, so a single upward move solves the board.
  game->Shift(0);
  // A corner and a centre cell: nothing moves, the click sound still plays.
  EXPECT_EQ(rig.ClickFrame(game, 10, 10), CMiniGameBase::kSoundClick);
  EXPECT_EQ(rig.ClickFrame(game, 250, 200), CMiniGameBase::kSoundClick);
  EXPECT_EQ(game->pieces[5], 1);
  // Column 1's bottom cell starts the line moving up: the picture is whole.
  EXPECT_EQ(rig.ClickFrame(game, 250, 500), CMiniGameBase::kSoundClear);
  EXPECT_TRUE(game->cleared);
}

TEST(CrossPuzzle, ACrossFlipsThreeFourOrFiveCells) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameCross>(3);
  struct SCase {
    int32_t column, row, flipped;
  };
  // Corners have two neighbours, edges three and inner cells four. A cross that wrapped round the
  // border would flip five everywhere.
  for (const SCase& c : {SCase{0, 0, 3}, SCase{7, 7, 3}, SCase{3, 0, 4}, SCase{0, 5, 4}, SCase{4, 4, 5}}) {
    std::fill(game->cells, game->cells + 64, 0);
    game->Flip(c.column, c.row);
    EXPECT_EQ(std::count(game->cells, game->cells + 64, 1), c.flipped) << c.column << "," << c.row;
  }
  rig.Enter(game, kSeed);
  SReferenceRandom r{kSeed};
  int32_t expected[64] = {};
  for (int32_t k = 0; k < 12; ++k) {
    const int32_t column = r.Next() % 8;
    const int32_t row = r.Next() % 8;
    // The exclusive or lets overlapping crosses cancel: a cell hit twice is back at 0.
    for (auto [dc, dr] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      if (column + dc >= 0 && column + dc < 8 && row + dr >= 0 && row + dr < 8) expected[column + dc + 8 * (row + dr)] ^= 1;
    }
  }
  EXPECT_TRUE(std::equal(expected, expected + 64, game->cells));
}

TEST(CrossPuzzle, AllOfTheSecondPictureAlsoClearsAndShowsIt) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameCross>(3);
  rig.Enter(game, kSeed);
  std::fill(game->cells, game->cells + 64, 1);
  // Five cells go back to 0, so the same cross clicked once more makes all 64 cells 1.
  game->Flip(4, 4);
  // Cell (4, 4) is 100 x 75.
  EXPECT_EQ(rig.ClickFrame(game, 450, 320), CMiniGameBase::kSoundClear);
  EXPECT_TRUE(game->cleared);
  rig.Frame(game);
  EXPECT_EQ(rig.screen.At(10, 10), CMiniGameRig::kSecondColour);
  EXPECT_EQ(rig.screen.At(790, 590), CMiniGameRig::kSecondColour);
}

TEST(CrossPuzzle, AClickRedrawsOnlyTheCellsAroundIt) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameCross>(3);
  rig.Enter(game, kSeed);
  std::fill(game->cells, game->cells + 64, 0);
  rig.Frame(game);
  // The first frame has already drawn the whole board. With the screen wiped to 0, a pixel that is
  // still 0 after the click was not drawn by that frame.
  rig.screen.Fill(0);
  rig.ClickFrame(game, 450, 320);
  EXPECT_EQ(rig.screen.At(450, 320), CMiniGameRig::kSecondColour);  // flipped
  EXPECT_EQ(rig.screen.At(350 + 50, 300 + 95), CMiniGameRig::kSecondColour);  // (4, 5) flipped below
  // The cell is a diagonal neighbour of (4, 4), so the cross does not flip it, yet the redrawn
  // area takes it in.
  EXPECT_EQ(rig.screen.At(350, 245), CMiniGameRig::kFirstColour);  // (3, 3): near, redrawn unchanged
  EXPECT_EQ(rig.screen.At(50, 50), 0u);  // far away: not drawn
}

}  // namespace
}  // namespace tsumugi
