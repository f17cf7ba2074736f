// The script machine's throughput on an expression-heavy loop (three
// assignments of several operators each, a comparison and a jump per round),
// beside the same arithmetic written as plain C++. The script benchmark
// reports instructions per second and, as the counter "ratio", plain C++'s
// time for one round over the machine's (below 1: an interpreter has no true
// peer in compiled code; plain C++ is the nearest).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGameFolder.h"
#include "script/CScript.h"
#include "script/CScriptCallBack.h"
#include "script/ScriptFormat.h"

using namespace tsumugi;

namespace {

constexpr int32_t kRounds = 10000;
constexpr int32_t kInstructionsPerRound = 5;

// Variables in a plain array; every other callback does nothing.
class CBenchOwner final : public CScriptCallBack {
 public:
  int SystemCommand(int32_t, int32_t, const char*, int32_t) override { return 0; }
  void SetCommandString(int32_t, int32_t, const char*) override {}
  void UserCommand(int32_t, int32_t, const int32_t*) override {}
  int UserFunction(int32_t, int32_t, const int32_t*) override { return 0; }
  int32_t GetVar(int32_t n) override { return static_cast<uint32_t>(n) < 2200 ? vars[n] : 0; }
  int32_t GetSystemVar(int32_t n) override { return GetVar(n); }
  void SetVar(int32_t n, int32_t v) override {
    if (static_cast<uint32_t>(n) < 2200) vars[n] = v;
  }
  int32_t vars[2200] = {};
};

uint32_t V(int32_t n) { return spt::kVariable | static_cast<uint32_t>(n); }
uint32_t N(int32_t x) { return spt::kNumber | (static_cast<uint32_t>(x) & 0xFFFF); }
uint32_t A(char c) { return spt::Operator(spt::kOpArith, c); }

// The loop:  L: v100 = v100 + 1
//               v101 = (v101 * 3 + v100) ^ (v100 & 255)
//               v102 = v102 + v101 % 7
//               if (v100 < rounds) jump L
//               yield
std::vector<uint32_t> LoopScript() {
  std::vector<uint32_t> w(spt::kHeaderWords, 0);
  auto expression = [&](uint32_t kind, uint32_t code, std::vector<uint32_t> tokens) {
    w.push_back(static_cast<uint32_t>(5 + tokens.size()));
    w.insert(w.end(), {kind, code, spt::kExpression, static_cast<uint32_t>(tokens.size())});
    w.insert(w.end(), tokens.begin(), tokens.end());
  };
  const uint32_t loop = static_cast<uint32_t>(w.size());
  expression(spt::kKindExpression, 0, {V(100), V(100), N(1), A('+'), A('=')});
  expression(spt::kKindExpression, 0,
             {V(101), V(101), N(3), A('*'), V(100), A('+'), V(100), N(255), A('&'), A('^'), A('=')});
  expression(spt::kKindExpression, 0, {V(102), V(102), V(101), N(7), A('%'), A('+'), A('=')});
  expression(spt::kKindControl, spt::kCtrlIf, {V(100), N(kRounds), spt::Operator(spt::kOpLess, '<')});
  w.insert(w.end(), {4, spt::kKindControl, spt::kCtrlJump, loop});
  w.insert(w.end(), {3, spt::kKindControl, spt::kCtrlYield});
  w.push_back(0);  // the end of the code
  w[spt::kHeaderLength] = spt::kHeaderWords;
  return w;
}

// A temporary game folder holding "spt\bench.spt", the working folder while it lives.
class CBenchFolder {
 public:
  CBenchFolder() {
    mkdir("spt", 0755);
    std::vector<uint32_t> words = LoopScript();
    spt::ScrambleWords(words.data(), words.size());
    FILE* f = std::fopen("spt/bench.spt", "wb");
    if (!f || std::fwrite(words.data(), 4, words.size(), f) != words.size()) std::abort();
    std::fclose(f);
  }

 private:
  bench::CBenchGameFolder folder_;
};

// The same rounds in plain C++, with the machine's wrapping arithmetic.
int32_t PlainRounds(int32_t* v) {
  uint32_t a = static_cast<uint32_t>(v[0]), b = static_cast<uint32_t>(v[1]), c = static_cast<uint32_t>(v[2]);
  do {
    a += 1;
    b = (b * 3u + a) ^ (a & 255u);
    c += static_cast<uint32_t>(static_cast<int32_t>(b) % 7);
  } while (static_cast<int32_t>(a) < kRounds);
  v[0] = static_cast<int32_t>(a);
  v[1] = static_cast<int32_t>(b);
  v[2] = static_cast<int32_t>(c);
  return v[2];
}

double PlainSecondsPerRound() {
  int32_t v[3];
  const int repeats = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    v[0] = v[1] = v[2] = 0;
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(PlainRounds(v));
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / (static_cast<double>(repeats) * kRounds);
}

void BM_ScriptLoop(benchmark::State& state) {
  CBenchFolder folder;
  CBenchOwner owner;
  CScript machine(&owner, 1024);
  if (machine.LoadScript("spt\\bench.spt") != 1) {
    state.SkipWithError("the script did not load");
    return;
  }
  machine.SetInstructionBudget(1 << 30);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    owner.vars[100] = owner.vars[101] = owner.vars[102] = 0;
    if (machine.Exec(spt::kHeaderWords) != static_cast<int>(spt::kCtrlYield)) {
      state.SkipWithError("the loop did not end in its yield");
      return;
    }
    benchmark::DoNotOptimize(owner.vars[102]);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double rounds = static_cast<double>(state.iterations()) * kRounds;
  state.counters["instructions/s"] = benchmark::Counter(rounds * kInstructionsPerRound, benchmark::Counter::kIsRate);
  state.counters["rounds/s"] = benchmark::Counter(rounds, benchmark::Counter::kIsRate);
  const double ours = rounds > 0 ? took.count() / rounds : 0;
  state.counters["ratio"] = ours > 0 ? PlainSecondsPerRound() / ours : 0;
}

void BM_PlainLoop(benchmark::State& state) {
  int32_t v[3];
  for (auto _ : state) {
    v[0] = v[1] = v[2] = 0;
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(PlainRounds(v));
  }
  state.counters["rounds/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRounds, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
