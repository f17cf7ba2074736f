// Goals that a cost grows linearly with the size of what is worked on: the
// cost per unit (per megabyte, per key, per request) at a large size at most
// kScalingGoal times that at a small size. The programs that check such a goal
// run their sizes in turns, round after round, and keep each size's best run,
// so that a busy spell of the machine falls on every size alike.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

namespace tsumugi::bench {

constexpr double kScalingGoal = 1.5;

// Prints the goal's line, the ratio and "goal met" or "NOT met"; true when met.
// A size that was not run (cost 0) does not meet it.
inline bool PrintScalingGoal(const char* what, const char* largeSize, double large, const char* smallSize,
                             double small) {
  const bool ran = small > 0 && large > 0;
  const double ratio = ran ? large / small : 0;
  const bool met = ran && ratio <= kScalingGoal;
  std::printf("  %-28s %10.2f at %s / %10.2f at %s = %5.2f (at most %.1f): %s\n", what, large, largeSize, small,
              smallSize, ratio, kScalingGoal, ran ? (met ? "goal met" : "NOT met") : "NOT met (not run)");
  return met;
}

// Goals that a lookup's time per key stays constant as its table grows, told
// apart from what the machine's caches do: a table that outgrows a cache costs
// more per key whatever its index, so the peer (a hash table of the same keys,
// run in the same rounds) sets the scale. The growth of our time per key from
// the small size to the large one is at most kScalingGoal times the peer's
// growth, or kScalingGoal where the peer's does not grow. A lookup that turns
// superlinear grows with the size, as no hash table's does.
// Prints the goal's line, both growths and "goal met" or "NOT met"; true when met.
inline bool PrintGrowthBesidePeerGoal(const char* what, const char* largeSize, double large, const char* smallSize,
                                      double small, double peerLarge, double peerSmall) {
  const bool ran = small > 0 && large > 0 && peerSmall > 0 && peerLarge > 0;
  const double growth = ran ? large / small : 0, peerGrowth = ran ? peerLarge / peerSmall : 0;
  const double bound = kScalingGoal * (peerGrowth > 1 ? peerGrowth : 1);
  const bool met = ran && growth <= bound;
  std::printf("  %-28s %10.2f at %s / %10.2f at %s = %5.2f (peer %5.2f; at most %.1f x max(1, peer) = %.2f): %s\n",
              what, large, largeSize, small, smallSize, growth, peerGrowth, kScalingGoal, bound,
              ran ? (met ? "goal met" : "NOT met") : "NOT met (not run)");
  return met;
}

// The body of main for one benchmark run for a number of rounds, each round
// timed by the benchmark itself; then the program's table and goals.
inline int RunRounds(const char* name, void (*run)(benchmark::State&), benchmark::TimeUnit unit, int rounds,
                     void (*printTable)(), int argc, char** argv) {
  benchmark::RegisterBenchmark(name, run)->UseManualTime()->Unit(unit)->Iterations(rounds);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  return 0;
}

}  // namespace tsumugi::bench
