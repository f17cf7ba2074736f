// The music room's spectrum against its 50 ms frame: one spectrum step at
// 1,024 points (window, transform, band levels) with 16 and 64 bands, beside
// FFTW's single-precision real transform of the same samples (the library a
// player of sound would otherwise pick), and the hand-over of the samples from
// a music worker thread (the spectrum command and its answer) while a tone
// plays. Counters: the step's share of the 50 ms frame in percent (goal under
// 1 %), x_fftw = the step's time / FFTW's transform with the same band
// levels; the hand-over in microseconds (goal under 1,000).
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "lib/OggFixtures.h"
#include "lib/ToolFiles.h"
#include "lib/WgqWriter.h"
#include "modes/extras/CCommonListenBGM.h"
#include "modes/extras/CFftTable.h"
#include "platform/CWaveMusic.h"

using namespace tsumugi;

namespace {

constexpr int32_t kPoints = 1024;
constexpr double kFrameMicroseconds = 50000.0;

// Music-like samples: a few tones and a little noise, as the copy hands them over.
std::vector<float> Samples() {
  std::vector<float> s(kPoints);
  uint32_t x = 1;
  for (int32_t i = 0; i < kPoints; ++i) {
    x = x * 214013u + 2531011u;
    const double t = i / 88200.0;
    s[static_cast<size_t>(i)] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * t) +
                                                   0.2 * std::sin(2 * M_PI * 2756 * t) +
                                                   0.05 * (((x >> 16) & 0x7FFF) / 16384.0 - 1.0));
  }
  return s;
}

void BM_SpectrumStep(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto bands = static_cast<int32_t>(state.range(0));
  const std::vector<float> samples = Samples();
  std::vector<float> window(kPoints), re(kPoints), im(kPoints);
  CCommonListenBGM::MakeWindow(kPoints, window.data());
  const std::vector<int32_t> starts = CCommonListenBGM::BandStartBins(kPoints, bands, 200, 10000);
  std::vector<int32_t> levels(static_cast<size_t>(bands));
  CFftTable fft;
  fft.Build(kPoints);
  int64_t steps = 0;
  Clock::duration spent{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::copy(samples.begin(), samples.end(), re.begin());
    CCommonListenBGM::BandLevels(kPoints, window.data(), re.data(), im.data(), fft, starts, levels.data());
    spent += Clock::now() - t0;
    ++steps;
    benchmark::DoNotOptimize(levels.data());
    benchmark::ClobberMemory();
  }
  // The same steps through FFTW (planned once, as a player would), with the same band levels.
  float* in = fftwf_alloc_real(kPoints);
  fftwf_complex* out = fftwf_alloc_complex(kPoints / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(kPoints, in, out, FFTW_MEASURE);
  const auto t0 = Clock::now();
  for (int64_t n = 0; n < steps; ++n) {
    for (int32_t i = 0; i < kPoints; ++i) in[i] = samples[static_cast<size_t>(i)] * window[static_cast<size_t>(i)];
    fftwf_execute(plan);
    for (int32_t b = 0; b < bands; ++b) {
      int32_t first = 0, count = 1;
      CCommonListenBGM::BandBins(starts, b, kPoints, &first, &count);
      float sum = 0.0f;
      for (int32_t k = first; k < first + count; ++k) {
        const float m = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]) / kPoints;
        sum += std::max(-100.0f, 20.0f * std::log10(m + 0.00001f));
      }
      levels[static_cast<size_t>(b)] = static_cast<int32_t>(sum / static_cast<float>(count) + 100.0f);
    }
    benchmark::DoNotOptimize(levels.data());
    benchmark::ClobberMemory();
  }
  const auto fftwTime = Clock::now() - t0;
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
  const double us = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(steps);
  const double fftwUs = std::chrono::duration<double, std::micro>(fftwTime).count() / static_cast<double>(steps);
  state.counters["step_us"] = us;
  state.counters["frame_%"] = us / kFrameMicroseconds * 100.0;
  state.counters["fftw_us"] = fftwUs;
  state.counters["x_fftw"] = fftwUs > 0 ? us / fftwUs : 0;
}

// A music player on the headless sound device playing a tone, the spectrum on.
struct SPlayingMusic {
  CHeadlessHost host;
  std::filesystem::path folder;
  std::unique_ptr<CWaveMusic> music;
  SPlayingMusic() {
    char pattern[] = "/tmp/tsumugi-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    std::filesystem::create_directories(folder / "wgq");
    const auto wgq = tools::EncodeWgq(tools::SineTone(4 * 44100, 2, 44100, 2756.25, 8000));
    if (!tools::WriteWholeFile((folder / "wgq" / "tone.wgq").string(), wgq) || chdir(pattern) != 0) std::abort();
    host.Install();
    host.audio.Open();
    music = std::make_unique<CWaveMusic>(&host.audio, 0);
    music->SpectrumOn();
    music->Play("tone", 0, 0, 0);
    host.audio.RenderMilliseconds(100);
  }
  ~SPlayingMusic() {
    music->Close();
    music.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_SampleHandOver(benchmark::State& state) {
  SPlayingMusic playing;
  std::vector<float> samples(kPoints);
  if (!playing.music->IsPlaying()) state.SkipWithError("the music does not play");
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{}, longest{};
  int64_t calls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    playing.music->GetSamplesFloat(samples.data(), kPoints, 0);
    const auto took = Clock::now() - t0;
    spent += took;
    longest = std::max(longest, took);
    ++calls;
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["handover_us"] = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(calls);
  state.counters["longest_us"] = std::chrono::duration<double, std::micro>(longest).count();
}

BENCHMARK(BM_SpectrumStep)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleHandOver)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
