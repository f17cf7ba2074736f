// The whole-screen filters and the box and ellipse fills at 800 x 600 and
// 1920 x 1080, beside a plain memcpy of the same bytes (the memory-bandwidth
// bound of a pass over the screen) and, where one exists, pixman's nearest
// equivalent: pixman_fill for the solid box, a solid OVER for the translucent
// box and a solid ADD for the additive box. A summary of the ratios follows the
// usual table.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchScreens.h"
#include "graphics/CAllGeo.h"
#include "graphics/CAllGraphics.h"
#include "graphics/ScreenPixels.h"
#include "graphics/fills/CAddBoxFill.h"
#include "graphics/fills/CAddCircleFill.h"
#include "graphics/fills/CBoxFill.h"
#include "graphics/fills/CTransBoxFill.h"
#include "graphics/fills/CTransCircleFill.h"
#include "graphics/filters/CAddSub.h"
#include "graphics/filters/CFade.h"
#include "graphics/filters/CFillScreen.h"
#include "graphics/filters/CGrey.h"
#include "graphics/filters/CLayerGrey.h"
#include "graphics/filters/CLayerSepia.h"
#include "graphics/filters/CMulti.h"
#include "graphics/filters/CNega.h"

using namespace tsumugi;

namespace {

// One screen of the given size installed as ScreenPixels, with the filter and fill sets.
class CBenchScreen {
 public:
  CBenchScreen(int32_t w, int32_t h)
      : pixels_(static_cast<size_t>(w) * (h + 2)), source_(static_cast<size_t>(w) * h), spans_(static_cast<size_t>(h) * 32) {
    bench::InstallNoiseScreen(pixels_, w, h, spans_.data());
    source_.assign(pixels_.begin(), pixels_.begin() + static_cast<ptrdiff_t>(source_.size()));
    graphics_ = new CAllGraphics();
    geo_ = new CAllGeo(spans_.data());
  }
  ~CBenchScreen() {
    delete geo_;
    delete graphics_;
    ScreenPixels = SScreenPixels();
  }
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Source() const { return source_.data(); }
  size_t Bytes() const { return source_.size() * 4; }

 private:
  std::vector<uint32_t> pixels_, source_;
  std::vector<uint8_t> spans_;
  CAllGraphics* graphics_;
  CAllGeo* geo_;
};

template <class Op>
void RunOnScreen(benchmark::State& state, Op op) {
  const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  CBenchScreen screen(w, h);
  for (auto _ : state) {
    op(screen, w, h);
    benchmark::DoNotOptimize(screen.Pixels());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(screen.Bytes()));
}

// pixman's view of the screen and a solid source of (r, g, b) at alpha a (0-255), premultiplied.
struct SPixmanScreen {
  pixman_image_t* dst;
  pixman_image_t* solid;
  SPixmanScreen(CBenchScreen& s, int32_t w, int32_t h, int r, int g, int b, int a) {
    dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, s.Pixels(), w * 4);
    const auto channel = [a](int c) { return static_cast<uint16_t>(c * a * 0x101 / 255); };
    pixman_color_t colour = {channel(r), channel(g), channel(b), static_cast<uint16_t>(a * 0x101)};
    solid = pixman_image_create_solid_fill(&colour);
  }
  ~SPixmanScreen() {
    pixman_image_unref(solid);
    pixman_image_unref(dst);
  }
  void Composite(pixman_op_t op, int32_t w, int32_t h) const {
    pixman_image_composite32(op, solid, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
  }
};

// A solid colour composited over the whole screen by pixman.
void RunPixmanSolid(benchmark::State& state, pixman_op_t op, int r, int g, int b, int a) {
  const int32_t w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  CBenchScreen screen(w, h);
  SPixmanScreen pixman(screen, w, h, r, g, b, a);
  for (auto _ : state) {
    pixman.Composite(op, w, h);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(screen.Bytes()));
}

#define SCREEN_SIZES Args({800, 600})->Args({1920, 1080})

void BM_Memcpy(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen& s, int32_t, int32_t) { std::memcpy(s.Pixels(), s.Source(), s.Bytes()); });
}
BENCHMARK(BM_Memcpy)->SCREEN_SIZES;

// --- filters ----------------------------------------------------------------
void BM_Fade(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t, int32_t) { TheFade->Apply(60, 255, 128, 0, -1); });
}
void BM_FillScreen(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t, int32_t) { TheFillScreen->Apply(0, 0, 0); });
}
void BM_Multi(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t, int32_t) { TheMulti->Apply(100, 80, 60); });
}
void BM_AddSub(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t, int32_t) { TheAddSub->Apply(30, -30, 10); });
}
void BM_Grey(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t, int32_t) { TheGrey->Apply(); });
}
void BM_Nega(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t, int32_t) { TheNega->Apply(); });
}
void BM_LayerSepia(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t, int32_t) { TheLayerSepia->Apply(200, 255, 220, 160); });
}
void BM_LayerGrey(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t, int32_t) { TheLayerGrey->Apply(200); });
}
BENCHMARK(BM_Fade)->SCREEN_SIZES;
BENCHMARK(BM_FillScreen)->SCREEN_SIZES;
BENCHMARK(BM_Multi)->SCREEN_SIZES;
BENCHMARK(BM_AddSub)->SCREEN_SIZES;
BENCHMARK(BM_Grey)->SCREEN_SIZES;
BENCHMARK(BM_Nega)->SCREEN_SIZES;
BENCHMARK(BM_LayerSepia)->SCREEN_SIZES;
BENCHMARK(BM_LayerGrey)->SCREEN_SIZES;

// --- fills over the whole screen ----------------------------------------------
void BM_BoxFill(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t w, int32_t h) { TheBoxFill->Fill(0, 0, w, h, 10, 20, 30); });
}
void BM_PixmanFill(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen& s, int32_t w, int32_t h) { pixman_fill(s.Pixels(), w, 32, 0, 0, w, h, 0x0A141E); });
}
void BM_TransBoxFill(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t w, int32_t h) { TheTransBoxFill->Fill(0, 0, w, h, 255, 128, 0, 50); });
}
void BM_PixmanOverSolid(benchmark::State& state) { RunPixmanSolid(state, PIXMAN_OP_OVER, 255, 128, 0, 128); }
void BM_AddBoxFill(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t w, int32_t h) { TheAddBoxFill->Fill(0, 0, w, h, 40, 20, 10, 100); });
}
void BM_PixmanAddSolid(benchmark::State& state) { RunPixmanSolid(state, PIXMAN_OP_ADD, 40, 20, 10, 255); }
// The ellipse inscribed in the screen: about 79 % of its pixels.
void BM_TransCircleFill(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t w, int32_t h) {
    TheTransCircleFill->Fill(w / 2, h / 2, w / 2, h / 2, 255, 128, 0, 50);
  });
}
void BM_AddCircleFill(benchmark::State& state) {
  RunOnScreen(state, [](CBenchScreen&, int32_t w, int32_t h) {
    TheAddCircleFill->Fill(w / 2, h / 2, w / 2, h / 2, 40, 20, 10, 100);
  });
}
BENCHMARK(BM_BoxFill)->SCREEN_SIZES;
BENCHMARK(BM_PixmanFill)->SCREEN_SIZES;
BENCHMARK(BM_TransBoxFill)->SCREEN_SIZES;
BENCHMARK(BM_PixmanOverSolid)->SCREEN_SIZES;
BENCHMARK(BM_AddBoxFill)->SCREEN_SIZES;
BENCHMARK(BM_PixmanAddSolid)->SCREEN_SIZES;
BENCHMARK(BM_TransCircleFill)->SCREEN_SIZES;
BENCHMARK(BM_AddCircleFill)->SCREEN_SIZES;

// Collects each run's time so the summary can print the ratios.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintSummary() const {
    static const std::map<std::string, std::string> kPeers = {
        {"BM_BoxFill", "BM_PixmanFill"},
        {"BM_TransBoxFill", "BM_PixmanOverSolid"},
        {"BM_AddBoxFill", "BM_PixmanAddSolid"}};
    std::printf("\nratio = CPU time / memcpy of the same bytes (1.00 is the bandwidth bound); peer = time / pixman's\n");
    for (const char* size : {"800/600", "1920/1080"}) {
      const auto base = times_.find(std::string("BM_Memcpy/") + size);
      if (base == times_.end()) continue;
      for (const auto& [name, time] : times_) {
        const std::string suffix = std::string("/") + size;
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        const std::string kind = name.substr(0, name.size() - suffix.size());
        if (kind == "BM_Memcpy") continue;
        std::printf("%-20s %-10s x memcpy %5.2f", kind.c_str(), size, time / base->second);
        const auto peer = kPeers.find(kind);
        if (peer != kPeers.end()) {
          const auto peerTime = times_.find(peer->second + suffix);
          if (peerTime != times_.end()) std::printf("   x %s %5.2f", peer->second.c_str(), time / peerTime->second);
        }
        std::printf("\n");
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
