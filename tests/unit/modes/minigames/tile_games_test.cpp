// The two tile-pairing games on seeded deals and drawn boards: the tile sheet,
// the deal's draws and its pair guarantee, the opening, selection and hints,
// the two-turn path search on a table of boards, removed-place marks and the
// fall of the special kinds; the skewer rule, the fall, the rows closing up,
// the deal-back of removed tiles, clears and game overs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/minigames/CMiniGameKushi.h"
#include "modes/minigames/CMiniGameNikaku.h"
#include "unit/modes/minigames/MiniGameRig.h"

namespace tsumugi {
namespace {

using testing::CMiniGameRig;
using testing::SReferenceRandom;

constexpr uint32_t kSeed = 5150;
constexpr int32_t kFiller = 144;  // a tile of kind 35 standing for "some other tile"

int32_t Cell(int32_t column, int32_t row) { return row * 20 + column; }

// The board from rows of 20 characters, row 0 first: '.' empty, '-' a removed
// mark, '#' a filler tile, 'a'-'z' tiles of kinds 0-25 (a letter's copies in order),
// 'S' tiles of special kind 34.
void SetBoard(CMiniGameMahjongCommon* game, const std::vector<std::string>& rows) {
  std::fill(game->board, game->board + 200, 0);
  int32_t copies[36] = {};
  for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r) {
    for (int32_t c = 0; c < 20 && c < static_cast<int32_t>(rows[r].size()); ++c) {
      const char ch = rows[r][c];
      int32_t& cell = game->board[Cell(c, r)];
      if (ch == '-') cell = -1;
      if (ch == '#') cell = kFiller;
      const int32_t kind = ch >= 'a' && ch <= 'z' ? ch - 'a' : ch == 'S' ? 34 : -1;
      if (kind >= 0) cell = kind * 4 + (copies[kind]++ % 4) + 1;
    }
  }
}

template <class T>
class TileGame : public ::testing::Test {
 protected:
  void Open(int32_t type) {
    game_ = rig_.Make<T>(type, {{CMiniGameBase::kParamStartX, 40}, {CMiniGameBase::kParamStartY, 30}});
    ASSERT_NE(game_, nullptr);
    rig_.Enter(game_, kSeed);
    rig_.Frame(game_);
    rig_.ClickFrame(game_, 1, 1);  // the opening skipped
    ASSERT_EQ(game_->state, CMiniGameMahjongCommon::kPlay);
  }
  int32_t X(int32_t column) const { return 40 + column * 16 + 8; }
  int32_t Y(int32_t row) const { return 30 + row * 16 + 8; }
  // Hover and click a cell; the sound of the click frame.
  int32_t ClickCell(int32_t column, int32_t row) {
    rig_.MoveTo(X(column), Y(row));
    rig_.Frame(game_);
    return rig_.ClickFrame(game_, X(column), Y(row));
  }
  // Both cells clicked and the frames run until play resumes or ends; the sounds.
  std::vector<int32_t> Pair(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
    std::vector<int32_t> sounds;
    for (int32_t s : {ClickCell(c1, r1), ClickCell(c2, r2)}) {
      if (s != -1) sounds.push_back(s);
    }
    auto more = rig_.RunUntil(game_, [&] {
      return game_->state == CMiniGameMahjongCommon::kPlay || game_->cleared || game_->gameOver;
    });
    sounds.insert(sounds.end(), more.begin(), more.end());
    return sounds;
  }
  CMiniGameRig rig_;
  T* game_ = nullptr;
};

using Nikaku = TileGame<CMiniGameNikaku>;
using Kushi = TileGame<CMiniGameKushi>;

TEST(TileSheet, CellsOfTheSheet) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameNikaku>(8);
  const auto* t = game->cellTable.get();
  auto at = [&](int32_t entry) { return std::pair{t[entry].x, t[entry].y}; };
  EXPECT_EQ(at(0), (std::pair{0, 96}));        // the removed mark and the face-down tile
  EXPECT_EQ(at(1), (std::pair{128, 96}));      // the hint tile
  EXPECT_EQ(at(200), (std::pair{128, 96}));    // any other entry
  EXPECT_EQ(at(1 + 3), (std::pair{0, 0}));     // number 1 of suit 0
  EXPECT_EQ(at(9 * 4 + 4 * 4 + 1 + 3), (std::pair{64, 16}));  // number 5 of suit 1, copy 0
  EXPECT_EQ(at(18 * 4 + 4 * 4 + 4 + 3), (std::pair{80, 80}));  // number 5 of suit 2, copy 3: its own picture
  EXPECT_EQ(at(2 * 4 + 4 + 3), (std::pair{0, 80}));       // number 3 of suit 0, copy 3
  EXPECT_EQ(at(27 * 4 + 1 + 3), (std::pair{0, 48}));      // the first honour
  EXPECT_EQ(at(140 + 3), (std::pair{48, 64}));            // code 140 of the special kinds
  EXPECT_EQ(game->hintRowX, 16);
  EXPECT_EQ(game->hintRowY, 600 - 16 - 16);
}

TEST(TileDeal, ShufflesWithOneDrawPerTileInReadingOrder) {
  CMiniGameRig rig;
  auto* game = rig.Make<CMiniGameKushi>(9);
  rig.Enter(game, kSeed);
  SReferenceRandom r{kSeed};
  int32_t list[144];
  for (int32_t i = 0; i < 144; ++i) list[i] = i + 1;
  for (int32_t i = 0; i < 144; ++i) std::swap(list[i], list[r.Next() % 144]);
  int32_t k = 0;
  for (int32_t row = 1; row <= 8; ++row) {
    for (int32_t column = 1; column <= 18; ++column) EXPECT_EQ(game->board[Cell(column, row)], list[k++]);
  }
  EXPECT_EQ(game->board[Cell(0, 0)], 0);
  EXPECT_EQ(game->board[Cell(19, 9)], 0);
  EXPECT_EQ(game->hintsLeft, 6);
  EXPECT_EQ(game->state, CMiniGameMahjongCommon::kOpening);
}

// A game whose rule accepts nothing but the pair that the deal makes.
class CStubbornNikaku : public CMiniGameNikaku {
 public:
  using CMiniGameNikaku::CMiniGameNikaku;

 protected:
  bool CanRemove(int32_t a, int32_t b) override {
    return (a == Cell(1, 1) && b == Cell(2, 1)) || (a == Cell(2, 1) && b == Cell(1, 1)) ? CanConnect(a, b) : false;
  }
};

TEST(TileDeal, ADealWithoutAPairMovesAPartnerNextToTheFirstTile) {
  CMiniGameRig rig;
  CStubbornNikaku game(rig.set.get(), 0, nullptr);
  SystemRandom().Seed(kSeed);
  game.TakeContext();
  game.Init();
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game.board[Cell(1, 1)]), CMiniGameMahjongCommon::Kind(game.board[Cell(2, 1)]));
  EXPECT_TRUE(game.HasRemovablePair());
}

TEST_F(Nikaku, TheOpeningLastsAHundredAndFortyFiveFrames) {
  Open(8);
  rig_.Enter(game_, kSeed);
  rig_.RunUntil(game_, [&] { return game_->state != CMiniGameMahjongCommon::kOpening; });
  EXPECT_EQ(game_->openingCounter, 145);
}

TEST_F(Nikaku, PathsOfAtMostTwoTurns) {
  Open(8);
  struct SCase {
    const char* name;
    std::vector<std::string> rows;
    bool connects;
    int32_t kind;
  };
  const std::string full(20, '#');
  const std::string empty(20, '.');
  const std::vector<SCase> cases = {
      {"two kinds side by side", {full, full, "####ab##############", full, full, full, full, full, full, full}, false, 0},
      {"neighbours", {full, full, "####aa##############", full, full, full, full, full, full, full}, true, 0},
      {"above each other", {full, full, "####a###############", "####a###############", full, full, full, full, full, full}, true, 0},
      {"a row with room", {full, full, "##a...a#############", full, full, full, full, full, full, full}, true, 0},
      {"a tile between", {full, full, "##a#a###############", full, full, full, full, full, full, full}, false, 0},
      {"marks count as empty", {full, full, "##a--a##############", full, full, full, full, full, full, full}, true, 0},
      {"one turn", {full, full, "##a#################", "##.#################", "##...a##############", full, full, full, full, full}, true, 1},
      {"over the ring", {empty, "#a###a##############", full, full, full, full, full, full, full, full}, true, 2},
      {"three turns", {full, full, "##a#################", "##..################", "###.a###############", full, full, full, full, full}, false, 0},
  };
  for (const SCase& c : cases) {
    SetBoard(game_, c.rows);
    int32_t first = -1, second = -1;
    for (int32_t i = 0; i < 200; ++i) {
      if (game_->board[i] > 0 && game_->board[i] != kFiller) {
        (first < 0 ? first : second) = i;
      }
    }
    ASSERT_GE(second, 0) << c.name;
    EXPECT_EQ(game_->CanConnect(first, second), c.connects) << c.name;
    EXPECT_EQ(game_->CanConnect(second, first), c.connects) << c.name;
    if (c.connects) {
      EXPECT_EQ(game_->pathKind, c.kind) << c.name;
    }
  }
  // The corners found: one turn at (2, 4); over the ring at (1, 0) and (5, 0).
  SetBoard(game_, cases[6].rows);
  ASSERT_TRUE(game_->CanConnect(Cell(2, 2), Cell(5, 4)));
  EXPECT_EQ(game_->corners[0][0], 2);
  EXPECT_EQ(game_->corners[0][1], 4);
  SetBoard(game_, cases[7].rows);
  ASSERT_TRUE(game_->CanConnect(Cell(1, 1), Cell(5, 1)));
  EXPECT_EQ(game_->corners[0][0], 1);
  EXPECT_EQ(game_->corners[0][1], 0);
  EXPECT_EQ(game_->corners[1][0], 5);
  EXPECT_EQ(game_->corners[1][1], 0);
  // Straight lines: a point with itself is clear, points off a line are not.
  EXPECT_TRUE(game_->IsLineClear(3, 3, 3, 3, true));
  EXPECT_FALSE(game_->IsLineClear(0, 0, 1, 1, false));
}

TEST_F(Nikaku, SelectingCancellingAndARefusedPair) {
  Open(8);
  SetBoard(game_, {"", ".a#a..b.............", "......b............."});
  EXPECT_EQ(ClickCell(1, 1), CMiniGameBase::kSoundClick);
  EXPECT_EQ(game_->selected, Cell(1, 1));
  // A tile between them on the row, the ring above is the way: accepted.
  // First a refused pair: a and b do not match.
  EXPECT_EQ(ClickCell(6, 1), -1);
  EXPECT_EQ(game_->selected, Cell(1, 1));
  rig_.RightClick();
  rig_.Frame(game_);
  EXPECT_EQ(game_->selected, -1);
  EXPECT_EQ(Pair(1, 1, 3, 1), (std::vector<int32_t>{CMiniGameBase::kSoundClick, CMiniGameBase::kSoundGood}));
  EXPECT_EQ(game_->board[Cell(1, 1)], -1);
  EXPECT_EQ(game_->board[Cell(3, 1)], -1);
}

TEST_F(Nikaku, AClickDuringThePathRemovesAtOnce) {
  Open(8);
  SetBoard(game_, {"", ".a#a..bb"});
  ClickCell(1, 1);
  ClickCell(3, 1);
  ASSERT_EQ(game_->state, CMiniGameNikaku::kRemove);
  rig_.ClickFrame(game_, 1, 1);
  EXPECT_EQ(game_->state, CMiniGameMahjongCommon::kPlay);
  EXPECT_EQ(game_->board[Cell(3, 1)], -1);
}

TEST_F(Nikaku, TheSpecialKindsMakeEveryTileFall) {
  Open(8);
  SetBoard(game_, {"", "..a.......", "..-.......", "..b..SS...", "..-.......", "..c.......", "", "", "..b..a....."});
  ASSERT_EQ(Pair(5, 3, 6, 3), (std::vector<int32_t>{CMiniGameBase::kSoundClick, CMiniGameBase::kSoundGood}));
  // Every mark is gone and every tile lies on the ones below it.
  for (int32_t row = 1; row <= 8; ++row) {
    for (int32_t column = 1; column <= 18; ++column) EXPECT_GE(game_->board[Cell(column, row)], 0);
  }
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game_->board[Cell(2, 8)]), 1);
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game_->board[Cell(2, 7)]), 2);
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game_->board[Cell(2, 6)]), 1);
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game_->board[Cell(2, 5)]), 0);
  EXPECT_EQ(game_->board[Cell(2, 4)], 0);
  EXPECT_FALSE(game_->gameOver);
}

TEST_F(Nikaku, TheLastPairClearsAndABoardWithoutPairsIsOver) {
  Open(8);
  SetBoard(game_, {"", "....aa"});
  EXPECT_EQ(Pair(4, 1, 5, 1), (std::vector<int32_t>{0, 1, CMiniGameBase::kSoundClear}));
  EXPECT_TRUE(game_->cleared);
  rig_.Enter(game_, kSeed);
  rig_.ClickFrame(game_, 1, 1);
  rig_.ClickFrame(game_, 1, 1);
  SetBoard(game_, {"", "....aa..b..c"});
  EXPECT_EQ(Pair(4, 1, 5, 1), (std::vector<int32_t>{0, 1, CMiniGameBase::kSoundGameOver}));
  EXPECT_TRUE(game_->gameOver);
}

TEST_F(Nikaku, HintsMarkEveryTileWithAPartnerSixTimes) {
  Open(8);
  SetBoard(game_, {"", ".aa.b", "", "", "", "", "", "", "........c"});
  rig_.MiddleClick();
  rig_.Frame(game_);
  EXPECT_EQ(game_->state, CMiniGameMahjongCommon::kHintShow);
  EXPECT_EQ(game_->hintsLeft, 5);
  EXPECT_EQ(game_->marks[Cell(1, 1)], 1);
  EXPECT_EQ(game_->marks[Cell(2, 1)], 1);
  EXPECT_EQ(game_->marks[Cell(4, 1)], 0);
  EXPECT_EQ(game_->marks[Cell(8, 8)], 0);
  rig_.ClickFrame(game_, 1, 1);
  EXPECT_EQ(game_->state, CMiniGameMahjongCommon::kPlay);
  // The hint row: a left click on its tiles asks too.
  rig_.ClickFrame(game_, game_->hintRowX + 3, game_->hintRowY + 3);
  EXPECT_EQ(game_->hintsLeft, 4);
  game_->hintsLeft = 0;
  game_->state = CMiniGameMahjongCommon::kPlay;
  rig_.MiddleClick();
  rig_.Frame(game_);
  EXPECT_EQ(game_->state, CMiniGameMahjongCommon::kPlay);
}

TEST_F(Kushi, SegmentsFullOfTilesDiagonalNeighboursAndNothingElse) {
  Open(9);
  struct SCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t a, b;
    bool skewers;
  };
  const std::string fullRow = ".a################a.";
  const std::vector<SCase> cases = {
      {"a full row of 18", {"", fullRow}, Cell(1, 1), Cell(18, 1), true},
      {"a hole between", {"", ".a#######.########a."}, Cell(1, 1), Cell(18, 1), false},
      {"a column with a hole", {"", "...a", "...#", "....", "...a"}, Cell(3, 1), Cell(3, 4), false},
      {"a full column", {"", "...a", "...#", "...#", "...a"}, Cell(3, 1), Cell(3, 4), true},
      {"diagonal neighbours", {"", "...a", "....a"}, Cell(3, 1), Cell(4, 2), true},
      {"two apart on a diagonal", {"", "...a", "....#", ".....a"}, Cell(3, 1), Cell(5, 3), false},
      {"different kinds", {"", "...ab"}, Cell(3, 1), Cell(4, 1), false},
  };
  for (const SCase& c : cases) {
    SetBoard(game_, c.rows);
    EXPECT_EQ(game_->CanSkewer(c.a, c.b), c.skewers) << c.name;
    EXPECT_EQ(game_->CanSkewer(c.b, c.a), c.skewers) << c.name;
  }
}

TEST_F(Kushi, ARowsEndsTakeTheWholeRowAndTheTilesAboveFall) {
  Open(9);
  SetBoard(game_, {"", "", "", "", "", "", "", ".bb", ".acdefghijklmnopqra"});
  EXPECT_EQ(Pair(1, 8, 18, 8), (std::vector<int32_t>{CMiniGameBase::kSoundClick, CMiniGameBase::kSoundGood}));
  EXPECT_EQ(game_->removedCount, 17);
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game_->removed[0]), 0);
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game_->removed[16]), 'r' - 'a');
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game_->board[Cell(1, 8)]), 1);
  EXPECT_EQ(CMiniGameMahjongCommon::Kind(game_->board[Cell(2, 8)]), 1);
  EXPECT_EQ(game_->board[Cell(1, 7)], 0);
  EXPECT_EQ(game_->state, CMiniGameMahjongCommon::kPlay);
}

TEST_F(Kushi, AnEmptiedColumnMakesEachRowCloseUpByItsOwnHoles) {
  Open(9);
  SetBoard(game_, {"", "", "", "", "", "..a", ".bc.e", ".dfgh", ".iajk"});
  const std::vector<int32_t> sounds = Pair(2, 5, 2, 8);
  EXPECT_EQ(sounds.back(), CMiniGameBase::kSoundGameOver);  // only single tiles are left
  auto kind = [&](int32_t column, int32_t row) { return CMiniGameMahjongCommon::Kind(game_->board[Cell(column, row)]); };
  EXPECT_EQ(kind(1, 6), 'b' - 'a');
  EXPECT_EQ(kind(2, 6), 'e' - 'a');
  EXPECT_EQ(kind(2, 7), 'g' - 'a');
  EXPECT_EQ(kind(3, 7), 'h' - 'a');
  EXPECT_EQ(kind(2, 8), 'j' - 'a');
  EXPECT_EQ(kind(3, 8), 'k' - 'a');
  EXPECT_EQ(game_->board[Cell(3, 6)], 0);
  EXPECT_EQ(game_->board[Cell(4, 8)], 0);
  EXPECT_TRUE(game_->gameOver);
}

TEST_F(Kushi, AKindLeftAloneGetsARemovedTileOfItsKindBack) {
  Open(9);
  SetBoard(game_, {"", "", "", "", "", "", "", "", ".abcaxb"});
  const int32_t b = game_->board[Cell(2, 8)];
  Pair(1, 8, 4, 8);
  // The removed list holds the tiles up to the second one clicked.
  ASSERT_EQ(game_->removedCount, 3);
  EXPECT_EQ(game_->removed[1], b);
  // The lone b got its removed partner back; the lone x and the gone c got nothing.
  int32_t bs = 0, tiles = 0;
  for (int32_t i = 0; i < 200; ++i) {
    if (game_->board[i] > 0) ++tiles;
    if (game_->board[i] == b) ++bs;
  }
  EXPECT_EQ(bs, 1);
  EXPECT_EQ(tiles, 3);
  EXPECT_EQ(game_->board[Cell(0, 0)], 0);
  EXPECT_TRUE(game_->state == CMiniGameMahjongCommon::kPlay || game_->gameOver);
}

TEST_F(Kushi, DealtBackTilesWaitWhileEveryColumnIsFullAtTheTop) {
  Open(9);
  SetBoard(game_, {"", ".abcdefghijklmnopqr", ".abcdefghijklmnopqr"});
  game_->redeal[0] = 1;
  game_->redeal[1] = 5;
  game_->redealCount = 2;
  game_->PlaceRedeal();
  EXPECT_EQ(game_->redealCount, 2);
  game_->board[Cell(7, 1)] = 0;
  game_->PlaceRedeal();
  EXPECT_EQ(game_->redealCount, 1);
  EXPECT_EQ(game_->redeal[0], 5);
  EXPECT_EQ(game_->board[Cell(7, 0)], 1);
  // It falls past every empty cell below it, as the tiles under it do.
  EXPECT_EQ(game_->fallDistance[Cell(7, 0)], 7);
}

TEST_F(Kushi, TheLastPairClears) {
  Open(9);
  SetBoard(game_, {"", "", "", "", "", "", "", "", ".aa"});
  EXPECT_EQ(Pair(1, 8, 2, 8), (std::vector<int32_t>{0, 1, CMiniGameBase::kSoundClear}));
  EXPECT_TRUE(game_->cleared);
}

}  // namespace
}  // namespace tsumugi
