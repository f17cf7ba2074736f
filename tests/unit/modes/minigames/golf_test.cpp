// Golf solitaire on seeded deals: the deal's draws, the rule table, moves that
// are refused and taken, the stock, a scripted clear and a game over.
#include <gtest/gtest.h>

#include <algorithm>

#include "modes/minigames/CMiniGameGolf.h"
#include "unit/modes/minigames/MiniGameRig.h"

namespace tsumugi {
namespace {

using testing::CMiniGameRig;

class Golf : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = rig_.Make<CMiniGameGolf>(7);
    ASSERT_NE(game_, nullptr);
    rig_.Enter(game_, kSeed);
  }
  // Ends the deal animation: a frame, then a click that skips the rest.
  void SkipDeal() {
    rig_.Frame(game_);
    rig_.ClickFrame(game_, 1, 1);
    ASSERT_EQ(game_->state, CMiniGameGolf::kIdle);
  }
  // Clicks the place and runs the move to its end; the sounds.
  std::vector<int32_t> Play(int32_t place) {
    const auto& p = game_->places[place];
    return rig_.ClickAndRun(game_, p.x + 5, p.y + 5, [&] {
      return game_->state == CMiniGameGolf::kIdle || game_->cleared || game_->gameOver;
    });
  }
  // Column c holds only the given cards (bottom first).
  void SetColumn(int32_t c, std::vector<int32_t> column) {
    for (int32_t r = 0; r < CMiniGameGolf::kRows; ++r) {
      game_->tableau[c * 5 + r] = r < static_cast<int32_t>(column.size()) ? column[r] : -1;
    }
    game_->heights[c] = static_cast<int32_t>(column.size());
  }
  int32_t TopPlace(int32_t c) const { return CMiniGameGolf::kFirstTableau + 5 * c + game_->heights[c] - 1; }

  static constexpr uint32_t kSeed = 2024;
  CMiniGameRig rig_;
  CMiniGameGolf* game_ = nullptr;
};

TEST_F(Golf, TheDealTakesTheTopCardAndThenColumnByColumn) {
  const std::vector<int32_t> deck = testing::ReferenceShuffle(kSeed, 54);
  EXPECT_EQ(game_->foundation, deck[53]);
  for (int32_t i = 0; i < 35; ++i) EXPECT_EQ(game_->tableau[i], deck[52 - i]) << i;
  EXPECT_EQ(game_->stockCount, 18);
  EXPECT_EQ(game_->state, CMiniGameGolf::kDeal);
  // The layout of the 800 x 600 screen with 40 x 60 cards.
  EXPECT_EQ(game_->places[CMiniGameGolf::kFirstTableau].x, 37);
  EXPECT_EQ(game_->places[CMiniGameGolf::kFirstTableau + 5 + 4].x, 37 + 114);
  EXPECT_EQ(game_->places[CMiniGameGolf::kFirstTableau + 4].y, 8 + 4 * 87);
  EXPECT_EQ(game_->places[CMiniGameGolf::kStock].x, 493);
  EXPECT_EQ(game_->places[CMiniGameGolf::kFoundation].y, 424);
}

TEST_F(Golf, TheDealRunsFiftyFramesOrEndsAtAClick) {
  rig_.RunUntil(game_, [&] { return game_->state == CMiniGameGolf::kIdle; });
  EXPECT_EQ(game_->dealCounter, 50);
  rig_.Enter(game_, kSeed);
  rig_.ClickFrame(game_, 1, 1);  // the first frame's click counts nothing yet
  EXPECT_EQ(game_->state, CMiniGameGolf::kDeal);
  rig_.ClickFrame(game_, 1, 1);
  EXPECT_EQ(game_->state, CMiniGameGolf::kIdle);
}

TEST_F(Golf, RanksOneApartWithKingAndAceAdjacentAndJokersWild) {
  struct SCase {
    int32_t foundation, top;
    bool playable;
  };
  const SCase cases[] = {{5, 6, true},   {5, 4, true},   {5, 7, false}, {12, 0, true},  {0, 12, true},
                         {13, 25, true}, {26, 40, true}, {52, 7, true}, {3, 53, true}, {3, 3 + 13, false}};
  for (const SCase& c : cases) {
    game_->foundation = c.foundation;
    SetColumn(0, {c.top});
    EXPECT_EQ(game_->IsPlayable(0), c.playable) << c.foundation << " " << c.top;
  }
}

TEST_F(Golf, APlayableTopCardGoesAndOthersAreRefusedWithoutHover) {
  SkipDeal();
  game_->foundation = 5;  // a six of suit 0
  for (int32_t c = 0; c < 7; ++c) SetColumn(c, {20, 30, 9 + 13});  // tens of suit 1 on top: not playable
  SetColumn(2, {20, 30, 6});
  // A card that is not playable: no hover, and a click does nothing.
  const auto& blocked = game_->places[TopPlace(0)];
  rig_.MoveTo(blocked.x + 3, blocked.y + 3);
  rig_.Frame(game_);
  EXPECT_EQ(game_->hover, -1);
  EXPECT_TRUE(Play(TopPlace(0)).empty());
  EXPECT_EQ(game_->heights[0], 3);
  EXPECT_TRUE(Play(TopPlace(2)).empty());
  EXPECT_EQ(game_->foundation, 6);
  EXPECT_EQ(game_->heights[2], 2);
  EXPECT_EQ(game_->tableau[2 * 5 + 2], -1);
}

TEST_F(Golf, TheStockTurnsItsTopCardWithTheClickSound) {
  SkipDeal();
  const int32_t top = game_->deck[17];
  const std::vector<int32_t> sounds = Play(CMiniGameGolf::kStock);
  EXPECT_EQ(sounds, std::vector<int32_t>{CMiniGameBase::kSoundClick});
  EXPECT_EQ(game_->foundation, top);
  EXPECT_EQ(game_->stockCount, 17);
  EXPECT_FALSE(game_->gameOver);
}

TEST_F(Golf, TheLastTableauCardClearsEvenWithCardsInTheStock) {
  SkipDeal();
  for (int32_t c = 0; c < 7; ++c) SetColumn(c, {});
  SetColumn(4, {52});
  EXPECT_EQ(Play(TopPlace(4)), std::vector<int32_t>{CMiniGameBase::kSoundClear});
  EXPECT_TRUE(game_->cleared);
  // A cleared game takes no more input and shows only the first picture.
  EXPECT_EQ(game_->Calcu(), -1);
  rig_.Frame(game_);
  EXPECT_EQ(rig_.screen.At(game_->places[0].x + 5, game_->places[0].y + 5), CMiniGameRig::kFirstColour);
}

TEST_F(Golf, AnEmptyStockWithNothingPlayableEndsTheGameAtOnce) {
  SkipDeal();
  game_->stockCount = 1;
  game_->deck[0] = 0;  // an ace turned over
  for (int32_t c = 0; c < 7; ++c) SetColumn(c, {5});  // sixes everywhere
  EXPECT_EQ(Play(CMiniGameGolf::kStock), (std::vector<int32_t>{CMiniGameBase::kSoundClick, CMiniGameBase::kSoundGameOver}));
  EXPECT_TRUE(game_->gameOver);
  // The lost table at 60 %: the first picture shows through the cards.
  rig_.Frame(game_);
  const auto& p = game_->places[CMiniGameGolf::kFirstTableau];
  EXPECT_NE(rig_.screen.At(p.x + 5, p.y + 5), testing::SheetColour(5, 0));
  EXPECT_NE(rig_.screen.At(p.x + 5, p.y + 5), CMiniGameRig::kFirstColour);
}

TEST_F(Golf, WithCardsInTheStockTheGameGoesOnWithoutAPlayableCard) {
  SkipDeal();
  game_->foundation = 0;
  for (int32_t c = 0; c < 7; ++c) SetColumn(c, {5, 5});
  SetColumn(0, {5, 1});
  Play(TopPlace(0));
  EXPECT_FALSE(game_->gameOver);
  EXPECT_EQ(game_->state, CMiniGameGolf::kIdle);
}

}  // namespace
}  // namespace tsumugi
