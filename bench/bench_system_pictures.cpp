// Requests to the system-picture cache for pictures it already holds, as the
// interface parts ask for their buttons, frames and icons: every name once, in
// the order they were first asked for, on caches of 400 and 8,000 names
// (each first request loads nothing here: the game folder is empty, so every
// picture is cached unloaded). Ours is CSystemPictureCache::Get; the peer is
// std::unordered_map from the name to the picture. Beside them, 8,000 names
// chosen to fall into one window of the index under a known hash key: the
// cache's index is keyed by the process's own key, so they spread as any
// names do. For scale, they are also run once in a cache made with the
// process's key set to the known one, as an index under a fixed key would
// take them.
//
// Goals: a request costs the same at any count, and for chosen names as for
// any. The time per request grows from 400 names to 8,000 by at most 1.5
// times the peer's growth in the same run (or 1.5 where the peer's does not
// grow: a table that outgrows a cache costs any hash table more per request),
// and the time per request for the 8,000 chosen names is at most 1.5 times
// that for 8,000 names of one pattern. Each figure is the best of many runs, the
// sizes taking turns, so a busy machine slows a run but does not move the
// figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BenchGameFolder.h"
#include "ScalingGoal.h"
#include "base/CKeyedHash.h"
#include "graphics/CSystemPictureCache.h"
#include "graphics/PicturePacks.h"
#include "host/headless/HeadlessHost.h"
#include "lib/CraftedNames.h"

namespace {

using namespace tsumugi;
namespace fs = std::filesystem;

constexpr int kSmall = 400, kLarge = 8000;
constexpr int kRounds = 301;

// Names shaped like the interface's pictures ("menu3_button12_on").
std::string PictureName(uint64_t k) {
  static const char* const kStates[] = {"_on", "_off", "_push", "_frame"};
  return "menu" + std::to_string(k / 400) + "_button" + std::to_string(k % 100) + kStates[k / 100 % 4];
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// An empty game folder made the working folder, with the headless host.
class CEmptyGameFolder {
 public:
  CEmptyGameFolder() { OpenPicturePacks(); }
  ~CEmptyGameFolder() { ResetPictureLoading(); }

 private:
  bench::CBenchGameFolder folder_;
};

struct SResult {
  double oursNs = 1e30, peerNs = 1e30;
};
std::map<int, SResult> g_results;
SResult g_chosen, g_chosenUnderKnownKey;

// The key the chosen names were chosen under, and the names: of the same
// shape, their hashes under it have their low 16 bits below 2^10, so that in
// an index of up to 2^16 entries they all start within 2^10 entries.
constexpr SHashKey kKnownKey{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
std::vector<std::string> ChosenNames(int count) {
  return tools::NamesInOneWindow(static_cast<size_t>(count), (1u << 16) - 1, 1u << 10, PictureName,
                                 [](const std::string& name) {
                                   CKeyedHash hash(kKnownKey);
                                   hash.Add(name);
                                   return hash.Finish();
                                 });
}

std::vector<std::string> PatternNames(int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(PictureName(static_cast<uint64_t>(k)));
  return names;
}

// The peer's hash, so that it is asked with the name's bytes as they are,
// without making a string of them.
struct SNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// A cache holding the names, every picture cached unloaded, and the same
// names in a hash map as the peer.
struct SCache {
  explicit SCache(const std::vector<std::string>& names) : count(static_cast<int>(names.size())) {
    // Every first request reports its missing picture on the error output.
    const int savedErr = dup(2), null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    for (const std::string& name : names) cache.Get(name.c_str());
    dup2(savedErr, 2);
    close(null);
    close(savedErr);
    for (const std::string& name : names) peer.emplace(name, cache.Get(name.c_str()));
    // The names asked for lie side by side, as the keys of a setup list do.
    packed.assign(names.size() * 32, '\0');
    for (size_t i = 0; i < names.size(); ++i) names[i].copy(&packed[i * 32], 31);
  }
  const char* Name(int i) const { return &packed[static_cast<size_t>(i) * 32]; }

  int count;
  CSystemPictureCache cache;
  std::unordered_map<std::string, CPicture*, SNameHash, std::equal_to<>> peer;
  std::vector<char> packed;
};

// Every name requested once from ours, then from the peer; keeps the best times.
void Run(SCache& c, SResult& r, uintptr_t& sum) {
  auto t = std::chrono::steady_clock::now();
  for (int i = 0; i < c.count; ++i) sum += reinterpret_cast<uintptr_t>(c.cache.Get(c.Name(i)));
  r.oursNs = std::min(r.oursNs, Seconds(t) / c.count * 1e9);
  t = std::chrono::steady_clock::now();
  for (int i = 0; i < c.count; ++i) sum += reinterpret_cast<uintptr_t>(c.peer.find(std::string_view(c.Name(i)))->second);
  r.peerNs = std::min(r.peerNs, Seconds(t) / c.count * 1e9);
}

void BM_SystemPictureRequests(benchmark::State& state) {
  CEmptyGameFolder folder;
  SCache small(PatternNames(kSmall)), large(PatternNames(kLarge));
  const std::vector<std::string> chosenNames = ChosenNames(kLarge);
  SCache chosen(chosenNames);
  uintptr_t sum = 0;
  // The sizes take turns, one run each a round, so that a busy spell of the
  // machine falls on both, and neither is asked again straight after itself
  // (as a screen asks for its pictures among other work, not in a loop).
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    Run(small, g_results[kSmall], sum);
    Run(large, g_results[kLarge], sum);
    Run(chosen, g_chosen, sum);
    state.SetIterationTime(Seconds(t));
  }
  {
    const SHashKey processKey = CKeyedHash::ProcessKey();
    CKeyedHash::SetProcessKey(kKnownKey);
    SCache underKnownKey(chosenNames);
    CKeyedHash::SetProcessKey(processKey);
    Run(underKnownKey, g_chosenUnderKnownKey, sum);
  }
  benchmark::DoNotOptimize(sum);
  for (const auto& [count, r] : g_results) state.counters["ns_per_request_" + std::to_string(count)] = r.oursNs;
}

void PrintTable() {
  std::printf("\n%-10s %14s %16s %8s  %s\n", "names", "ours ns/req", "peer ns/req", "x peer", "peer");
  auto row = [](const std::string& what, const SResult& r) {
    std::printf("%-10s %14.1f %16.1f %8.2f  std::unordered_map<std::string, CPicture*>\n", what.c_str(), r.oursNs,
                r.peerNs, r.peerNs / r.oursNs);
  };
  for (const auto& [count, r] : g_results) row(std::to_string(count), r);
  row("chosen", g_chosen);
  row("known key", g_chosenUnderKnownKey);
  std::printf("Best run of each (%d rounds, the sizes taking turns): every held name requested once, in the order "
              "first asked for. x peer: the peer's time over ours (above 1: faster than the peer). chosen: 8,000 names that "
              "fall into one window of the index under a known hash key; known key: the same in a cache made once "
              "with the process's key set to the known one.\n",
              kRounds);
  const auto small = g_results.find(kSmall), large = g_results.find(kLarge);
  const bool ran = small != g_results.end() && large != g_results.end();
  std::printf("Goal, a request costs the same at any count, but for what the caches give the peer too:\n");
  bool met = bench::PrintGrowthBesidePeerGoal("time per request (ns)", "8,000 names", ran ? large->second.oursNs : 0,
                                              "400 names", ran ? small->second.oursNs : 0,
                                              ran ? large->second.peerNs : 0, ran ? small->second.peerNs : 0);
  std::printf("Goal, names chosen against the index cost what any names do:\n");
  met = bench::PrintScalingGoal("time per request (ns)", "chosen", g_chosen.oursNs < 1e30 ? g_chosen.oursNs : 0,
                                "8,000 names", ran ? large->second.oursNs : 0) &&
        met;
  std::printf("All goals: %s\n", met ? "goal met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  return tsumugi::bench::RunRounds("SystemPictureRequests", BM_SystemPictureRequests, benchmark::kMicrosecond, kRounds,
                                   PrintTable, argc, argv);
}
