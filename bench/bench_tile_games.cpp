// The tile-pairing games' searches at the largest board there is (144 tiles on
// rows 1-8, columns 1-18): the check for a removable pair that ends every move
// and the hint that pairs every tile, for the two-turn and the skewer game, on
// a freshly dealt board, on a full board without a single removable pair (every
// pair of every kind tried) and on the board a greedy player is left with when
// nothing more goes. Each case reports its time as a fraction of the 50 ms
// frame; the goal is under a tenth.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "base/SystemRandom.h"
#include "modes/minigames/CAllMiniGame.h"
#include "modes/minigames/CMiniGameKushi.h"
#include "modes/minigames/CMiniGameNikaku.h"

namespace {

using namespace tsumugi;

constexpr double kFrameSeconds = 0.050;
constexpr double kGoal = 0.1;

std::map<std::string, double>& Fractions() {
  static std::map<std::string, double> fractions;
  return fractions;
}

int32_t Cell(int32_t column, int32_t row) { return row * 20 + column; }

// A game of the type on an 800 x 600 screen, dealt from a fixed seed.
struct SRig {
  explicit SRig(int32_t type) : set(nullptr, 800, 600) {
    set.Create(type, 0, nullptr);
    game = dynamic_cast<CMiniGameMahjongCommon*>(set.Game(0));
    SystemRandom().Seed(20240601);
    game->TakeContext();
    game->Init();
  }
  CAllMiniGame set;
  CMiniGameMahjongCommon* game = nullptr;
};

// Kind (column + 5 row) mod 36: no kind twice in a row, a column or on a
// diagonal step, and none twice on one edge of the board, so neither game
// finds a pair.
void FillWithoutPairs(CMiniGameMahjongCommon* game) {
  std::fill(game->board, game->board + 200, 0);
  for (int32_t row = 1; row <= 8; ++row) {
    for (int32_t column = 1; column <= 18; ++column) game->board[Cell(column, row)] = (column + 5 * row) % 36 * 4 + 1;
  }
}

// Pairs taken away, the first the rule accepts each time, until none is left.
template <class Rule>
void PlayGreedily(CMiniGameMahjongCommon* game, Rule canRemove) {
  for (bool removed = true; removed;) {
    removed = false;
    for (int32_t a = 0; a < 200 && !removed; ++a) {
      for (int32_t b = a + 1; b < 200 && !removed; ++b) {
        if (game->board[a] > 0 && game->board[b] > 0 && canRemove(a, b)) {
          game->board[a] = game->board[b] = 0;
          removed = true;
        }
      }
    }
  }
}

template <class Op>
void Measure(benchmark::State& state, const std::string& name, Op op) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(op());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perRun = seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["frame"] = perRun / kFrameSeconds;
  Fractions()[name] = perRun / kFrameSeconds;
}

void CountTiles(benchmark::State& state, const CMiniGameMahjongCommon* game) {
  int32_t tiles = 0;
  for (int32_t v : game->board) tiles += v > 0 ? 1 : 0;
  state.counters["tiles"] = tiles;
}

void BM_TwoTurnDealtCheck(benchmark::State& state) {
  SRig rig(8);
  CountTiles(state, rig.game);
  Measure(state, "two-turn: check, dealt board", [&] { return rig.game->HasRemovablePair(); });
}
void BM_TwoTurnDealtHint(benchmark::State& state) {
  SRig rig(8);
  Measure(state, "two-turn: hint, dealt board", [&] { return (rig.game->MarkHints(), rig.game->marks[21]); });
}
void BM_TwoTurnNoPairCheck(benchmark::State& state) {
  SRig rig(8);
  FillWithoutPairs(rig.game);
  if (rig.game->HasRemovablePair()) state.SkipWithError("the board has a pair");
  Measure(state, "two-turn: check, full board, no pair", [&] { return rig.game->HasRemovablePair(); });
}
void BM_TwoTurnStuckCheck(benchmark::State& state) {
  SRig rig(8);
  auto* nikaku = static_cast<CMiniGameNikaku*>(rig.game);
  PlayGreedily(rig.game, [&](int32_t a, int32_t b) { return nikaku->CanConnect(a, b); });
  CountTiles(state, rig.game);
  Measure(state, "two-turn: check, greedy player stuck", [&] { return rig.game->HasRemovablePair(); });
}
void BM_SkewerDealtHint(benchmark::State& state) {
  SRig rig(9);
  Measure(state, "skewer: hint, dealt board", [&] { return (rig.game->MarkHints(), rig.game->marks[21]); });
}
void BM_SkewerNoPairCheck(benchmark::State& state) {
  SRig rig(9);
  FillWithoutPairs(rig.game);
  if (rig.game->HasRemovablePair()) state.SkipWithError("the board has a pair");
  Measure(state, "skewer: check, full board, no pair", [&] { return rig.game->HasRemovablePair(); });
}
void BM_SkewerStuckCheck(benchmark::State& state) {
  SRig rig(9);
  auto* kushi = static_cast<CMiniGameKushi*>(rig.game);
  PlayGreedily(rig.game, [&](int32_t a, int32_t b) { return kushi->CanSkewer(a, b); });
  CountTiles(state, rig.game);
  Measure(state, "skewer: check, greedy player stuck", [&] { return rig.game->HasRemovablePair(); });
}

BENCHMARK(BM_TwoTurnDealtCheck);
BENCHMARK(BM_TwoTurnDealtHint);
BENCHMARK(BM_TwoTurnNoPairCheck);
BENCHMARK(BM_TwoTurnStuckCheck);
BENCHMARK(BM_SkewerDealtHint);
BENCHMARK(BM_SkewerNoPairCheck);
BENCHMARK(BM_SkewerStuckCheck);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nFraction of the 50 ms frame (goal under %.2f):\n", kGoal);
  for (const auto& [name, fraction] : Fractions()) {
    std::printf("  %-40s %8.5f  (%7.4f ms)%s\n", name.c_str(), fraction, fraction * kFrameSeconds * 1000,
                fraction < kGoal ? "  goal met" : "  OVER the goal");
  }
  return 0;
}
