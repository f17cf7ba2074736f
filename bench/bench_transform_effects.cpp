// The swirl of the movie warp (effect 105), the heaviest per-pixel layer
// effect, at 800 x 600 and 1920 x 1080, beside a plain memcpy of the same
// bytes. Each case reports "frame", its time as a fraction of the 50 ms frame;
// the aim is under a fifth of the frame at 1920 x 1080.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchScreens.h"
#include "effects/library/CEffectMovieWarp.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

using namespace tsumugi;

namespace {

using bench::kFrameSeconds;

// A screen of the given size installed as ScreenPixels and a masked picture of the same size.
class CBenchScreen {
 public:
  CBenchScreen(int32_t w, int32_t h) : pixels_(static_cast<size_t>(w) * (h + 2)), picture_(w, h, 1, 0) {
    // Noise pixels; a mask opaque inside and ramping down over a 16-pixel border, as a character's is.
    uint32_t* plane = picture_.WritePixels32();
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        const int32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
        plane[i] = static_cast<uint32_t>(i * 40503u) & 0x00FFFFFF;
        picture_.mask[i] = static_cast<uint8_t>(edge >= 16 ? 255 : edge * 16);
      }
    bench::InstallNoiseScreen(pixels_, w, h);
  }
  ~CBenchScreen() { ScreenPixels = SScreenPixels(); }
  const CPicture& Picture() const { return picture_; }
  uint32_t* Pixels() { return pixels_.data(); }
  size_t Bytes() const { return static_cast<size_t>(picture_.width) * picture_.height * 4; }

 private:
  std::vector<uint32_t> pixels_;
  CPicture picture_;
};

template <class Op>
void RunOnScreen(benchmark::State& state, const char* name, Op op) {
  const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  CBenchScreen screen(w, h);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    op(screen, w, h);
    benchmark::DoNotOptimize(screen.Pixels());
    benchmark::ClobberMemory();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(screen.Bytes()));
  state.counters["frame"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
  bench::RecordFraction(state, name, state.counters["frame"]);
}

void BM_PlainCopy(benchmark::State& state) {
  std::vector<uint32_t> source;
  RunOnScreen(state, "memcpy", [&source](CBenchScreen& s, int32_t w, int32_t h) {
    if (source.empty()) source.assign(static_cast<size_t>(w) * h, 0x00123456u);
    std::memcpy(s.Pixels(), source.data(), s.Bytes());
  });
}

// progress: 0 fully twisted .. 10000 unwound; opacity in percent.
void MovieWarp(benchmark::State& state, const char* name, int32_t progress, int32_t opacity) {
  CEffectMovieWarp effect(nullptr);
  RunOnScreen(state, name, [&](CBenchScreen& s, int32_t w, int32_t h) {
    CEffectMovieWarp::SWarp warp;
    warp.picture = &s.Picture();
    warp.centreX = warp.originX = w / 2;
    warp.centreY = warp.originY = h / 2;
    warp.twist = (10000 - progress) * 180 / 10000;
    warp.unit = std::max(std::min(w, h) / 2, 1) * 10;
    warp.scale = 1000;
    warp.opacity = opacity;
    effect.Draw(warp);
  });
}

void BM_MovieWarpTwisted(benchmark::State& state) { MovieWarp(state, "105 movie warp, twisted", 0, 100); }
void BM_MovieWarpHalfWayTranslucent(benchmark::State& state) {
  MovieWarp(state, "105 movie warp, half way at 60 %", 5000, 60);
}

BENCHMARK(BM_PlainCopy)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieWarpTwisted)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovieWarpHalfWayTranslucent)
    ->Args({800, 600})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarksAndSummary(argc, argv); }
