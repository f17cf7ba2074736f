// Measures on mixed output: interleaved 16-bit stereo frames (left, right), as
// the headless audio device records them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tsumugi::testing {

enum EChannel { kLeft = 0, kRight = 1 };

inline size_t FrameCount(std::span<const int16_t> mixed) { return mixed.size() / 2; }

inline int16_t SampleAt(std::span<const int16_t> mixed, size_t frame, EChannel channel) {
  return mixed[frame * 2 + channel];
}

// Mean of one channel over frames [first, first + count).
inline double MeanLevel(std::span<const int16_t> mixed, EChannel channel, size_t first, size_t count) {
  double sum = 0;
  for (size_t i = first; i < first + count && i < FrameCount(mixed); ++i) sum += SampleAt(mixed, i, channel);
  return count ? sum / double(count) : 0.0;
}

// Root mean square of one channel over frames [first, first + count).
inline double RmsLevel(std::span<const int16_t> mixed, EChannel channel, size_t first, size_t count) {
  double sum = 0;
  for (size_t i = first; i < first + count && i < FrameCount(mixed); ++i) {
    const double s = SampleAt(mixed, i, channel);
    sum += s * s;
  }
  return count ? std::sqrt(sum / double(count)) : 0.0;
}

inline int PeakLevel(std::span<const int16_t> mixed, EChannel channel, size_t first, size_t count) {
  int peak = 0;
  for (size_t i = first; i < first + count && i < FrameCount(mixed); ++i) {
    const int s = std::abs(int(SampleAt(mixed, i, channel)));
    if (s > peak) peak = s;
  }
  return peak;
}

// Sign changes of one channel (from negative to non-negative) over the frames.
inline int RisingZeroCrossings(std::span<const int16_t> mixed, EChannel channel, size_t first, size_t count) {
  int n = 0;
  for (size_t i = first + 1; i < first + count && i < FrameCount(mixed); ++i) {
    if (SampleAt(mixed, i - 1, channel) < 0 && SampleAt(mixed, i, channel) >= 0) ++n;
  }
  return n;
}

// Level a gain of v hundredths of a decibel gives a full-scale value.
inline double Attenuated(double value, int32_t hundredthsOfDecibel) {
  return hundredthsOfDecibel <= -10000 ? 0.0 : value * std::pow(10.0, hundredthsOfDecibel / 2000.0);
}

}  // namespace tsumugi::testing
