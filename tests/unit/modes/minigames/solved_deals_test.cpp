// Every game with a goal played to its clear from a seeded deal: the deal is
// solved by the solvers of the end-to-end tests and the answer clicked in, so
// the games and the solvers' reading of the rules agree.
#include <gtest/gtest.h>


#include "modes/minigames/CMiniGameChange.h"
#include "modes/minigames/CMiniGameCross.h"
#include "modes/minigames/CMiniGameGolf.h"
#include "modes/minigames/CMiniGameKushi.h"
#include "modes/minigames/CMiniGameMonte.h"
#include "modes/minigames/CMiniGameNikaku.h"
#include "modes/minigames/CMiniGamePyramid.h"
#include "modes/minigames/CMiniGameSlide16.h"
#include "support/MiniGameSolvers.h"
#include "unit/modes/minigames/MiniGameRig.h"

namespace tsumugi {
namespace {

using testing::CMiniGameRig;

// Frames until the predicate holds (at most limit).
template <class F>
void Settle(CMiniGameRig& rig, CMiniGameBase* game, F idle) {
  // An ended game need not become idle again, so a clear or a game over stops the wait too. The
  // sounds that RunUntil returns are dropped.
  rig.RunUntil(game, [&] { return idle() || game->cleared || game->gameOver; });
}

// The first of the seeds 1, 2, ... whose deal the solver solves (at most 40 tried).
template <class Game, class Solve>
auto FirstSolved(CMiniGameRig& rig, Game* game, Solve solve) {
  // The plan has the solver's own return type and starts empty. It stays empty if no seed is
  // solved, which the callers catch with ASSERT_TRUE.
  decltype(solve()) plan;
  for (uint32_t seed = 1; seed <= 40 && !plan; ++seed) {
    // Enter deals anew for each seed, and the loop ends before another deal once a plan is found.
    // The game is thus left on the very deal the plan belongs to, and callers must not enter it
    // again before playing.
    rig.Enter(game, seed);
    plan = solve();
  }
  return plan;
}

// Each game has its own block and rig, so no state of one rig is carried into the next game.
TEST(SolvedDeals, GolfPyramidAndMonteCarlo) {
  {
    CMiniGameRig rig;
    auto* game = rig.Make<CMiniGameGolf>(7);
    auto plan = FirstSolved(rig, game, [&] { return testing::SolveGolf(*game); });
    ASSERT_TRUE(plan);
    // The plan was made straight after Enter; the clicks have to wait until the deal has run out
    // and the game is idle.
    Settle(rig, game, [&] { return game->state == CMiniGameGolf::kIdle; });
    for (int32_t place : *plan) {
      const auto& p = game->places[place];
      rig.ClickFrame(game, p.x + 3, p.y + 3);
      // The next place is clicked only when the last move has ended, as the plan counts on each
      // click being taken.
      Settle(rig, game, [&] { return game->state == CMiniGameGolf::kIdle; });
    }
    EXPECT_TRUE(game->cleared);
  }
  {
    CMiniGameRig rig;
    auto* game = rig.Make<CMiniGamePyramid>(6);
    auto plan = FirstSolved(rig, game, [&] { return testing::SolvePyramid(*game); });
    ASSERT_TRUE(plan);
    auto idle = [&] { return game->state == CMiniGamePyramid::kIdle; };
    Settle(rig, game, idle);
    for (const auto& move : *plan) {
      for (int32_t place : move) {
        const auto& p = game->places[place];
        // One frame with the pointer on the place comes before the click, so that the game can
        // update its hover first. The golf clicks above go without this frame.
        rig.MoveTo(p.x + 3, p.y + 3);
        rig.Frame(game);
        rig.ClickFrame(game, p.x + 3, p.y + 3);
        // The wait follows every click and not just every move, since a single click can already
        // set off an animation, such as a king leaving or the stock turning.
        Settle(rig, game, idle);
      }
    }
    EXPECT_TRUE(game->cleared);
  }
  {
    CMiniGameRig rig;
    auto* game = rig.Make<CMiniGameMonte>(5);
    auto plan = FirstSolved(rig, game, [&] { return testing::SolveMonte(*game); });
    ASSERT_TRUE(plan);
    auto idle = [&] { return game->state == CMiniGameMonte::kIdle; };
    Settle(rig, game, idle);
    for (const auto& move : *plan) {
      for (int32_t cell : move) {
        // A plan entry is either the stock, marked by kStockHover, or a board cell in rows of six.
        // With the default layout cell 8 is column 2, row 1, so its corner is at x = 4 + 2 * 100 =
        // 204 and y = 2 + 150 = 152.
        const int32_t x = cell == CMiniGameMonte::kStockHover ? game->stockX : game->startX + cell % 6 * game->nextX;
        const int32_t y = cell == CMiniGameMonte::kStockHover ? game->stockY : game->startY + cell / 6 * game->nextY;
        rig.MoveTo(x + 3, y + 3);
        rig.Frame(game);
        rig.ClickFrame(game, x + 3, y + 3);
        Settle(rig, game, idle);
      }
    }
    EXPECT_TRUE(game->cleared);
  }
}

TEST(SolvedDeals, GridPuzzles) {
  // These seeds are fixed and not searched for, so the solvers must find an answer for each of
  // them.
  for (uint32_t seed : {1u, 7u, 12345u}) {
    CMiniGameRig rig;
    auto* change = rig.Make<CMiniGameChange>(1);
    rig.Enter(change, seed);
    // Four columns of 200 by 150 pixels: cell 6 is column 2, row 1 and is clicked at (410, 160).
    // No wait is needed between the clicks here.
    for (int32_t cell : testing::SolveChange(*change)) rig.ClickFrame(change, cell % 4 * 200 + 10, cell / 4 * 150 + 10);
    EXPECT_TRUE(change->cleared) << seed;
    auto* ring = rig.Make<CMiniGameSlide16>(4);
    rig.Enter(ring, seed);
    auto ringClicks = testing::SolveSlide16(*ring);
    ASSERT_TRUE(ringClicks) << seed;
    EXPECT_LE(ringClicks->size(), 13u);
    for (int32_t cell : *ringClicks) rig.ClickFrame(ring, cell % 4 * 200 + 10, cell / 4 * 150 + 10);
    EXPECT_TRUE(ring->cleared) << seed;
    auto* cross = rig.Make<CMiniGameCross>(3);
    rig.Enter(cross, seed);
    auto clicks = testing::SolveCross(*cross);
    ASSERT_TRUE(clicks) << seed;
    for (int32_t cell : *clicks) {
      // The cross game may clear before the list is used up; the remaining clicks are then left
      // out.
      if (cross->cleared) break;
      // Eight columns of 100 by 75 pixels: cell 19 is column 3, row 2 and is clicked at (310,
      // 160).
      rig.ClickFrame(cross, cell % 8 * 100 + 10, cell / 8 * 75 + 10);
    }
    EXPECT_TRUE(cross->cleared) << seed;
  }
}

// The pairs clicked in turn, each after the game is back in play.
void PlayPairs(CMiniGameRig& rig, CMiniGameMahjongCommon* game, const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  auto idle = [&] { return game->state == CMiniGameMahjongCommon::kPlay; };
  Settle(rig, game, idle);
  for (const auto& [a, b] : pairs) {
    // Both tiles are clicked without a wait between them, because the first click only selects and
    // the game stays in play.
    for (int32_t cell : {a, b}) {
      // The board index runs in rows of 20, so cell 43 is column 3, row 2. The 2 pixels added keep
      // the click inside the tile.
      const int32_t x = game->startX + cell % 20 * game->tileWidth + 2;
      const int32_t y = game->startY + cell / 20 * game->tileHeight + 2;
      rig.MoveTo(x, y);
      rig.Frame(game);
      rig.ClickFrame(game, x, y);
    }
    // The removal and any fall must end first, as the cells of the next pair refer to the board
    // after them.
    Settle(rig, game, idle);
  }
  EXPECT_TRUE(game->cleared);
  EXPECT_FALSE(game->gameOver);
}

TEST(SolvedDeals, TilePairing) {
  {
    CMiniGameRig rig;
    auto* game = rig.Make<CMiniGameNikaku>(8);
    auto plan = FirstSolved(rig, game, [&] { return testing::SolveNikaku(*game); });
    ASSERT_TRUE(plan);
    PlayPairs(rig, game, *plan);
  }
  {
    CMiniGameRig rig;
    auto* game = rig.Make<CMiniGameKushi>(9);
    // The solver also gets the generator's state, read anew after each deal. Nothing else may draw
    // from SystemRandom between here and the playing of the pairs, or the state given to the
    // solver would no longer be the game's.
    auto plan = FirstSolved(rig, game, [&] { return testing::SolveKushi(*game, SystemRandom().State()); });
    ASSERT_TRUE(plan);
    PlayPairs(rig, game, *plan);
  }
}

}  // namespace
}  // namespace tsumugi
