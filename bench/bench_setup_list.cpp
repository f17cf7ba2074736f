// Key lookups in a large setup list, as a screen reads its settings: every key
// of the list once (in file order) and as many keys the list does not hold
// (settings left at their defaults), on lists of 1,000 to 64,000 pairs (the
// largest about 1.7 MB). Ours is CNameList::SearchName, the index built by the
// first lookup counted in; the peer is std::unordered_map keyed by the
// letter-case-folded key, built the same way (first key wins) and looked up with
// the key folded per lookup, as a program would otherwise write it. Beside them
// the plain scan of the pairs (the lookup as it was before the index), timed
// on a sample of the same lookups. The table gives the time per key read: flat
// across the sizes means the lookups are linear in the number of keys read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Cp932.h"
#include "data/CNameList.h"

namespace {

using namespace tsumugi;

constexpr int kSizes[] = {1000, 8000, 64000};
constexpr int kScanSample = 2000;  // lookups the plain scan is timed on
constexpr int kRuns = 7;           // each a fresh list (loading the largest takes a good part of a second)

// Keys shaped like a screen's settings ("menu3button12ClickSound"), some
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

SList MakeList(int pairs) {
  SList l;
  for (int k = 0; k < pairs; ++k) l.bytes += KeyName(k) + " " + std::to_string(k % 640) + "\r\n";
  for (int k = 0; k < pairs; ++k) l.reads.push_back(KeyName(k));
  for (int k = 0; k < pairs; ++k) l.reads.push_back(KeyName(k) + "Off");
  return l;
}

// The lookup before the index: the first key of a complete pair equal without
// regard to letter case, scanned from the start.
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
  double oursNs = 0, peerNs = 0, scanNs = 0, loadMs = 0;
  int64_t bytes = 0, reads = 0;
};
std::map<int, SResult> g_results;

void BM_SetupKeyLookups(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  const SList l = MakeList(pairs);
  const double reads = static_cast<double>(l.reads.size());
  double ours = 1e30, peer = 1e30, load = 1e30;
  int64_t found = 0;
  for (auto _ : state) {
    // Ours: a fresh list each time, so the index is built inside the timing.
    auto t = std::chrono::steady_clock::now();
    CNameList list(128);
    list.LoadBytes(l.bytes.data(), l.bytes.size(), 0);
    load = std::min(load, Seconds(t));
    t = std::chrono::steady_clock::now();
    for (const std::string& key : l.reads) found += list.SearchName(key.c_str());
    ours = std::min(ours, Seconds(t));
    // The peer: the same pairs into a hash map of folded keys, then the same reads.
    t = std::chrono::steady_clock::now();
    std::unordered_map<std::string, int> map;
    for (int i = 0; i + 1 < list.Count(); i += 2) map.emplace(Cp932AsciiLower(list.GetName(i)), i);
    for (const std::string& key : l.reads) {
      const auto it = map.find(Cp932AsciiLower(key));
      found += it == map.end() ? -1 : it->second;
    }
    peer = std::min(peer, Seconds(t));
    state.SetIterationTime(ours);
  }
  // The plain scan on a sample spread over the reads (present and absent).
  CNameList list(128);
  list.LoadBytes(l.bytes.data(), l.bytes.size(), 0);
  const size_t step = std::max<size_t>(1, l.reads.size() / kScanSample);
  int sampled = 0;
  const auto t = std::chrono::steady_clock::now();
  for (size_t i = 0; i < l.reads.size(); i += step, ++sampled) found += ScanName(list, l.reads[i].c_str());
  const double scan = Seconds(t) / sampled;
  benchmark::DoNotOptimize(found);
  SResult& r = g_results[pairs];
  r = {ours / reads * 1e9, peer / reads * 1e9, scan * 1e9, load * 1e3, static_cast<int64_t>(l.bytes.size()),
       static_cast<int64_t>(l.reads.size())};
  state.counters["ns_per_key"] = r.oursNs;
  state.counters["peer_ns_per_key"] = r.peerNs;
  state.counters["x_peer"] = r.peerNs / r.oursNs;
  state.counters["scan_ns_per_key"] = r.scanNs;
}

void PrintTable() {
  std::printf("\n%-8s %10s %10s %12s %14s %8s %14s %10s %10s  %s\n", "pairs", "list bytes", "keys read",
              "ours ns/key", "peer ns/key", "x peer", "scan ns/key", "x scan", "load ms", "peer");
  for (const auto& [pairs, r] : g_results) {
    std::printf("%-8d %10lld %10lld %12.1f %14.1f %8.2f %14.1f %10.1f %10.1f  std::unordered_map\n", pairs,
                static_cast<long long>(r.bytes), static_cast<long long>(r.reads), r.oursNs, r.peerNs,
                r.peerNs / r.oursNs, r.scanNs, r.scanNs / r.oursNs, r.loadMs);
  }
  std::printf(
      "Best run of each. Keys read: every key of the list and as many it does not hold. x peer: the peer's time "
      "over ours (above 1: faster than the peer); the peer is std::unordered_map of folded keys, built and read "
      "the same way. scan: the plain scan of the pairs (the lookup before the index), timed on %d of the reads; "
      "x scan: its time over ours. Ours and the peer stay flat per key across the sizes (linear in the keys "
      "read); the scan grows with the list. load: reading the list's bytes into a list (not in the lookup times).\n",
      kScanSample);
}

}  // namespace

int main(int argc, char** argv) {
  for (int pairs : kSizes)
    benchmark::RegisterBenchmark("SetupKeyLookups", BM_SetupKeyLookups)
        ->Arg(pairs)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kRuns);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
