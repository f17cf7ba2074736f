// The blur layer effects (the full-screen blur, the picture blur and the
// mask-weighted character blur, each with the largest 16 x 16 kernel) and the
// radial zoom blur at 800 x 600 and 1920 x 1080, beside a plain memcpy of the
// same bytes. The full-screen and the picture blur are measured drawn anew
// (each drawing starts the effect again, so nothing kept serves) and still
// (the kept result put again, as a blur that does not change draws on every
// frame after its first two). There is no peer library doing these blurs;
// memcpy is the bound. The counter "frame" is the time of one drawing as a fraction of
// the 50 ms frame; the aim is under 0.2 at 1920 x 1080.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "BenchScreens.h"
#include "effects/CAllEffect.h"
#include "effects/CCommonEffect.h"
#include "graphics/CAllGeo.h"
#include "graphics/CAllGraphics.h"
#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

using namespace tsumugi;

namespace {

using bench::kFrameSeconds;
constexpr int32_t kLayer = 5;

// One screen of the given size with the drawing sets and an effect manager on it.
class CBenchScreen {
 public:
  CBenchScreen(int32_t w, int32_t h)
      : pixels_(static_cast<size_t>(w) * (h + 2)),
        source_(static_cast<size_t>(w) * h),
        spans_(static_cast<size_t>(h) * 32) {
    bench::InstallNoiseScreen(pixels_, w, h, spans_.data());
    source_.assign(pixels_.begin(), pixels_.begin() + static_cast<ptrdiff_t>(source_.size()));
    graphics_ = std::make_unique<CAllGraphics>();
    geo_ = std::make_unique<CAllGeo>(spans_.data());
    blitters_ = std::make_unique<CAllPicture>();
    manager_ = std::make_unique<CAllEffect>();
  }
  ~CBenchScreen() {
    manager_.reset();
    blitters_.reset();
    geo_.reset();
    graphics_.reset();
    ScreenPixels = SScreenPixels();
  }
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Source() const { return source_.data(); }
  size_t Bytes() const { return source_.size() * 4; }
  CAllEffect& Manager() { return *manager_; }

  // The layer shows a screen-sized patterned picture, with a mask plane when asked.
  void ShowPicture(bool masked) {
    const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
    CPicture* p = manager_->GetLayerPicture(kLayer);
    p->Release();
    p->Resize(w, h);
    uint32_t* plane = p->WritePixels32();
    for (int64_t i = 0; i < int64_t{w} * h; ++i) plane[i] = static_cast<uint32_t>(i * 40503u) & 0x00FFFFFF;
    if (masked && p->AllocMask(int64_t{w} * h)) {
      p->hasMask = 1;
      for (int64_t i = 0; i < int64_t{w} * h; ++i) p->mask[i] = static_cast<uint8_t>(i * 7 % 256);
    }
    p->loaded = 1;
    p->opaqueLeft = p->opaqueTop = 0;
    p->opaqueRight = w;
    p->opaqueBottom = h;
    CLayerRecord& r = manager_->records[kLayer];
    r.active = 1;
    r.picture = kLayer;
    r.currentSource = r.startSource = r.endSource = {0, 0, w, h};
    r.currentDest = r.startDest = r.endDest = {0, 0, w, h};
  }

 private:
  std::vector<uint32_t> pixels_, source_;
  std::vector<uint8_t> spans_;
  std::unique_ptr<CAllGraphics> graphics_;
  std::unique_ptr<CAllGeo> geo_;
  std::unique_ptr<CAllPicture> blitters_;
  std::unique_ptr<CAllEffect> manager_;
};

// Runs op once per iteration and reports the bytes and the mean time as a fraction of the frame.
template <class Op>
void Measure(benchmark::State& state, const char* name, const CBenchScreen& screen, Op op) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) op();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(screen.Bytes()));
  const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["frame"] = seconds / iterations / kFrameSeconds;
  bench::RecordFraction(state, name, seconds / iterations / kFrameSeconds);
}

// Effect `number` started with params on a screen-sized picture, drawn at its
// last frame: started again before every drawing unless still.
void RunEffect(benchmark::State& state, const char* name, int32_t number, std::vector<int32_t> params, bool masked,
               bool still = false) {
  const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  CBenchScreen screen(w, h);
  screen.ShowPicture(masked);
  CAllEffect& manager = screen.Manager();
  CLayerRecord& record = manager.records[kLayer];
  auto start = [&] {
    manager.StartEffect(kLayer, number, static_cast<int32_t>(params.size()), params.data());
    record.frame = record.total;
  };
  start();
  CCommonEffect* effect = manager.GetEffect(number);
  Measure(state, name, screen, [&] {
    if (!still) start();
    effect->Print(record, kLayer);
    benchmark::DoNotOptimize(screen.Pixels());
    benchmark::ClobberMemory();
  });
}

#define SCREEN_SIZES Args({800, 600})->Args({1920, 1080})

void BM_Memcpy(benchmark::State& state) {
  const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  CBenchScreen screen(w, h);
  Measure(state, "memcpy", screen, [&] {
    std::memcpy(screen.Pixels(), screen.Source(), screen.Bytes());
    benchmark::DoNotOptimize(screen.Pixels());
    benchmark::ClobberMemory();
  });
}
void BM_Bokashi(benchmark::State& state) { RunEffect(state, "77 full-screen blur", 77, {20, 16, 16}, false); }
void BM_BGBokashi(benchmark::State& state) { RunEffect(state, "126 picture blur", 126, {20, 16, 16}, false); }
void BM_CharaBokashi(benchmark::State& state) { RunEffect(state, "125 character blur", 125, {20, 16, 16}, true); }
void BM_BokashiStill(benchmark::State& state) {
  RunEffect(state, "77 full-screen blur, still", 77, {20, 16, 16}, false, true);
}
void BM_BGBokashiStill(benchmark::State& state) {
  RunEffect(state, "126 picture blur, still", 126, {20, 16, 16}, false, true);
}

// Zoom 150 % and blend 50 % about the screen's centre.
void BM_Bura(benchmark::State& state) {
  const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  RunEffect(state, "74 radial blur", 74, {20, w / 2, h / 2, 150, 150, 50, 50}, false);
}

BENCHMARK(BM_Memcpy)->SCREEN_SIZES;
BENCHMARK(BM_Bokashi)->SCREEN_SIZES;
BENCHMARK(BM_BGBokashi)->SCREEN_SIZES;
BENCHMARK(BM_CharaBokashi)->SCREEN_SIZES;
BENCHMARK(BM_BokashiStill)->SCREEN_SIZES;
BENCHMARK(BM_BGBokashiStill)->SCREEN_SIZES;
BENCHMARK(BM_Bura)->SCREEN_SIZES;

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarksAndSummary(argc, argv); }
