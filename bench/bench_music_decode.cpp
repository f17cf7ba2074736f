// The music players' Ogg Vorbis decoding (COggFileDecoder, as a music worker
// runs it) beside libvorbisfile's ov_read, the library a player would use to
// decode the same stream, both reading the same bytes through a FILE.
// The stream: ten seconds of 44,100 Hz stereo, chords over a noise bed, encoded
// at the quality game music is usually given.
// Two ways of decoding:
//   whole: the stream decoded from its headers to its end, again and again;
//   by the second: a second of audio at a time with a second's sleep after it,
//     as a music worker fills each half of its streaming buffer; the thread's
//     own CPU time is counted (the sleeps are not), as the share of one core it
//     takes to keep one piece playing.
// Counters: ms per second of audio and the share of one core for ours and the
// peer, and ratio = the peer's time / ours (above 1 ours is faster).
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numbers>
#include <thread>
#include <vector>

#include "lib/OggFixtures.h"
#include "platform/COggFileDecoder.h"

using namespace tsumugi;

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 10;
constexpr size_t kSecondBytes = size_t{kRate} * 4;

// Chords that change every second over a quiet noise bed, the right channel a
// little behind the left.
std::vector<int16_t> MusicLike() {
  std::vector<int16_t> pcm(size_t{kRate} * kSeconds * 2);
  const double roots[] = {220.0, 174.6, 261.6, 196.0};
  uint32_t x = 12345;
  for (size_t i = 0; i < pcm.size() / 2; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double root = roots[(i / kRate) % 4];
    auto chord = [&](double at) {
      return std::sin(2 * std::numbers::pi * root * at) + 0.6 * std::sin(2 * std::numbers::pi * root * 1.25 * at) +
             0.5 * std::sin(2 * std::numbers::pi * root * 1.5 * at);
    };
    x = x * 1664525u + 1013904223u;
    const double noise = (static_cast<double>(x >> 8) / 16777216.0 - 0.5) * 0.15;
    const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 0.25 * t);
    pcm[2 * i] = static_cast<int16_t>(std::lround((chord(t) * swell + noise) * 6000));
    pcm[2 * i + 1] = static_cast<int16_t>(std::lround((chord(t - 0.002) * swell - noise) * 6000));
  }
  return pcm;
}

const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = tools::EncodeOggVorbis(MusicLike(), 2, kRate, 0.4f);
  return stream;
}

FILE* OpenStream() {
  auto& s = Stream();
  return fmemopen(const_cast<uint8_t*>(s.data()), s.size(), "rb");
}

// Our decoder, as a music worker holds it: open on the file, chunks until the
// want is met; at the end of the stream it starts it again (a looping piece).
class COurs {
 public:
  COurs() { Reopen(); }
  ~COurs() {
    decoder_.Close();
    if (file_) std::fclose(file_);
  }
  size_t Take(uint8_t* out, size_t want) {
    size_t got = 0;
    while (got < want) {
      const int32_t n = decoder_.Decode();
      if (n <= 0) {
        if (!Reopen()) break;
        continue;
      }
      const size_t take = std::min(want - got, static_cast<size_t>(n));
      std::memcpy(out + got, decoder_.Output(), take);
      got += take;
    }
    return got;
  }

 private:
  bool Reopen() {
    decoder_.Close();
    if (file_) std::fclose(file_);
    file_ = OpenStream();
    return file_ && decoder_.Open(file_);
  }
  COggFileDecoder decoder_;
  FILE* file_ = nullptr;
};

// libvorbisfile the same way: ov_read of 16-bit little-endian signed PCM.
class CPeer {
 public:
  CPeer() { Reopen(); }
  ~CPeer() { ov_clear(&file_); }
  size_t Take(uint8_t* out, size_t want) {
    size_t got = 0;
    while (got < want) {
      int section = 0;
      const long n =
          ov_read(&file_, reinterpret_cast<char*>(out + got), static_cast<int>(want - got), 0, 2, 1, &section);
      if (n <= 0) {
        if (!Reopen()) break;
        continue;
      }
      got += static_cast<size_t>(n);
    }
    return got;
  }

 private:
  bool Reopen() {
    if (open_) ov_clear(&file_);  // closes the FILE it was given
    FILE* file = OpenStream();
    open_ = file && ov_open(file, &file_, nullptr, 0) == 0;
    if (file && !open_) std::fclose(file);
    return open_;
  }
  OggVorbis_File file_{};
  bool open_ = false;
};

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// False (the case skipped) when the encoder made no stream or a decoder
// cannot read it.
bool Ready(benchmark::State& state) {
  if (Stream().empty()) {
    state.SkipWithError("the encoder made no stream");
    return false;
  }
  std::vector<uint8_t> probe(kSecondBytes);
  if (COurs().Take(probe.data(), probe.size()) != probe.size() ||
      CPeer().Take(probe.data(), probe.size()) != probe.size()) {
    state.SkipWithError("a decoder did not read the stream");
    return false;
  }
  return true;
}

void Report(benchmark::State& state, double oursMs, double peerMs, double audioSeconds) {
  state.counters["kbit_per_s"] = static_cast<double>(Stream().size()) * 8 / 1000 / kSeconds;
  const double ours = oursMs / audioSeconds, peer = peerMs / audioSeconds;
  state.counters["ms_per_audio_s"] = ours;
  state.counters["core_%"] = ours / 10.0;
  state.counters["peer_ms"] = peer;
  state.counters["peer_core_%"] = peer / 10.0;
  state.counters["ratio"] = ours > 0 ? peer / ours : 0;
}

// The whole stream, ours and the peer taking turns in every iteration.
void BM_DecodeWhole(benchmark::State& state) {
  if (!Ready(state)) return;
  std::vector<uint8_t> out(kSecondBytes * kSeconds);
  double oursMs = 0, peerMs = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    {
      const double t0 = ThreadMs();
      COurs ours;
      ours.Take(out.data(), out.size());
      oursMs += ThreadMs() - t0;
    }
    benchmark::DoNotOptimize(out.data());
    {
      const double t0 = ThreadMs();
      CPeer peer;
      peer.Take(out.data(), out.size());
      peerMs += ThreadMs() - t0;
    }
    benchmark::DoNotOptimize(out.data());
    ++rounds;
  }
  Report(state, oursMs, peerMs, static_cast<double>(rounds * kSeconds));
}

// A second at a time with a second's sleep after it, the two taking turns.
void BM_DecodeBySecond(benchmark::State& state) {
  if (!Ready(state)) return;
  std::vector<uint8_t> out(kSecondBytes);
  COurs ours;
  CPeer peer;
  double oursMs = 0, peerMs = 0;
  int64_t seconds = 0;
  for (auto _ : state) {
    for (int i = 0; i < 6; ++i) {
      double t0 = ThreadMs();
      ours.Take(out.data(), out.size());
      oursMs += ThreadMs() - t0;
      std::this_thread::sleep_for(std::chrono::seconds(1));
      t0 = ThreadMs();
      peer.Take(out.data(), out.size());
      peerMs += ThreadMs() - t0;
      std::this_thread::sleep_for(std::chrono::seconds(1));
      ++seconds;
    }
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, oursMs, peerMs, static_cast<double>(seconds));
}

BENCHMARK(BM_DecodeWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBySecond)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
