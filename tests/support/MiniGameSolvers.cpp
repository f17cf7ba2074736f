/*
 * Works out the clicks that clear each mini-game, starting from the state its game object holds
 * and leaving that object unchanged. The card and tile games share one pattern: a depth-first
 * search appends a move to path, recurses, and takes the move back when the branch fails, so path
 * is the whole answer once Search returns true. A seen set of position keys cuts off repeats, and
 * its size bounds the work. The swap, ring and cross puzzles go other ways: following pieces home,
 * meeting in the middle, and solving linear equations. The Solve functions at the end load the
 * state and start these.
 */
#include "support/MiniGameSolvers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/SystemRandom.h"
#include "modes/minigames/CMiniGameChange.h"
#include "modes/minigames/CMiniGameCross.h"
#include "modes/minigames/CMiniGameGolf.h"
#include "modes/minigames/CMiniGameKushi.h"
#include "modes/minigames/CMiniGameMonte.h"
#include "modes/minigames/CMiniGameNikaku.h"
#include "modes/minigames/CMiniGamePyramid.h"
#include "modes/minigames/CMiniGameSlide16.h"

namespace tsumugi::testing {
namespace {

// Folds v into h so that the order of the values counts. The searches that use it keep just the
// 64-bit result, so a collision could cut off a branch but not produce a false answer.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 0x100000001B3ull; }

// Cards run suit by suit, 13 to a suit, so the rank is 0 to 12: card 25 has rank 12.
int32_t Rank(int32_t card) { return card % 13; }

// --- golf ----------------------------------------------------------------------------------------

struct SGolfSearch {
  const CMiniGameGolf& game;
  int64_t limit;
  std::unordered_set<uint64_t> seen;
  std::vector<int32_t> path;

  // Ranks one apart match and the ends wrap: rank 0 on rank 12 gives d = 1, rank 12 on rank 0
  // gives d = 12. A card from 52 up, or a foundation outside 0 to 51, matches anything.
  static bool Playable(int32_t card, int32_t foundation) {
    if (card >= 52 || foundation < 0 || foundation >= 52) return true;
    const int32_t d = ((Rank(card) - Rank(foundation)) % 13 + 13) % 13;
    return d == 1 || d == 12;
  }
  // heights is changed in place and put back after a failed branch, so the caller finds its own
  // values again when the result is false.
  bool Search(std::array<int32_t, 7>& heights, int32_t stock, int32_t foundation) {
    if (std::all_of(heights.begin(), heights.end(), [](int32_t h) { return h == 0; })) return true;
    // Columns lose cards from the top alone, so heights, stock and foundation fix the whole
    // position. The + 1 turns a foundation of -1 into 0, and the factor 6 leaves room for heights
    // 0 to 5.
    uint64_t key = static_cast<uint64_t>(stock) * 64 + static_cast<uint64_t>(foundation + 1);
    for (int32_t h : heights) key = key * 6 + static_cast<uint64_t>(h);
    // Once the set has outgrown the limit, further positions fail at once and the search unwinds.
    // A win is recognized before this test.
    if (static_cast<int64_t>(seen.size()) > limit || !seen.insert(key).second) return false;
    for (int32_t c = 0; c < 7; ++c) {
      if (heights[c] == 0) continue;
      // Column c owns entries 5c to 5c + 4, the top card last: column 2 at height 3 shows entry 5
      // * 2 + 3 - 1 = 12.
      const int32_t entry = 5 * c + heights[c] - 1;
      const int32_t card = game.tableau[entry];
      if (!Playable(card, foundation)) continue;
      path.push_back(CMiniGameGolf::kFirstTableau + entry);
      --heights[c];
      if (Search(heights, stock, card)) return true;
      ++heights[c];
      path.pop_back();
    }
    // The undealt cards are deck[0] to deck[stock - 1], dealt from the end; the dealt card becomes
    // the foundation whatever its rank.
    if (stock > 0) {
      path.push_back(CMiniGameGolf::kStock);
      if (Search(heights, stock - 1, game.deck[stock - 1])) return true;
      path.pop_back();
    }
    return false;
  }
};

// --- pyramid --------------------------------------------------------------------------------------

struct SPyramidState {
  // Bit i is set once pyramid card i is gone.
  uint32_t removed = 0;
  // The back of each vector is its top: the next card to deal, and the waste card open for play.
  std::vector<int8_t> stock, waste;
  int32_t recycles = 0;
};

struct SPyramidSearch {
  const CMiniGamePyramid& game;
  int64_t limit;
  std::unordered_set<uint64_t> seen;
  std::vector<std::vector<int32_t>> path;

  static bool Gone(uint32_t removed, int32_t i) { return (removed >> i) & 1u; }
  // Row r holds cards r(r + 1) / 2 to r(r + 1) / 2 + r.
  static int32_t Row(int32_t i) {
    // For card 4 the loop passes 1 and 3, stops at 6, and gives row 2.
    int32_t r = 0;
    while ((r + 1) * (r + 2) / 2 <= i) ++r;
    return r;
  }
  // A card is free on the bottom row or when both cards over it are gone.
  static bool Free(uint32_t removed, int32_t i) {
    if (i >= 21) return true;
    // Card 4 in row 2 is covered by cards 4 + 3 = 7 and 4 + 4 = 8 of row 3.
    const int32_t r = Row(i);
    return Gone(removed, i + r + 1) && Gone(removed, i + r + 2);
  }
  uint64_t Key(const SPyramidState& s) const {
    uint64_t h = Mix(s.removed, static_cast<uint64_t>(s.recycles));
    for (int8_t c : s.stock) h = Mix(h, static_cast<uint64_t>(c + 1));
    // Marks where the stock ends. Without it, the same cards split differently between stock and
    // waste would share a key; an int8_t card plus 1 cannot reach 999.
    h = Mix(h, 999);
    for (int8_t c : s.waste) h = Mix(h, static_cast<uint64_t>(c + 1));
    return h;
  }
  // Plays one move on a copy of the position, so the caller's state stays fit for its next
  // candidate. The clicks stay in path if the branch wins.
  bool Try(std::vector<int32_t> clicks, const SPyramidState& next) {
    path.push_back(std::move(clicks));
    SPyramidState copy = next;
    if (Search(copy)) return true;
    path.pop_back();
    return false;
  }
  bool Search(SPyramidState& s) {
    // All 28 pyramid bits set is the win; cards left in the stock or waste don't matter.
    if (s.removed == (1u << 28) - 1) return true;
    if (static_cast<int64_t>(seen.size()) > limit || !seen.insert(Key(s)).second) return false;
    std::vector<int32_t> free;
    for (int32_t i = 0; i < 28; ++i) {
      if (!Gone(s.removed, i) && Free(s.removed, i)) free.push_back(i);
    }
    const int32_t top = s.waste.empty() ? -1 : s.waste.back();
    for (int32_t i : free) {
      // Rank 12 goes alone, since no rank could bring it to the sum of 11 the pairs need.
      if (Rank(game.pyramid[i]) != 12) continue;
      SPyramidState n = s;
      n.removed |= 1u << i;
      if (Try({CMiniGamePyramid::kFirstCard + i}, n)) return true;
    }
    if (top >= 0 && Rank(top) == 12) {
      SPyramidState n = s;
      n.waste.pop_back();
      if (Try({CMiniGamePyramid::kWaste}, n)) return true;
    }
    for (size_t a = 0; a < free.size(); ++a) {
      for (size_t b = a + 1; b < free.size(); ++b) {
        // Ranks count from 0, so a pair sums to 11, such as 0 with 11 or 5 with 6. Both cards were
        // free before the move, so a card covered by its own partner is not offered.
        if (Rank(game.pyramid[free[a]]) + Rank(game.pyramid[free[b]]) != 11) continue;
        SPyramidState n = s;
        n.removed |= 1u << free[a] | 1u << free[b];
        if (Try({CMiniGamePyramid::kFirstCard + free[a], CMiniGamePyramid::kFirstCard + free[b]}, n)) return true;
      }
    }
    if (top >= 0) {
      for (int32_t i : free) {
        if (Rank(top) + Rank(game.pyramid[i]) != 11) continue;
        SPyramidState n = s;
        n.waste.pop_back();
        n.removed |= 1u << i;
        if (Try({CMiniGamePyramid::kWaste, CMiniGamePyramid::kFirstCard + i}, n)) return true;
      }
    }
    if (!s.stock.empty()) {
      SPyramidState n = s;
      n.waste.push_back(n.stock.back());
      n.stock.pop_back();
      if (Try({CMiniGamePyramid::kStock}, n)) return true;
    } else if (!s.waste.empty() && s.recycles > 0) {
      SPyramidState n = s;
      // Reversing the waste restores the dealing order: a waste of a, b, c with c on top becomes a
      // stock with a at the back, dealt first again. The recycle count is part of the key, so its
      // decrease makes a new position.
      n.stock.assign(s.waste.rbegin(), s.waste.rend());
      n.waste.clear();
      --n.recycles;
      if (Try({CMiniGamePyramid::kStock}, n)) return true;
    }
    return false;
  }
};

// --- Monte Carlo ------------------------------------------------------------------------------------

struct SMonteSearch {
  const CMiniGameMonte& game;
  int64_t limit;
  std::unordered_set<uint64_t> seen;
  std::vector<std::vector<int32_t>> path;

  // Two cells touch when their columns and their rows each differ by at most one.
  static bool Touch(int32_t a, int32_t b) { return std::abs(a % 6 - b % 6) <= 1 && std::abs(a / 6 - b / 6) <= 1; }
  // A gap is an empty cell with a card somewhere after it; empty cells at the end alone are none.
  static bool HasGap(const std::array<int8_t, 24>& board) {
    bool empty = false;
    for (int8_t c : board) {
      if (c == -1) {
        empty = true;
      } else if (empty) {
        return true;
      }
    }
    return false;
  }
  void Refill(std::array<int8_t, 24>& board, int32_t& stock) const {
    for (int8_t& c : board) {
      // Empty cells fill in reading order from the end of the deck, until the stock runs out.
      if (c == -1 && stock > 0) c = static_cast<int8_t>(game.deck[--stock]);
    }
  }
  // The board comes by value, so a failed branch leaves nothing to undo except its entry in path.
  bool Search(std::array<int8_t, 24> board, int32_t stock) {
    if (stock == 0 && std::all_of(board.begin(), board.end(), [](int8_t c) { return c == -1; })) return true;
    uint64_t key = static_cast<uint64_t>(stock);
    // The + 1 maps the empty cell's -1 to 0.
    for (int8_t c : board) key = Mix(key, static_cast<uint64_t>(c + 1));
    if (static_cast<int64_t>(seen.size()) > limit || !seen.insert(key).second) return false;
    for (int32_t a = 0; a < 24; ++a) {
      if (board[a] == -1) continue;
      // Starting b after a tries each pair once.
      for (int32_t b = a + 1; b < 24; ++b) {
        if (board[b] == -1 || !Touch(a, b) || Rank(board[a]) != Rank(board[b])) continue;
        auto next = board;
        next[a] = next[b] = -1;
        path.push_back({a, b});
        if (Search(next, stock)) return true;
        path.pop_back();
      }
    }
    const bool gap = HasGap(board);
    // Without a gap the empty cells are all at the end, so the last cell alone tells whether there
    // is any. With neither a gap nor a refill the stock click would change nothing and is not
    // tried.
    const bool refill = stock > 0 && board[23] == -1;
    if (gap || refill) {
      auto next = board;
      int32_t nextStock = stock;
      if (gap) {
        std::array<int8_t, 24> closed;
        closed.fill(-1);
        int32_t k = 0;
        // The cards move up in reading order and keep their sequence; the cells left at the end
        // are then refilled below.
        for (int8_t c : board) {
          if (c != -1) closed[k++] = c;
        }
        next = closed;
      }
      if (nextStock > 0 && next[23] == -1) Refill(next, nextStock);
      path.push_back({CMiniGameMonte::kStockHover});
      if (Search(next, nextStock)) return true;
      path.pop_back();
    }
    return false;
  }
};

// --- the ring puzzle --------------------------------------------------------------------------------

uint64_t Encode(const int32_t* pieces) {
  uint64_t v = 0;
  // Packs 16 pieces of 4 bits each. Counting down puts the piece of cell i at bits 4i to 4i + 3,
  // where ShiftLine looks for it.
  for (int32_t i = 15; i >= 0; --i) v = v << 4 | static_cast<uint64_t>(pieces[i]);
  return v;
}

// The ring puzzle's eight lines: start column and row, column and row step.
constexpr int32_t kLines[8][4] = {{1, 0, 0, 1},  {2, 0, 0, 1},  {1, 3, 0, -1}, {2, 3, 0, -1},
                                  {0, 1, 1, 0},  {0, 2, 1, 0},  {3, 1, -1, 0}, {3, 2, -1, 0}};

void LineCells(int32_t line, int32_t* cells) {
  const int32_t* l = kLines[line];
  for (int32_t k = 0; k < 4; ++k) cells[k] = l[0] + k * l[2] + 4 * (l[1] + k * l[3]);
}

// The line shifted: each cell takes the piece of the one before it, the first the last's.
uint64_t ShiftLine(uint64_t state, int32_t line) {
  int32_t cells[4];
  LineCells(line, cells);
  auto get = [&](int32_t c) { return (state >> (4 * c)) & 0xF; };
  // All four pieces are read before the loop changes state, because get reads the live value.
  const uint64_t p[4] = {get(cells[0]), get(cells[1]), get(cells[2]), get(cells[3])};
  const uint64_t moved[4] = {p[3], p[0], p[1], p[2]};
  for (int32_t k = 0; k < 4; ++k) {
    state &= ~(0xFull << (4 * cells[k]));
    state |= moved[k] << (4 * cells[k]);
  }
  return state;
}

// Lines two apart within a group of four cover the same cells in opposite directions: 0 undoes 2,
// and 7 gives 4 + 5 % 4 = 5.
int32_t InverseLine(int32_t line) { return line < 4 ? (line + 2) % 4 : 4 + (line - 4 + 2) % 4; }

// --- tile games ---------------------------------------------------------------------------------------

int32_t Kind(int32_t code) { return (code - 1) / 4; }

// The columns of rows first..8 closed down onto row 8, in order.
void Gravity(int32_t* board, int32_t firstRow) {
  for (int32_t column = 1; column <= 18; ++column) {
    int32_t write = 8;
    for (int32_t row = 8; row >= firstRow; --row) {
      const int32_t v = board[row * 20 + column];
      // The old cell is cleared before the new one is set, since write equals row for a tile that
      // doesn't move. Removed places (-1) become plain 0.
      if (v > 0) {
        board[row * 20 + column] = 0;
        board[write * 20 + column] = v;
        --write;
      } else if (v < 0) {
        board[row * 20 + column] = 0;
      }
    }
  }
}

uint64_t BoardKey(const int32_t* board) {
  uint64_t h = 1469598103934665603ull;
  // A removed place and an empty one hash alike, because the joining rule and Gravity treat them
  // alike.
  for (int32_t i = 0; i < 200; ++i) h = Mix(h, static_cast<uint64_t>(std::max(board[i], 0)));
  return h;
}

// The pairs of tiles the rule accepts, kinds with two tiles left first.
template <class Rule>
std::vector<std::pair<int32_t, int32_t>> Pairs(const int32_t* board, Rule accepts) {
  // Cells are gathered by kind in rising order, so accepts gets the lower cell first and no pair
  // comes twice.
  std::vector<int32_t> byKind[36];
  for (int32_t i = 0; i < 200; ++i) {
    if (board[i] > 0) byKind[Kind(board[i])].push_back(i);
  }
  std::vector<std::pair<int32_t, int32_t>> first, later;
  for (const auto& cells : byKind) {
    for (size_t a = 0; a < cells.size(); ++a) {
      for (size_t b = a + 1; b < cells.size(); ++b) {
        // When a kind has two tiles left, this pair is the one way to clear them, so it goes ahead
        // of the kinds that still have a choice.
        if (accepts(cells[a], cells[b])) (cells.size() == 2 ? first : later).emplace_back(cells[a], cells[b]);
      }
    }
  }
  first.insert(first.end(), later.begin(), later.end());
  return first;
}

// The two-turn rule: two tiles of one kind joined by at most three straight
// runs over empty cells (0, or -1 for a removed place) of the whole 20 x 10
// board, the empty ring included. The cells reached by one more run are found
// run by run from the first tile.
bool TwoTurnJoin(const int32_t* board, int32_t a, int32_t b) {
  if (a == b || board[a] <= 0 || board[b] <= 0 || Kind(board[a]) != Kind(board[b])) return false;
  bool reached[200] = {};
  reached[a] = true;
  // Each pass extends the cells reached so far by one straight run. A join shaped like a U takes
  // all three passes, the two turns lying between them.
  std::vector<int32_t> frontier{a};
  for (int32_t run = 0; run < 3; ++run) {
    std::vector<int32_t> next;
    for (int32_t from : frontier) {
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        for (int32_t x = from % 20 + dx, y = from / 20 + dy; x >= 0 && x < 20 && y >= 0 && y < 10; x += dx, y += dy) {
          const int32_t cell = y * 20 + x;
          // The target is tested before the blocking test, since b holds a tile itself and would
          // stop the run.
          if (cell == b) return true;
          if (board[cell] > 0) break;
          // A cell reached earlier is not queued again, but the run goes on past it, because cells
          // beyond may still be new.
          if (!reached[cell]) {
            reached[cell] = true;
            next.push_back(cell);
          }
        }
      }
    }
    frontier.swap(next);
  }
  return false;
}

// The skewer rule: two tiles of one kind on one row, one column or touching
// diagonally, with tiles on every cell from one to the other.
bool Skewers(const int32_t* board, int32_t a, int32_t b) {
  if (a == b || board[a] <= 0 || board[b] <= 0 || Kind(board[a]) != Kind(board[b])) return false;
  const int32_t dx = b % 20 - a % 20, dy = b / 20 - a / 20;
  if (dx != 0 && dy != 0 && !(std::abs(dx) == 1 && std::abs(dy) == 1)) return false;
  // From cell 45 to 85 dx is 0 and dy is 2, so the step is 20; from 45 to 66 it is 21. The test
  // above ensures that the steps land on b, which the loop needs to end.
  const int32_t step = (dy > 0 ? 20 : dy < 0 ? -20 : 0) + (dx > 0 ? 1 : dx < 0 ? -1 : 0);
  for (int32_t cell = a; cell != b; cell += step) {
    if (board[cell] <= 0) return false;
  }
  return true;
}

// Works on one board in place; each level of the recursion keeps its own saved copy and restores
// it after a failed pair.
struct SNikakuSearch {
  int32_t board[200];
  int64_t limit;
  std::unordered_set<uint64_t> seen;
  std::vector<std::pair<int32_t, int32_t>> path;

  bool Search() {
    bool any = false;
    for (int32_t i = 0; i < 200 && !any; ++i) any = board[i] > 0;
    if (!any) return true;
    if (static_cast<int64_t>(seen.size()) > limit || !seen.insert(BoardKey(board)).second) return false;
    const auto pairs = Pairs(board, [&](int32_t a, int32_t b) { return TwoTurnJoin(board, a, b); });
    int32_t saved[200];
    for (const auto& [a, b] : pairs) {
      std::memcpy(saved, board, sizeof saved);
      // The code is read before the pair is cleared. Codes from 137, kinds 34 and 35, make the
      // columns fall; other pairs leave their places open.
      const int32_t code = board[a];
      board[a] = board[b] = -1;
      if (code >= 137) Gravity(board, 1);
      path.emplace_back(a, b);
      if (Search()) return true;
      path.pop_back();
      std::memcpy(board, saved, sizeof saved);
    }
    return false;
  }
};

struct SKushiSearch {
  int32_t board[200];
  int64_t limit;
  std::unordered_set<uint64_t> seen;
  std::vector<std::pair<int32_t, int32_t>> path;

  // One move as the game plays it, the deal-back drawing from random.
  void Apply(int32_t a, int32_t b, CSystemRandom& random) {
    // The pair must be one Skewers accepts, or the walk from a would not arrive at b.
    const int32_t dx = b % 20 - a % 20, dy = b / 20 - a / 20;
    const int32_t step = (dy > 0 ? 20 : dy < 0 ? -20 : 0) + (dx > 0 ? 1 : dx < 0 ? -1 : 0);
    std::vector<int32_t> removed;
    for (int32_t cell = a;; cell += step) {
      // The tile at b is left out: it has the kind of the one at a, which is already in the list.
      if (cell != b) removed.push_back(board[cell]);
      board[cell] = 0;
      if (cell == b) break;
    }
    Gravity(board, 1);
    bool slide = false;
    // After Gravity an empty bottom cell means an empty column, so this looks for such a column
    // with a filled one to its right.
    for (int32_t column = 1; column < 18 && !slide; ++column) slide = board[8 * 20 + column] == 0 && board[8 * 20 + column + 1] > 0;
    if (slide) {
      // Each row closes to the left by itself, not column by column. With column heights 2, 1, 0,
      // 2, row 8 fills columns 1 to 3 and row 7 columns 1 and 2. No tile hangs, since a row has no
      // more tiles than the one below.
      for (int32_t row = 1; row <= 8; ++row) {
        int32_t write = 1;
        for (int32_t column = 1; column <= 18; ++column) {
          const int32_t v = board[row * 20 + column];
          if (v <= 0) continue;
          board[row * 20 + column] = 0;
          board[row * 20 + write++] = v;
        }
      }
    }
    int32_t counts[36] = {};
    for (int32_t i = 0; i < 200; ++i) {
      if (board[i] > 0) ++counts[Kind(board[i])];
    }
    // A kind down to one tile could not be paired again, so one of its tiles just removed comes
    // back. Rising kind order fixes which tile uses which draw.
    std::vector<int32_t> redeal;
    for (int32_t kind = 0; kind < 36; ++kind) {
      if (counts[kind] != 1) continue;
      for (int32_t t : removed) {
        if (Kind(t) == kind) {
          redeal.push_back(t);
          break;
        }
      }
    }
    while (!redeal.empty()) {
      std::vector<int32_t> left;
      for (int32_t t : redeal) {
        // One draw per tile picks the starting column; full columns are then passed over to the
        // right, 18 wrapping to 1.
        int32_t column = random.Next() % 18 + 1;
        bool placed = false;
        for (int32_t tries = 0; tries < 18 && !placed; ++tries) {
          // Index column is row 0 and 20 + column row 1. With both empty, the tile has room to
          // fall and a column takes one tile per pass.
          if (board[column] == 0 && board[20 + column] == 0) {
            board[column] = t;
            placed = true;
          }
          column = column % 18 + 1;
        }
        if (!placed) left.push_back(t);
      }
      Gravity(board, 0);
      // A pass that placed nothing would repeat forever, so it ends the deal-back. Otherwise the
      // tiles left over try again after the others have fallen.
      if (left.size() == redeal.size()) break;
      redeal = left;
    }
  }
  bool Search(uint32_t randomState) {
    bool any = false;
    for (int32_t i = 0; i < 200 && !any; ++i) any = board[i] > 0;
    if (!any) return true;
    // The generator's state belongs to the key, because the same board with other draws ahead can
    // go on differently.
    if (static_cast<int64_t>(seen.size()) > limit || !seen.insert(Mix(BoardKey(board), randomState)).second) return false;
    const auto pairs = Pairs(board, [&](int32_t a, int32_t b) { return Skewers(board, a, b); });
    int32_t saved[200];
    for (const auto& [a, b] : pairs) {
      std::memcpy(saved, board, sizeof saved);
      // A new generator seeded for each pair makes all candidates start from the same draws, so a
      // failed branch uses none up.
      CSystemRandom random;
      random.Seed(randomState);
      Apply(a, b, random);
      path.emplace_back(a, b);
      if (Search(random.State())) return true;
      path.pop_back();
      std::memcpy(board, saved, sizeof saved);
    }
    return false;
  }
};

}  // namespace

std::optional<std::vector<int32_t>> SolveGolf(const CMiniGameGolf& game, int64_t limit) {
  SGolfSearch search{game, limit, {}, {}};
  std::array<int32_t, 7> heights;
  std::copy(game.heights, game.heights + 7, heights.begin());
  if (!search.Search(heights, game.stockCount, game.foundation)) return std::nullopt;
  return search.path;
}

std::optional<std::vector<std::vector<int32_t>>> SolvePyramid(const CMiniGamePyramid& game, int64_t limit) {
  SPyramidSearch search{game, limit, {}, {}};
  SPyramidState s;
  for (int32_t i = 0; i < 28; ++i) {
    // A cell already at -1 counts as removed, so a game in progress can be solved too.
    if (game.pyramid[i] == -1) s.removed |= 1u << i;
  }
  s.stock.assign(game.stock, game.stock + game.stockCount);
  s.waste.assign(game.waste, game.waste + game.wasteCount);
  s.recycles = game.recyclesLeft;
  if (!search.Search(s)) return std::nullopt;
  return search.path;
}

std::optional<std::vector<std::vector<int32_t>>> SolveMonte(const CMiniGameMonte& game, int64_t limit) {
  SMonteSearch search{game, limit, {}, {}};
  std::array<int8_t, 24> board;
  for (int32_t i = 0; i < 24; ++i) board[i] = static_cast<int8_t>(game.board[i]);
  if (!search.Search(board, game.stockCount)) return std::nullopt;
  return search.path;
}

std::vector<int32_t> SolveChange(const CMiniGameChange& game) {
  int32_t pieces[16];
  std::copy(game.pieces, game.pieces + 16, pieces);
  // -1 means that no piece is held.
  int32_t held = game.held;
  std::vector<int32_t> clicks;
  auto home = [&] {
    for (int32_t i = 0; i < 16; ++i) {
      if (pieces[i] != i) return false;
    }
    return true;
  };
  // On a solved board, two clicks on cell 0 lift its piece and put it back.
  if (held == -1 && home()) return {0, 0};
  while (held != -1 || !home()) {
    // A held piece's number is its home cell, so clicking there sets it down and lifts what was
    // there. With pieces 0 and 1 swapped the clicks are 0, 1, 0, the last filling the hole and
    // leaving the hand empty.
    int32_t cell = held;
    if (held == -1) {
      cell = 0;
      while (pieces[cell] == cell) ++cell;
    }
    std::swap(pieces[cell], held);
    clicks.push_back(cell);
  }
  return clicks;
}

std::optional<std::vector<int32_t>> SolveSlide16(const CMiniGameSlide16& game) {
  int32_t solved[16];
  for (int32_t i = 0; i < 16; ++i) solved[i] = i;
  const uint64_t goal = Encode(solved);
  const uint64_t start = Encode(game.pieces);
  // Every state within six shifts of the solved picture, with the shift that reached it.
  std::unordered_map<uint64_t, int32_t> towardGoal{{goal, -1}};
  std::vector<uint64_t> frontier{goal};
  for (int32_t depth = 0; depth < 6; ++depth) {
    std::vector<uint64_t> next;
    for (uint64_t s : frontier) {
      for (int32_t line = 0; line < 8; ++line) {
        const uint64_t t = ShiftLine(s, line);
        // emplace fails for a known state, so each keeps the line of a shortest way from the goal.
        if (towardGoal.emplace(t, line).second) next.push_back(t);
      }
    }
    frontier.swap(next);
  }
  std::vector<int32_t> path;
  auto finish = [&](uint64_t s) {
    // The stored line led away from the goal into s, so its inverse goes one step back; -1 marks
    // the goal itself.
    for (int32_t line = towardGoal.at(s); line != -1; line = towardGoal.at(s)) {
      const int32_t back = InverseLine(line);
      path.push_back(back);
      s = ShiftLine(s, back);
    }
  };
  // Then up to seven shifts from the deal until one of those states.
  std::function<bool(uint64_t, int32_t, int32_t)> search = [&](uint64_t s, int32_t depth, int32_t last) {
    if (towardGoal.count(s)) {
      finish(s);
      return true;
    }
    if (depth == 0) return false;
    for (int32_t line = 0; line < 8; ++line) {
      // Undoing the shift just made would return to the state before it.
      if (last >= 0 && line == InverseLine(last)) continue;
      path.push_back(line);
      if (search(ShiftLine(s, line), depth - 1, line)) return true;
      path.pop_back();
    }
    return false;
  };
  // Raising the depth one at a time makes the whole answer a shortest one: a deal nine shifts away
  // is met after three, with six left in the table. A solved picture gives an empty list.
  for (int32_t depth = 0; depth <= 7; ++depth) {
    path.clear();
    if (!search(start, depth, -1)) continue;
    // A line shifts by a click on its first cell.
    std::vector<int32_t> clicks;
    for (int32_t line : path) {
      int32_t cells[4];
      LineCells(line, cells);
      clicks.push_back(cells[0]);
    }
    return clicks;
  }
  return std::nullopt;
}

std::optional<std::vector<int32_t>> SolveCross(const CMiniGameCross& game) {
  for (int32_t target = 0; target < 2; ++target) {
    // Row j: the clicks that flip cell j (bits 0-63), and bit 64 the flip cell j needs.
    std::array<std::pair<uint64_t, int32_t>, 64> rows;
    for (int32_t j = 0; j < 64; ++j) {
      // A click flips its own cell and the neighbours beside, above and below, so the clicks that
      // flip cell j are those same cells. For cell 0 they are 0, 1 and 8.
      uint64_t mask = 0;
      const int32_t c = j % 8, r = j / 8;
      for (auto [dc, dr] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        if (c + dc >= 0 && c + dc < 8 && r + dr >= 0 && r + dr < 8) mask |= 1ull << (c + dc + 8 * (r + dr));
      }
      // With cells of 0 and 1, the XOR is 1 where the cell differs from the target.
      rows[j] = {mask, game.cells[j] ^ target};
    }
    int32_t pivotRow[64];
    std::fill(pivotRow, pivotRow + 64, -1);
    int32_t rank = 0;
    for (int32_t bit = 0; bit < 64 && rank < 64; ++bit) {
      int32_t found = -1;
      for (int32_t i = rank; i < 64; ++i) {
        if (rows[i].first >> bit & 1) {
          found = i;
          break;
        }
      }
      // No remaining row has this click, so it is free and stays unclicked in the answer.
      if (found < 0) continue;
      std::swap(rows[rank], rows[found]);
      // Clearing the bit above the pivot as well as below leaves each pivot row with its own click
      // plus free ones. With those unclicked, the row's second value says directly whether to
      // click.
      for (int32_t i = 0; i < 64; ++i) {
        if (i != rank && (rows[i].first >> bit & 1)) {
          rows[i].first ^= rows[rank].first;
          rows[i].second ^= rows[rank].second;
        }
      }
      pivotRow[bit] = rank++;
    }
    bool consistent = true;
    // Rows from rank on have no clicks left, so a needed flip there cannot be made and this target
    // is out of reach.
    for (int32_t i = rank; i < 64; ++i) consistent = consistent && rows[i].second == 0;
    if (!consistent) continue;
    std::vector<int32_t> clicks;
    for (int32_t bit = 0; bit < 64; ++bit) {
      if (pivotRow[bit] >= 0 && rows[pivotRow[bit]].second) clicks.push_back(bit);
    }
    // The cells already match the target; two clicks on cell 0 cancel out and leave them so.
    if (clicks.empty()) clicks = {0, 0};
    return clicks;
  }
  return std::nullopt;
}

std::optional<std::vector<std::pair<int32_t, int32_t>>> SolveNikaku(const CMiniGameNikaku& game, int64_t limit) {
  // The board starts zeroed and is filled by the copy below, so the search plays on its own tiles.
  SNikakuSearch search{{}, limit, {}, {}};
  std::copy(game.board, game.board + 200, search.board);
  if (!search.Search()) return std::nullopt;
  return search.path;
}

std::optional<std::vector<std::pair<int32_t, int32_t>>> SolveKushi(const CMiniGameKushi& game, uint32_t randomState,
                                                                   int64_t limit) {
  SKushiSearch search{{}, limit, {}, {}};
  std::copy(game.board, game.board + 200, search.board);
  // randomState must be the generator's state at the first move, or the deal-backs foreseen here
  // would differ from those in the game.
  if (!search.Search(randomState)) return std::nullopt;
  return search.path;
}

}  // namespace tsumugi::testing
