// The engine's JPEG body decoder (integer and floating-point transforms) beside
// libjpeg-turbo decoding the same baseline streams into the same 32-bit pixels.
// Peers:
// - libjpeg_ifast: the libjpeg interface, fast integer transform, chroma
//   repeated without filtering: the work the engine's decoder does.
// - tj_fastdct: tjDecompress2 with TJFLAG_FASTDCT (chroma filtered, the
//   library's default upsampling).
// - tj_fastdct_fastup: tjDecompress2 with TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE,
//   the same work as the engine again through the TurboJPEG interface.
// Pictures: a noisy test picture (entropy decoding dominates) and a smooth one.
// After the table the contenders run again interleaved (one decode of each in
// turn, many rounds; the streams the filter chose) and the ratios peer time / engine time of the median
// times are printed: above 1 the engine is faster.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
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
      int quality;
      bool smooth;
      const char* kind;
    } kinds[] = {
        {1280, 720, 2, 2, 90, false, "420_q90"},      {1280, 720, 2, 2, 90, true, "420_q90_smooth"},
        {800, 600, 2, 2, 85, false, "420"},           {800, 600, 1, 1, 85, false, "444"},
        {1920, 1080, 2, 2, 85, false, "420"},         {1920, 1080, 1, 1, 85, false, "444"},
        {1920, 1080, 2, 2, 85, true, "420_smooth"},   {1920, 1080, 1, 1, 85, true, "444_smooth"},
    };
    for (const auto& k : kinds) {
      std::vector<uint32_t> image = k.smooth ? SmoothImage(k.w, k.h) : tsumugi::tools::MakeJpegTestImage(k.w, k.h, 11);
      tsumugi::tools::SJpegFixtureOptions o;
      o.lumaH = k.lumaH;
      o.lumaV = k.lumaV;
      o.quality = k.quality;
      list.push_back({std::to_string(k.w) + "x" + std::to_string(k.h) + "_" + k.kind, k.w, k.h,
                      tsumugi::tools::EncodeJpeg(k.w, k.h, image.data(), o)});
    }
    return list;
  }();
  return streams;
}

// One decoder of one stream, called once per decode; false on a failure.
using FDecode = std::function<bool()>;

struct SContender {
  const char* name;
  bool peer;
  std::function<FDecode(const SStream&)> make;
};

FDecode EngineDecoder(const SStream& s, int transform) {
  auto picture = std::make_shared<tsumugi::CPicture>();
  return [&s, picture, transform] {
    tsumugi::SetJpegTransform(transform);
    int r = tsumugi::DecodeJpegBody(picture.get(), s.bytes.data(), s.bytes.size());
    tsumugi::SetJpegTransform(1);
    benchmark::DoNotOptimize(picture->Pixels32());
    return r == 1;
  };
}

FDecode LibjpegDecoder(const SStream& s) {
  auto out = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(s.width) * s.height);
  return [&s, out] {
    bool ok = tsumugi::tools::ReferenceDecodeJpegInto(s.bytes.data(), s.bytes.size(), EJpegReferenceDct::kFast,
                                                      s.width, s.height, out->data());
    benchmark::DoNotOptimize(out->data());
    return ok;
  };
}

FDecode TurboDecoder(const SStream& s, int flags) {
  auto out = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(s.width) * s.height);
  std::shared_ptr<void> handle(tjInitDecompress(), [](void* h) {
    if (h) tjDestroy(h);
  });
  return [&s, out, handle, flags] {
    int r = tjDecompress2(handle.get(), s.bytes.data(), static_cast<unsigned long>(s.bytes.size()),
                          reinterpret_cast<unsigned char*>(out->data()), s.width, s.width * 4, s.height, TJPF_BGRX,
                          flags);
    benchmark::DoNotOptimize(out->data());
    return r == 0;
  };
}

const std::vector<SContender>& Contenders() {
  static const std::vector<SContender> list = {
      {"engine_integer", false, [](const SStream& s) { return EngineDecoder(s, 1); }},
      {"engine_float", false, [](const SStream& s) { return EngineDecoder(s, 0); }},
      {"libjpeg_ifast", true, LibjpegDecoder},
      {"tj_fastdct", true, [](const SStream& s) { return TurboDecoder(s, TJFLAG_FASTDCT); }},
      {"tj_fastdct_fastup", true,
       [](const SStream& s) { return TurboDecoder(s, TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE); }},
  };
  return list;
}

void Run(benchmark::State& state, const SContender* contender, const SStream* s) {
  FDecode decode = contender->make(*s);
  for (auto _ : state) {
    if (!decode()) state.SkipWithError("decode failed");
    benchmark::ClobberMemory();
  }
  state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(s->width) * s->height * state.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Every contender decodes the stream once in turn, for rounds of about half a
// second in all; gives each contender's median time.
std::vector<double> Interleaved(const SStream& s) {
  std::vector<FDecode> decoders;
  for (const SContender& c : Contenders()) decoders.push_back(c.make(s));
  for (FDecode& d : decoders) d();  // warm the caches and the tables
  std::vector<std::vector<double>> times(decoders.size());
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 400; ++round) {
    for (size_t i = 0; i < decoders.size(); ++i) {
      auto t0 = std::chrono::steady_clock::now();
      decoders[i]();
      times[i].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    if (round >= 20 && std::chrono::steady_clock::now() - start > std::chrono::seconds(3)) break;
  }
  std::vector<double> medians;
  for (auto& t : times) medians.push_back(Median(t));
  return medians;
}

// Notes the streams the table ran (the filter's choice), for the summary.
class CStreamReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      std::string name = r.benchmark_name();
      ran_.insert(name.substr(name.find('/') + 1));
    }
  }
  bool Ran(const std::string& stream) const { return ran_.count(stream) != 0; }

 private:
  std::set<std::string> ran_;
};

}  // namespace

int main(int argc, char** argv) {
  tsumugi::CreateJpegWorkAreas();
  for (const SStream& s : Streams()) {
    for (const SContender& c : Contenders()) {
      benchmark::RegisterBenchmark((std::string(c.name) + "/" + s.name).c_str(), Run, &c, &s)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  CStreamReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\npeer time / engine time, interleaved medians (above 1 the engine is faster):\n");
  std::printf("  %-22s %-8s", "stream", "engine");
  for (const SContender& c : Contenders()) {
    if (c.peer) std::printf(" %18s", c.name);
  }
  std::printf("\n");
  for (const SStream& s : Streams()) {
    if (!reporter.Ran(s.name)) continue;
    std::vector<double> t = Interleaved(s);
    for (size_t e = 0; e < Contenders().size(); ++e) {
      if (Contenders()[e].peer) continue;
      std::printf("  %-22s %-8s", s.name.c_str(), Contenders()[e].name + 7);
      for (size_t p = 0; p < Contenders().size(); ++p) {
        if (Contenders()[p].peer) std::printf(" %18.2f", t[p] / t[e]);
      }
      std::printf("\n");
    }
  }
  tsumugi::ReleaseJpegWorkAreas();
  return 0;
}
