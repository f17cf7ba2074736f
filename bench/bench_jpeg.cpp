// The engine's JPEG body decoder (integer and floating-point transforms) beside
// the system's libjpeg decoding the same baseline streams into the same 32-bit
// pixels (fast integer transform, chroma repeated without filtering, the work
// the engine's decoder does). Pictures: a noisy test picture (entropy decoding
// dominates) and a smooth one. Prints the speed of each path relative to
// libjpeg at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graphics/CPicture.h"
#include "graphics/JpegBody.h"
#include "lib/JpegFixtures.h"

namespace {

using tsumugi::tools::EJpegReferenceDct;

struct SStream {
  std::string name;
  int32_t width;
  int32_t height;
  std::vector<uint8_t> bytes;
};

// A smooth picture like most game art: gradients and flat shapes, no noise.
std::vector<uint32_t> SmoothImage(int32_t w, int32_t h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint32_t r = static_cast<uint32_t>(x * 255 / w);
      uint32_t g = static_cast<uint32_t>(y * 255 / h);
      uint32_t b = ((x / 97 + y / 61) % 3) * 100;
      int32_t dx = x - w / 3;
      int32_t dy = y - h / 2;
      if (dx * dx + dy * dy < h * h / 9) r = 240, g = 200, b = 170;
      px[static_cast<size_t>(y) * w + x] = r << 16 | g << 8 | b;
    }
  }
  return px;
}

std::vector<SStream>& Streams() {
  static std::vector<SStream> streams = [] {
    std::vector<SStream> list;
    const struct {
      int32_t w, h;
      int lumaH, lumaV;
      bool smooth;
      const char* kind;
    } kinds[] = {
        {800, 600, 2, 2, false, "420"},          {800, 600, 1, 1, false, "444"},
        {1920, 1080, 2, 2, false, "420"},        {1920, 1080, 1, 1, false, "444"},
        {1920, 1080, 2, 2, true, "420_smooth"},  {1920, 1080, 1, 1, true, "444_smooth"},
    };
    for (const auto& k : kinds) {
      std::vector<uint32_t> image = k.smooth ? SmoothImage(k.w, k.h) : tsumugi::tools::MakeJpegTestImage(k.w, k.h, 11);
      tsumugi::tools::SJpegFixtureOptions o;
      o.lumaH = k.lumaH;
      o.lumaV = k.lumaV;
      o.quality = 85;
      list.push_back({std::to_string(k.w) + "x" + std::to_string(k.h) + "_" + k.kind, k.w, k.h,
                      tsumugi::tools::EncodeJpeg(k.w, k.h, image.data(), o)});
    }
    return list;
  }();
  return streams;
}

void Engine(benchmark::State& state, size_t index, int transform) {
  const SStream& s = Streams()[index];
  tsumugi::CreateJpegWorkAreas();
  tsumugi::SetJpegTransform(transform);
  tsumugi::CPicture picture;
  for (auto _ : state) {
    int r = tsumugi::DecodeJpegBody(&picture, s.bytes.data(), s.bytes.size());
    if (r != 1) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(picture.pixels);
    benchmark::ClobberMemory();
  }
  tsumugi::SetJpegTransform(1);
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(s.width) * s.height * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void Library(benchmark::State& state, size_t index) {
  const SStream& s = Streams()[index];
  std::vector<uint32_t> out(static_cast<size_t>(s.width) * s.height);
  for (auto _ : state) {
    if (!tsumugi::tools::ReferenceDecodeJpegInto(s.bytes.data(), s.bytes.size(), EJpegReferenceDct::kFast, s.width,
                                                 s.height, out.data())) {
      state.SkipWithError("libjpeg failed");
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(s.width) * s.height * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// Collects the time of each run to print the ratios after the table.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nspeed relative to libjpeg (higher is faster; 1.00 = same speed):\n");
    for (const SStream& s : Streams()) {
      auto lib = times_.find("libjpeg_ifast/" + s.name);
      if (lib == times_.end()) continue;
      for (const char* path : {"integer", "float"}) {
        auto ours = times_.find(std::string("engine_") + path + "/" + s.name);
        if (ours == times_.end()) continue;
        std::printf("  %-16s %-8s %.2f\n", s.name.c_str(), path, lib->second / ours->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (size_t i = 0; i < Streams().size(); ++i) {
    const std::string& name = Streams()[i].name;
    benchmark::RegisterBenchmark(("engine_integer/" + name).c_str(), Engine, i, 1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("engine_float/" + name).c_str(), Engine, i, 0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("libjpeg_ifast/" + name).c_str(), Library, i)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  tsumugi::ReleaseJpegWorkAreas();
  return 0;
}
