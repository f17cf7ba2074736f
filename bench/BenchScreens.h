// What the drawing benchmarks share: a screen of noise installed as the
// drawing target, and the frame budget: each case reports the time of one
// drawing as a fraction of the 50 ms frame, and after the table a summary
// lists every case's fraction against the goal at 1920 x 1080.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graphics/ScreenPixels.h"

namespace tsumugi::bench {

// Fills pixels (a w x h screen and its two spare rows) with noise and installs
// them as ScreenPixels, the clip window over the whole screen; spans, when
// given, becomes the span table.
inline void InstallNoiseScreen(std::vector<uint32_t>& pixels, int32_t w, int32_t h, uint8_t* spans = nullptr) {
  pixels.resize(static_cast<size_t>(w) * (h + 2));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFF;
  ScreenPixels.width = w;
  ScreenPixels.height = h;
  ScreenPixels.pixels = pixels.data();
  if (spans) ScreenPixels.spanTable = spans;
  ClipWindow = {0, 0, w, h};
}

constexpr double kFrameSeconds = 0.050;
constexpr double kGoal = 0.2;

// The fraction of the 50 ms frame each case took in its final run, by case
// name and screen size.
inline std::map<std::string, double>& Fractions() {
  static std::map<std::string, double> fractions;
  return fractions;
}

inline void RecordFraction(const benchmark::State& state, const char* name, double fraction) {
  Fractions()[std::string(name) + " " + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1))] =
      fraction;
}

inline void PrintSummary() {
  std::printf("\nFraction of the 50 ms frame (goal under %.2f at 1920x1080):\n", kGoal);
  for (const auto& [name, fraction] : Fractions()) {
    const bool full = name.find("1920x1080") != std::string::npos;
    std::printf("  %-40s %6.3f  (%5.2f ms)%s\n", name.c_str(), fraction, fraction * kFrameSeconds * 1000,
                !full ? "" : fraction < kGoal ? "  goal met" : "  OVER the goal");
  }
}

// The body of a benchmark program's main: the benchmarks named on the command
// line, then the summary.
inline int RunBenchmarksAndSummary(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}

}  // namespace tsumugi::bench
