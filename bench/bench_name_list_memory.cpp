// What a text list costs in memory against its file's size: lists of 0.5 M,
// 1 M and 3 M tokens of two bytes (the last also scrambled, ".fxf"), 1 M
// tokens of 16 bytes and 0.1 M of 100 bytes, one token a line, each read from
// its file (CNameList::LoadFile) into a list of the default size, then one key
// looked up (which builds the key index). For each: the file's bytes a token;
// the bytes the list holds after the load (its texts and slot table,
// CNameList::BytesHeld), at its peak during the load (the file's bytes read and
// the outgrown slot table included, CNameList::PeakBytesHeld) and with the key
// index; and the peak of every byte the process had from the heap during the
// load, counted by this program's own operator new. The peer is the same
// tokens read into a std::vector<std::string>, as a program would otherwise
// keep them, its heap peak counted the same way.
//
// Goals: at its peak during the load, a list holds at most its file's size
// and 16 bytes a token, and so does the process's heap; with the key index, at
// most the file's size and 32 bytes a token. (A fixed slot of 128 bytes a
// token meets none of them.) The figures are counts of bytes, so the machine's
// speed does not move them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BenchGameFolder.h"
#include "ScalingGoal.h"
#include "data/CNameList.h"
#include "data/ListScramble.h"

// The heap's bytes in use and their peak since the last Reset, as the
// allocator counts them (malloc_usable_size), for every operator new of the
// program.
namespace heap {

std::atomic<int64_t> g_live{0}, g_peak{0};

void* Take(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) return nullptr;
  const int64_t live = g_live += static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p;
}

// (The operators below hand their pointers here: what they had from malloc
// goes back to free, which the compiler cannot see through them.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void Give(void* p) {
  if (!p) return;
  g_live -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
#pragma GCC diagnostic pop

// Starts a new peak from what is in use now; returns that.
int64_t Reset() {
  g_peak = g_live.load();
  return g_live.load();
}

}  // namespace heap

void* operator new(size_t size) {
  if (void* p = heap::Take(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return heap::Take(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return heap::Take(size); }
void operator delete(void* p) noexcept { heap::Give(p); }
void operator delete[](void* p) noexcept { heap::Give(p); }
void operator delete(void* p, size_t) noexcept { heap::Give(p); }
void operator delete[](void* p, size_t) noexcept { heap::Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heap::Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heap::Give(p); }

namespace {

using namespace tsumugi;
struct SCase {
  const char* name;
  int64_t tokens;
  size_t length;  // bytes of each token
  bool scrambled;
};
constexpr SCase kCases[] = {
    {"0.5M x 2 B", 500'000, 2, false},  {"1M x 2 B", 1'000'000, 2, false}, {"3M x 2 B", 3'000'000, 2, false},
    {"3M x 2 B fxf", 3'000'000, 2, true}, {"1M x 16 B", 1'000'000, 16, false}, {"0.1M x 100 B", 100'000, 100, false},
};
constexpr double kPeakPerToken = 16, kIndexPerToken = 32;

struct SResult {
  int64_t tokens = 0, file = 0;
  int64_t held = 0, peak = 0, heapPeak = 0, withIndex = 0, peerPeak = 0;
  bool ran = false;
  double PerToken(int64_t bytes) const { return static_cast<double>(bytes) / static_cast<double>(tokens); }
};
SResult g_results[std::size(kCases)];

// The tokens of a case, one a line: distinct in their first bytes, filled out
// to the case's length.
std::string ListBytes(const SCase& c) {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string bytes;
  bytes.reserve(static_cast<size_t>(c.tokens) * (c.length + 1));
  for (int64_t t = 0; t < c.tokens; ++t) {
    std::string token;
    for (int64_t n = t; token.size() < c.length; n /= 36) token += kAlphabet[n % 36];
    bytes += token;
    bytes += '\n';
  }
  return bytes;
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The peer: the file read whole and its lines kept as strings.
std::vector<std::string> PeerLoad(const std::string& name) {
  std::vector<std::string> tokens;
  std::string bytes;
  {
    std::ifstream in(name, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t from = 0;
  for (size_t at = bytes.find('\n'); at != std::string::npos; from = at + 1, at = bytes.find('\n', from)) {
    tokens.emplace_back(bytes, from, at - from);
  }
  return tokens;
}

void Measure(size_t index) {
  const SCase& c = kCases[index];
  SResult& r = g_results[index];
  bench::CBenchGameFolder folder;
  std::string bytes = ListBytes(c);
  if (c.scrambled) ScrambleListBytes(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  const std::string name = c.scrambled ? "list.fxf" : "list.xtx";
  WriteFile(name, bytes);
  r.tokens = c.tokens;
  r.file = static_cast<int64_t>(bytes.size());
  bytes = std::string();

  int64_t base = heap::Reset();
  auto list = std::make_unique<CNameList>();
  list->LoadFile(name.c_str(), c.scrambled ? 1 : 0, 0);
  r.heapPeak = heap::g_peak - base;
  r.ran = list->Count() == c.tokens;
  r.held = static_cast<int64_t>(list->BytesHeld());
  r.peak = static_cast<int64_t>(list->PeakBytesHeld());
  benchmark::DoNotOptimize(list->SearchName(list->GetName(0)));
  r.withIndex = static_cast<int64_t>(list->BytesHeld());
  list.reset();

  if (!c.scrambled) {
    base = heap::Reset();
    std::vector<std::string> peer = PeerLoad(name);
    r.peerPeak = heap::g_peak - base;
    r.ran = r.ran && static_cast<int64_t>(peer.size()) == c.tokens;
  }
}

void BM_NameListMemory(benchmark::State& state) {
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    for (size_t i = 0; i < std::size(kCases); ++i) Measure(i);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
  }
  for (size_t i = 0; i < std::size(kCases); ++i) {
    state.counters[std::string(kCases[i].name) + " peak B/token"] = g_results[i].PerToken(g_results[i].heapPeak);
  }
}

void PrintTable() {
  std::printf("\n%-14s %9s %10s %11s %11s %11s %11s %11s %11s %8s  %s\n", "list", "tokens", "file MB", "file B/tok",
              "held B/tok", "peak B/tok", "heap B/tok", "index B/tok", "peer B/tok", "x peer", "peer");
  bool met = true;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const SResult& r = g_results[i];
    std::printf("%-14s %9lld %10.2f %11.2f %11.2f %11.2f %11.2f %11.2f", kCases[i].name,
                static_cast<long long>(r.tokens), static_cast<double>(r.file) / 1e6, r.PerToken(r.file),
                r.PerToken(r.held), r.PerToken(r.peak), r.PerToken(r.heapPeak), r.PerToken(r.withIndex));
    if (r.peerPeak > 0 && r.heapPeak > 0) {
      std::printf(" %11.2f %8.2f  std::vector<std::string>\n", r.PerToken(r.peerPeak),
                  static_cast<double>(r.peerPeak) / static_cast<double>(r.heapPeak));
    } else {
      std::printf(" %11s %8s\n", "-", "-");
    }
  }
  std::printf(
      "Bytes a token. held: what the list holds after the load (texts and slot table); peak: the most it held at "
      "once during the load (the file's bytes read and the outgrown slot table of %d slots included); heap: the "
      "peak of every heap byte the process had during the load; index: what the list holds after the first "
      "lookup built its key index. peer: the heap peak of reading the same file into a std::vector<std::string>; "
      "x peer: the peer's heap peak over ours (above 1: ours takes less).\n",
      CNameList::kDefaultCapacity);
  std::printf("Goals: at the peak of the load at most the file and %.0f bytes a token; with the key index at most "
              "the file and %.0f bytes a token:\n",
              kPeakPerToken, kIndexPerToken);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const SResult& r = g_results[i];
    const double file = r.PerToken(r.file);
    const double peakGoal = file + kPeakPerToken, indexGoal = file + kIndexPerToken;
    const bool ok = r.ran && r.PerToken(r.peak) <= peakGoal && r.PerToken(r.heapPeak) <= peakGoal &&
                    r.PerToken(r.withIndex) <= indexGoal;
    met = met && ok;
    std::printf("  %-14s peak %7.2f, heap %7.2f (at most %7.2f); with the index %7.2f (at most %7.2f): %s\n",
                kCases[i].name, r.PerToken(r.peak), r.PerToken(r.heapPeak), peakGoal, r.PerToken(r.withIndex),
                indexGoal, !r.ran ? "NOT met (not run)" : ok ? "goal met" : "NOT met");
  }
  std::printf("All goals: %s\n", met ? "goal met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  return tsumugi::bench::RunRounds("NameListMemory", BM_NameListMemory, benchmark::kMillisecond, 1, PrintTable,
                                   argc, argv);
}
