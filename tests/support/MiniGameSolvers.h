// Solvers of the mini-games for the tests that play them through input: each
// reads a game's dealt state and searches a way to its clear by the game's
// rules, written again here without asking the game which moves are legal, so
// a game that refuses a move its rule allows is found out when the answer is
// clicked in. The answer is what a player would click.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tsumugi {
class CMiniGameChange;
class CMiniGameCross;
class CMiniGameGolf;
class CMiniGameKushi;
class CMiniGameMonte;
class CMiniGameNikaku;
class CMiniGamePyramid;
class CMiniGameSlide16;
}  // namespace tsumugi

namespace tsumugi::testing {

// A search gives up after this many states: the deal then counts as lost.
constexpr int64_t kSolverStateLimit = 400000;
// The pyramid's states grow fast with the waste; a solvable deal needs few.
constexpr int64_t kPyramidStateLimit = 50000;

// Golf: the places to click in turn (the stock or a column's top card).
std::optional<std::vector<int32_t>> SolveGolf(const CMiniGameGolf& game, int64_t limit = kSolverStateLimit);
// Pyramid: each move is the places clicked for it (one for the stock or a
// king, two for a pair).
std::optional<std::vector<std::vector<int32_t>>> SolvePyramid(const CMiniGamePyramid& game,
                                                                int64_t limit = kPyramidStateLimit);
// Monte Carlo: each move is two cells, or the stock (CMiniGameMonte::kStockHover) alone.
std::optional<std::vector<std::vector<int32_t>>> SolveMonte(const CMiniGameMonte& game,
                                                              int64_t limit = kSolverStateLimit);
// The swap puzzle: the cells to click.
std::vector<int32_t> SolveChange(const CMiniGameChange& game);
// The ring puzzle: the cells to click, each the first cell of a line to shift; at most 13.
std::optional<std::vector<int32_t>> SolveSlide16(const CMiniGameSlide16& game);
// The cross puzzle: the cells (column + 8 row) to click.
std::optional<std::vector<int32_t>> SolveCross(const CMiniGameCross& game);
// The tile games: the pairs of cells to click. The skewer game's deal-back
// draws from the generator, so its search starts from the generator's state.
std::optional<std::vector<std::pair<int32_t, int32_t>>> SolveNikaku(const CMiniGameNikaku& game,
                                                                    int64_t limit = kSolverStateLimit);
std::optional<std::vector<std::pair<int32_t, int32_t>>> SolveKushi(const CMiniGameKushi& game, uint32_t randomState,
                                                                   int64_t limit = kSolverStateLimit);

}  // namespace tsumugi::testing
