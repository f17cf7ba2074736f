// Loading a large setup list and reading its keys, as start-up and a screen do:
// the list's bytes read into a list of the default size (CNameList::LoadBytes,
// so the growth from 1,000 slots is counted in), then every key of the list
// once (in file order) and as many keys the list does not hold (settings left
// at their defaults), on lists of about 25 kB, 0.2 MB and 2 MB. Ours is
// CNameList::SearchName, the index built by the first lookup counted in; the
// peer is std::unordered_map keyed by the letter-case-folded key, built the
// same way (first key wins) and looked up with the key folded per lookup, as a
// program would otherwise write it. Beside them the plain scan of the pairs,
// timed on a sample of the same lookups. Beside the 2 MB list, one as large
// whose keys were chosen to fall into one window of the index under a known
// hash key (a list written against the index): the list's index is keyed by
// the process's own key, so they spread as any keys do. For scale, the same
// list is also run once with the process's key set to the known one, as an
// index under a fixed key would take it.
//
// Goals: loading and reading are linear in the size of the list. The load time
// per megabyte at 2 MB is at most 1.5 times that at 0.2 MB. The time per key
// read grows from 0.2 MB to 2 MB by at most 1.5 times the peer's growth in the
// same run (or 1.5 where the peer's does not grow): a list of 2 MB outgrows a
// small cache, which costs every hash table more per key, while a lookup that
// turned superlinear would grow with the size. The list of chosen keys takes
// at most 1.5 times the ordinary 2 MB list's, both per megabyte loaded and per
// key read. Each figure is the best of many runs, each on a fresh list, the
// sizes taking turns, so a busy machine slows a run but does not move the
// figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CKeyedHash.h"
#include "base/Cp932.h"
#include "ScalingGoal.h"
#include "data/CNameList.h"
#include "lib/CraftedNames.h"

namespace {

using namespace tsumugi;

constexpr int64_t kSizes[] = {25'000, 200'000, 2'000'000};  // list bytes, about
constexpr int64_t kSmall = 200'000, kLarge = 2'000'000;     // the sizes the goals compare
constexpr int kScanSample = 2000;  // lookups the plain scan is timed on

// The sizes take turns in each round, so that a busy spell of the machine falls
// on all of them; a small list is run several times a round.
constexpr int kRounds = 15;
int RepeatsFor(int64_t bytes) { return static_cast<int>(std::max<int64_t>(1, kLarge / bytes / 2)); }

// Keys shaped like a screen's settings ("menu3button12x0ClickSound"), some
// written in other letter case, each with a number.
std::string KeyName(int k) {
  static const char* const kParts[] = {"PrintX", "PrintY", "ClickSound", "SizeX", "Picture", "AccelKey1"};
  std::string key = "menu" + std::to_string(k / 600) + "button" + std::to_string(k % 100) + "x" +
                    std::to_string(k / 100 % 6) + kParts[k % 6];
  if (k % 7 == 0) key[0] = 'M';
  return key;
}

struct SList {
  std::string bytes;
  std::vector<std::string> reads;  // present keys in order, then as many absent ones
};

// One pair of a list: the key, a blank, a number, a line end.
std::string PairLine(const std::string& key, size_t k) { return key + " " + std::to_string(k % 640) + "\r\n"; }

// A list of the pairs of those keys; it reads every key, then as many absent.
SList ListOf(const std::vector<std::string>& keys) {
  SList l;
  for (size_t k = 0; k < keys.size(); ++k) l.bytes += PairLine(keys[k], k);
  l.reads = keys;
  for (const std::string& key : keys) l.reads.push_back(key + "Off");
  return l;
}

SList MakeList(int64_t bytes) {
  std::vector<std::string> keys;
  for (int64_t size = 0; size < bytes; size += static_cast<int64_t>(PairLine(keys.back(), keys.size() - 1).size())) {
    keys.push_back(KeyName(static_cast<int>(keys.size())));
  }
  return ListOf(keys);
}

// The key the chosen keys were chosen under, and the chosen list: as many keys
// of the same shape whose hashes under it have their low 20 bits below 2^14,
// so that in an index of up to 2^20 entries they all start within 2^14 entries.
constexpr SHashKey kKnownKey{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
SList MakeChosenList(size_t pairs) {
  return ListOf(tools::NamesInOneWindow(
      pairs, (1u << 20) - 1, 1u << 14, [](uint64_t k) { return KeyName(static_cast<int>(k)); },
      [](const std::string& key) { return Cp932NoCaseHash(key, kKnownKey); }));
}

// The lookup without the index: the first key of a complete pair equal
// without regard to letter case, scanned from the start.
int ScanName(const CNameList& list, const char* key) {
  for (int i = 0; i + 1 < list.Count(); i += 2) {
    const char* slot = list.GetName(i);
    if (slot[0] != '\0' && Cp932EqualsNoCase(slot, key)) return i;
  }
  return -1;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct SResult {
  double oursNs = 1e30, peerNs = 1e30, scanNs = 0, loadMs = 1e30;
  int64_t bytes = 0, reads = 0;
  int runs = 0;
  double LoadMsPerMb() const { return loadMs / (static_cast<double>(bytes) / 1e6); }
};
std::map<int64_t, SResult> g_results;
SResult g_chosen, g_chosenUnderKnownKey;

// One run on a fresh list of the default size, so that its growth is in the
// load and the index is built inside the lookups; keeps the best times.
void Run(const SList& l, SResult& r, int64_t& found) {
  const double reads = static_cast<double>(l.reads.size());
  auto t = std::chrono::steady_clock::now();
  auto list = std::make_unique<CNameList>();
  list->LoadBytes(l.bytes.data(), l.bytes.size(), 0);
  r.loadMs = std::min(r.loadMs, Seconds(t) * 1e3);
  t = std::chrono::steady_clock::now();
  for (const std::string& key : l.reads) found += list->SearchName(key.c_str());
  r.oursNs = std::min(r.oursNs, Seconds(t) / reads * 1e9);
  // The peer: the same pairs into a hash map of folded keys, then the same reads.
  t = std::chrono::steady_clock::now();
  std::unordered_map<std::string, int> map;
  for (int i = 0; i + 1 < list->Count(); i += 2) map.emplace(Cp932AsciiLower(list->GetName(i)), i);
  for (const std::string& key : l.reads) {
    const auto it = map.find(Cp932AsciiLower(key));
    found += it == map.end() ? -1 : it->second;
  }
  r.peerNs = std::min(r.peerNs, Seconds(t) / reads * 1e9);
  ++r.runs;
}

void BM_SetupListLoadAndLookups(benchmark::State& state) {
  std::vector<SList> lists;
  for (int64_t size : kSizes) {
    lists.push_back(MakeList(size));
    SResult& r = g_results[size];
    r.bytes = static_cast<int64_t>(lists.back().bytes.size());
    r.reads = static_cast<int64_t>(lists.back().reads.size());
  }
  const SList chosen = MakeChosenList(lists.back().reads.size() / 2);
  for (SResult* r : {&g_chosen, &g_chosenUnderKnownKey}) {
    r->bytes = static_cast<int64_t>(chosen.bytes.size());
    r->reads = static_cast<int64_t>(chosen.reads.size());
  }
  int64_t found = 0;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    for (size_t s = 0; s < lists.size(); ++s) {
      for (int k = RepeatsFor(kSizes[s]); k > 0; --k) Run(lists[s], g_results[kSizes[s]], found);
    }
    Run(chosen, g_chosen, found);
    state.SetIterationTime(Seconds(t));
  }
  const SHashKey processKey = CKeyedHash::ProcessKey();
  CKeyedHash::SetProcessKey(kKnownKey);
  Run(chosen, g_chosenUnderKnownKey, found);
  CKeyedHash::SetProcessKey(processKey);
  // The plain scan on a sample spread over the reads (present and absent).
  for (size_t s = 0; s < lists.size(); ++s) {
    const SList& l = lists[s];
    CNameList list;
    list.LoadBytes(l.bytes.data(), l.bytes.size(), 0);
    const size_t step = std::max<size_t>(1, l.reads.size() / kScanSample);
    int sampled = 0;
    const auto t = std::chrono::steady_clock::now();
    for (size_t i = 0; i < l.reads.size(); i += step, ++sampled) found += ScanName(list, l.reads[i].c_str());
    g_results[kSizes[s]].scanNs = Seconds(t) / sampled * 1e9;
  }
  benchmark::DoNotOptimize(found);
  for (const auto& [size, r] : g_results) {
    const std::string tag = std::to_string(size / 1000) + "kB_";
    state.counters[tag + "load_ms_per_mb"] = r.LoadMsPerMb();
    state.counters[tag + "ns_per_key"] = r.oursNs;
  }
}

void PrintTable() {
  std::printf("\n%-10s %10s %6s %10s %12s %10s %12s %14s %8s %14s %10s  %s\n", "list", "pairs", "runs",
              "load ms", "load ms/MB", "keys read", "ours ns/key", "peer ns/key", "x peer", "scan ns/key", "x scan",
              "peer");
  auto row = [](const std::string& what, const SResult& r) {
    std::printf("%-10s %10lld %6d %10.2f %12.2f %10lld %12.1f %14.1f %8.2f %14.1f %10.1f  std::unordered_map\n",
                what.c_str(), static_cast<long long>(r.reads / 2), r.runs, r.loadMs, r.LoadMsPerMb(),
                static_cast<long long>(r.reads), r.oursNs, r.peerNs, r.peerNs / r.oursNs, r.scanNs,
                r.scanNs / r.oursNs);
  };
  for (const auto& [size, r] : g_results) row(std::to_string(r.bytes), r);
  row("chosen", g_chosen);
  row("known key", g_chosenUnderKnownKey);
  std::printf(
      "Best run of each. load: the list's bytes read into a list of the default size (%d slots). Keys read: every "
      "key of the list and as many it does not hold. x peer: the peer's time over ours (above 1: faster than the "
      "peer); the peer is std::unordered_map of folded keys, built and read the same way. scan: the plain scan of "
      "the pairs, timed on %d of the reads; x scan: its time over ours. chosen: a list as large whose keys fall into "
      "one window of the index under a known hash key, run under the process's key; known key: the same list run "
      "once with the process's key set to the known one.\n",
      CNameList::kDefaultCapacity, kScanSample);
  const auto small = g_results.find(kSmall), large = g_results.find(kLarge);
  const bool ran = small != g_results.end() && large != g_results.end();
  std::printf("Goal, loading is linear in the size of the list:\n");
  bool met = bench::PrintScalingGoal("load time per MB (ms/MB)", "2 MB", ran ? large->second.LoadMsPerMb() : 0,
                                     "0.2 MB", ran ? small->second.LoadMsPerMb() : 0);
  std::printf("Goal, the time per key read grows with the list no more than the peer's does (its growth is the "
              "caches'):\n");
  met = bench::PrintGrowthBesidePeerGoal("time per key read (ns)", "2 MB", ran ? large->second.oursNs : 0, "0.2 MB",
                                         ran ? small->second.oursNs : 0, ran ? large->second.peerNs : 0,
                                         ran ? small->second.peerNs : 0) &&
        met;
  std::printf("Goals, keys chosen against the index cost what ordinary keys do:\n");
  met = bench::PrintScalingGoal("load time per MB (ms/MB)", "chosen", g_chosen.runs ? g_chosen.LoadMsPerMb() : 0,
                                "2 MB", ran ? large->second.LoadMsPerMb() : 0) &&
        met;
  met = bench::PrintScalingGoal("time per key read (ns)", "chosen", g_chosen.runs ? g_chosen.oursNs : 0, "2 MB",
                                ran ? large->second.oursNs : 0) &&
        met;
  std::printf("All goals: %s\n", met ? "goal met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  return tsumugi::bench::RunRounds("SetupListLoadAndLookups", BM_SetupListLoadAndLookups, benchmark::kMillisecond,
                                   kRounds, PrintTable, argc, argv);
}
