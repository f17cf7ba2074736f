// The sound mixer's cost per second of audio with 8, 16 and 32 playing buffers,
// mixed the way the audio callback mixes (2,048 frames at a time at 44,100 Hz),
// beside a plain saturating add of the same samples into the same output.
// Two kinds of buffers: 44,100 Hz stereo (music-like: no resampling needed) and
// 22,050 Hz mono (voices and sound effects: resampled, panned).
// Counters: ms per second of audio, the share of one core that is, and
// ratio = the plain add's time / the mixer's time over the same samples (above
// 1 the mixer is faster; the plain add is the nearest peer, it neither
// resamples nor pans).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/SoundMixer.h"

using namespace tsumugi;

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kCallbackFrames = 2048;

std::vector<int16_t> Noise(size_t samples, uint32_t seed) {
  std::vector<int16_t> s(samples);
  uint32_t x = seed;
  for (auto& v : s) {
    x = x * 214013u + 2531011u;
    v = static_cast<int16_t>((x >> 16) & 0x3FFF) - 0x2000;
  }
  return s;
}

// The samples the plain add sums: per buffer, the interleaved stereo output
// frames it contributes (mono samples doubled, 22,050 Hz samples repeated).
struct SBench {
  std::shared_ptr<CSoundMixer> mixer;
  std::vector<std::unique_ptr<ISoundBuffer>> buffers;
  std::vector<std::vector<int16_t>> streams;  // one second of stereo output each
};

SBench Make(int count, bool resampled) {
  SBench b;
  b.mixer = CSoundMixer::Make(kRate);
  for (int i = 0; i < count; ++i) {
    SWaveFormat f;
    f.channels = resampled ? 1 : 2;
    f.samplesPerSecond = resampled ? kRate / 2 : kRate;
    const uint32_t frames = f.samplesPerSecond;  // one second
    auto pcm = Noise(size_t(frames) * f.channels, 1234u + uint32_t(i));
    auto buffer = b.mixer->CreateBuffer(f, frames * f.BlockAlign(), false);
    buffer->Write(0, pcm.data(), frames * f.BlockAlign());
    buffer->SetVolume(-300 * (i % 4));
    buffer->SetPan(resampled ? (i % 3 - 1) * 1500 : 0);
    buffer->Play(true);
    std::vector<int16_t> stream(size_t(kRate) * 2);
    for (uint32_t j = 0; j < kRate; ++j) {
      const uint32_t src = resampled ? j / 2 : j;
      stream[2 * j] = pcm[size_t(src) * f.channels];
      stream[2 * j + 1] = pcm[size_t(src) * f.channels + (f.channels - 1)];
    }
    b.buffers.push_back(std::move(buffer));
    b.streams.push_back(std::move(stream));
  }
  return b;
}

// One second of output: every stream added with saturation, callback by callback.
void PlainAdd(const SBench& b, std::vector<int16_t>& out) {
  for (uint32_t start = 0; start < kRate; start += kCallbackFrames) {
    const uint32_t n = std::min(kCallbackFrames, kRate - start);
    int16_t* o = out.data() + size_t(start) * 2;
    std::fill(o, o + size_t(n) * 2, int16_t(0));
    for (const auto& s : b.streams) {
      const int16_t* p = s.data() + size_t(start) * 2;
      for (uint32_t k = 0; k < 2 * n; ++k) o[k] = static_cast<int16_t>(std::clamp(int32_t(o[k]) + p[k], -32768, 32767));
    }
  }
}

void MixSecond(CSoundMixer& mixer, std::vector<int16_t>& out) {
  for (uint32_t start = 0; start < kRate; start += kCallbackFrames) {
    mixer.Mix(out.data() + size_t(start) * 2, std::min(kCallbackFrames, kRate - start));
  }
}

void Run(benchmark::State& state, bool resampled) {
  using Clock = std::chrono::steady_clock;
  SBench b = Make(static_cast<int>(state.range(0)), resampled);
  std::vector<int16_t> out(size_t(kRate) * 2);
  Clock::duration mixed{};
  int64_t seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    MixSecond(*b.mixer, out);
    mixed += Clock::now() - t0;
    ++seconds;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // The same number of seconds through the plain add (the timed loop is over).
  const auto t0 = Clock::now();
  for (int64_t i = 0; i < seconds; ++i) {
    PlainAdd(b, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const auto plain = Clock::now() - t0;
  const double mixedMs = std::chrono::duration<double, std::milli>(mixed).count() / double(seconds);
  const double plainMs = std::chrono::duration<double, std::milli>(plain).count() / double(seconds);
  state.counters["ms_per_audio_s"] = mixedMs;
  state.counters["core_%"] = mixedMs / 10.0;
  state.counters["plain_ms"] = plainMs;
  state.counters["ratio"] = mixedMs > 0 ? plainMs / mixedMs : 0;
}

void BM_MixStereo44k(benchmark::State& state) { Run(state, false); }
void BM_MixMono22kResampled(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_MixStereo44k)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixMono22kResampled)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
