// Every blitter over a whole screen (800 x 600 and 1920 x 1080), measured beside
// pixman doing the nearest composite (SRC for copies, OVER through an a8 mask
// for masked blends, OVER with a solid mask for constant-alpha blends, ADD,
// nearest-scaled composites for the scaled puts) and beside a memcpy of one
// screen, the memory-bandwidth bound. A summary prints each ratio.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CAllPicture.h"
#include "graphics/ScreenPixels.h"

namespace {

using namespace tsumugi;

// One screen with two screen-sized pictures, their masks, indices and palettes,
// and pixman images over the same memory.
struct SFrame {
  int32_t w, h;
  std::vector<uint32_t> screen, a, b, argb, keyedArgb, opaqueArgb;
  std::vector<uint8_t> maskA, maskB, indicesA, indicesB;
  uint32_t paletteA[256], paletteB[256];
  pixman_indexed_t indexedA{}, indexedB{};
  pixman_image_t *dst = nullptr, *dstArgb = nullptr, *srcA = nullptr, *srcB = nullptr, *srcArgb = nullptr,
                 *srcKeyed = nullptr, *srcOpaque = nullptr, *mask8 = nullptr, *maskB8 = nullptr, *half = nullptr,
                 *solidMask = nullptr, *solidColour = nullptr, *c8A = nullptr, *c8B = nullptr,
                 *scaled = nullptr, *scaledArgb = nullptr, *scaledKeyed = nullptr;

  SFrame(int32_t width, int32_t height) : w(width), h(height) {
    const size_t n = static_cast<size_t>(w) * h;
    screen.assign(n + 2 * static_cast<size_t>(w), 0x00406080);
    a.resize(n);
    b.resize(n);
    argb.resize(n);
    keyedArgb.resize(n);
    opaqueArgb.resize(n);
    maskA.resize(n);
    maskB.resize(n);
    indicesA.resize(n);
    indicesB.resize(n);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    // A sprite: a disc with a soft edge, over a background of the key colour.
    const uint32_t key = 0x00FF00FF;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        double dx = x - w / 2.0, dy = y - h / 2.0;
        double edge = 0.45 * h - std::sqrt(dx * dx + dy * dy);
        int m = static_cast<int>(std::lround(std::clamp(edge * 32.0, 0.0, 255.0)));
        int mb = static_cast<int>(std::lround(std::clamp((0.45 * h - std::fabs(dx) * 0.6) * 16.0, 0.0, 255.0)));
        maskA[i] = static_cast<uint8_t>(m);
        maskB[i] = static_cast<uint8_t>(mb);
        uint32_t colour = (next() >> 8) & 0x00FFFFFF;
        a[i] = m == 0 ? key : colour;
        b[i] = (next() >> 8) & 0x00FFFFFF;
        argb[i] = colour | static_cast<uint32_t>(m) << 24;
        keyedArgb[i] = m == 0 ? 0 : colour | 0xFF000000u;
        opaqueArgb[i] = colour | 0xFF000000u;
        indicesA[i] = static_cast<uint8_t>(m == 0 ? 0 : next() >> 24);
        indicesB[i] = static_cast<uint8_t>(next() >> 24);
      }
    a[0] = key;
    for (int i = 0; i < 256; ++i) {
      paletteA[i] = (next() >> 8) & 0x00FFFFFF;
      paletteB[i] = (next() >> 8) & 0x00FFFFFF;
      indexedA.rgba[i] = paletteA[i] | 0xFF000000u;
      indexedB.rgba[i] = paletteB[i] | 0xFF000000u;
    }
    const int stride = w * 4;
    dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, screen.data(), stride);
    dstArgb = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, screen.data(), stride);
    srcA = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, a.data(), stride);
    srcB = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, b.data(), stride);
    srcArgb = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, argb.data(), stride);
    srcKeyed = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, keyedArgb.data(), stride);
    srcOpaque = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, opaqueArgb.data(), stride);
    mask8 = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(maskA.data()), w);
    maskB8 = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(maskB.data()), w);
    pixman_color_t halfAlpha = {0, 0, 0, 0x8000};
    solidMask = pixman_image_create_solid_fill(&halfAlpha);
    pixman_color_t red = {0xFFFF, 0x2000, 0x1000, 0xFFFF};
    solidColour = pixman_image_create_solid_fill(&red);
    c8A = pixman_image_create_bits(PIXMAN_c8, w, h, reinterpret_cast<uint32_t*>(indicesA.data()), w);
    c8B = pixman_image_create_bits(PIXMAN_c8, w, h, reinterpret_cast<uint32_t*>(indicesB.data()), w);
    pixman_image_set_indexed(c8A, &indexedA);
    pixman_image_set_indexed(c8B, &indexedB);
    // The scaled puts enlarge the top-left quarter twice.
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    auto scaledView = [&](uint32_t* bits, pixman_format_code_t format) {
      pixman_image_t* img = pixman_image_create_bits(format, w, h, bits, stride);
      pixman_image_set_transform(img, &t);
      pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
      return img;
    };
    scaled = scaledView(a.data(), PIXMAN_x8r8g8b8);
    scaledArgb = scaledView(argb.data(), PIXMAN_a8r8g8b8);
    scaledKeyed = scaledView(keyedArgb.data(), PIXMAN_a8r8g8b8);
  }
  ~SFrame() {
    for (pixman_image_t* img : {dst, dstArgb, srcA, srcB, srcArgb, srcKeyed, srcOpaque, mask8, maskB8, solidMask,
                                solidColour, c8A, c8B, scaled, scaledArgb, scaledKeyed})
      if (img) pixman_image_unref(img);
  }
  void Show() {
    ScreenPixels.width = w;
    ScreenPixels.height = h;
    ScreenPixels.pixels = screen.data();
    ClipWindow = {0, 0, w, h};
  }
  void Composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, pixman_image_t* to = nullptr) {
    pixman_image_composite32(op, src, mask, to ? to : dst, 0, 0, 0, 0, 0, 0, w, h);
  }
};

struct SCase {
  std::string name;
  std::function<void(SFrame&)> ours;
  std::function<void(SFrame&)> peer;
  std::string peerName;
};

#define ALL 0, 0, 0, 0, f.w, f.h

std::vector<SCase> Cases() {
  return {
      {"CBltBeta", [](SFrame& f) { TheBltBeta->Blt(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.srcA, nullptr); }, "SRC x888"},
      {"CBlt", [](SFrame& f) { TheBlt->Blt(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcKeyed, nullptr); }, "OVER 8888 (alpha 0/255)"},
      {"CBlt256Beta", [](SFrame& f) { TheBlt256Beta->Blt(ALL, f.indicesA.data(), f.paletteA, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.c8A, nullptr); }, "SRC c8"},
      {"CBlt256", [](SFrame& f) { TheBlt256->Blt(ALL, f.indicesA.data(), f.paletteA, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.c8A, nullptr); }, "SRC c8"},
      {"CShapeBlt", [](SFrame& f) { TheShapeBlt->Blt(ALL, f.maskA.data(), f.w, f.h, 255, 32, 16); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.solidColour, f.mask8); }, "OVER solid, a8 mask"},
      {"CTransLucentBlt0", [](SFrame& f) { TheTransLucentBlt0->Blt(ALL, f.a.data(), f.w, f.h, 50); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.solidMask); }, "OVER x888, solid mask"},
      {"CTransLucentBlt", [](SFrame& f) { TheTransLucentBlt->Blt(ALL, f.a.data(), f.w, f.h, 50); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.solidMask); }, "OVER x888, solid mask"},
      {"CTransLucentBlt2", [](SFrame& f) { TheTransLucentBlt2->Blt(ALL, f.a.data(), f.w, f.h, 50); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcKeyed, f.solidMask); }, "OVER 8888, solid mask"},
      {"CTransLucentBlt3", [](SFrame& f) { TheTransLucentBlt3->Blt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 50); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "OVER x888, a8 mask"},
      {"CMaskBlt", [](SFrame& f) { TheMaskBlt->Blt(ALL, f.a.data(), f.maskA.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "OVER x888, a8 mask"},
      {"CAddBlt", [](SFrame& f) { TheAddBlt->Blt(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_ADD, f.srcArgb, nullptr, f.dstArgb); }, "ADD 8888"},
      {"CAddSubBlt", [](SFrame& f) { TheAddSubBlt->Blt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 60); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_ADD, f.srcArgb, f.mask8, f.dstArgb); }, "ADD 8888, a8 mask"},
      {"CColorAddBlt",
       [](SFrame& f) { TheColorAddBlt->Blt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 1, 40, -20, 0, 80); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "OVER x888, a8 mask"},
      {"GreyBltBeta", [](SFrame& f) { TheGreyBlitter->GreyBltBeta(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.srcA, nullptr); }, "SRC x888"},
      {"GreyBltKey", [](SFrame& f) { TheGreyBlitter->GreyBltKey(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcKeyed, nullptr); }, "OVER 8888 (alpha 0/255)"},
      {"GreyBlt256", [](SFrame& f) { TheGreyBlitter->GreyBlt256(ALL, f.indicesA.data(), f.paletteA, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.c8A, nullptr); }, "SRC c8"},
      {"GreyMaskBlt", [](SFrame& f) { TheGreyBlitter->GreyMaskBlt(ALL, f.a.data(), f.maskA.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "OVER x888, a8 mask"},
      {"RedBltKey", [](SFrame& f) { TheRedBlitter->RedBltKey(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcKeyed, nullptr); }, "OVER 8888 (alpha 0/255)"},
      {"RedBlt256Key", [](SFrame& f) { TheRedBlitter->RedBlt256Key(ALL, f.indicesA.data(), f.paletteA, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.c8A, nullptr); }, "SRC c8"},
      {"RedMaskBlt", [](SFrame& f) { TheRedBlitter->RedMaskBlt(ALL, f.a.data(), f.maskA.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "OVER x888, a8 mask"},
      {"LayerGreyBlt", [](SFrame& f) { TheLayerGreyBlitter->LayerGreyBlt(ALL, f.a.data(), f.w, f.h, 128); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.solidMask); }, "OVER x888, solid mask"},
      {"LayerGreyMaskBlt",
       [](SFrame& f) { TheLayerGreyBlitter->LayerGreyMaskBlt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 128); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "OVER x888, a8 mask"},
      {"LayerSepiaBlt",
       [](SFrame& f) { TheLayerSepiaBlitter->LayerSepiaBlt(ALL, f.a.data(), f.w, f.h, 200, 255, 200, 150); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.solidMask); }, "OVER x888, solid mask"},
      {"LayerSepiaMaskBlt",
       [](SFrame& f) {
         TheLayerSepiaBlitter->LayerSepiaMaskBlt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 200, 255, 200, 150);
       },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "OVER x888, a8 mask"},
      {"CChangeTransLucentBlt::Blt",
       [](SFrame& f) { TheChangeTransLucentBlt->Blt(0, 0, f.w, f.h, f.a.data(), f.b.data(), f.w, f.h, f.w, f.h, 30, 70); },
       [](SFrame& f) {
         f.Composite(PIXMAN_OP_SRC, f.srcA, f.solidMask);
         f.Composite(PIXMAN_OP_ADD, f.srcB, f.solidMask);
       },
       "SRC + ADD, solid masks"},
      {"CChangeTransLucentBlt::BltMask",
       [](SFrame& f) {
         TheChangeTransLucentBlt->BltMask(0, 0, f.w, f.h, f.a.data(), f.b.data(), f.maskA.data(), f.maskB.data(), f.w,
                                          f.h, f.w, f.h, 30, 70);
       },
       [](SFrame& f) {
         f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8);
         f.Composite(PIXMAN_OP_OVER, f.srcB, f.maskB8);
       },
       "2 x OVER x888, a8 masks"},
      {"CChangeTransLucentBlt::Blt256",
       [](SFrame& f) {
         TheChangeTransLucentBlt->Blt256(0, 0, f.w, f.h, f.indicesA.data(), f.indicesB.data(), f.paletteA, f.paletteB,
                                         f.w, f.h, f.w, f.h, 30, 70);
       },
       [](SFrame& f) {
         f.Composite(PIXMAN_OP_SRC, f.c8A, f.solidMask);
         f.Composite(PIXMAN_OP_ADD, f.c8B, f.solidMask);
       },
       "SRC + ADD c8, solid masks"},
      {"COverrapBlt::Blt", [](SFrame& f) { TheOverrapBlt->Blt(f.a.data(), 40, 60, 0, 0, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.solidMask); }, "OVER x888, solid mask"},
      {"COverrapBlt::BltPictures",
       [](SFrame& f) { TheOverrapBlt->BltPictures(f.a.data(), f.b.data(), 40, 60, 0, 0, f.w, f.h, 0, 0, f.w, f.h); },
       [](SFrame& f) {
         f.Composite(PIXMAN_OP_SRC, f.srcA, f.solidMask);
         f.Composite(PIXMAN_OP_ADD, f.srcB, f.solidMask);
       },
       "SRC + ADD, solid masks"},
      {"CYUVChangeBlt", [](SFrame& f) { TheYUVChangeBlt->Blt(f.a.data(), nullptr, 0, 0, ALL, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_HSL_LUMINOSITY, f.srcOpaque, nullptr); }, "HSL_LUMINOSITY 8888"},
      {"CYUVChangeBlt masked", [](SFrame& f) { TheYUVChangeBlt->Blt(f.a.data(), f.maskA.data(), 0, 0, ALL, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_HSL_LUMINOSITY, f.srcOpaque, f.mask8); }, "HSL_LUMINOSITY 8888, a8 mask"},
      {"CStretchBlt opaque",
       [](SFrame& f) { TheStretchBlt->Blt(f.a.data(), nullptr, 0, 100, 0, 0, 0, 0, f.w, f.h, f.w / 2, f.h / 2, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.scaled, nullptr); }, "SRC x888 nearest 2x"},
      {"CStretchBlt keyed",
       [](SFrame& f) { TheStretchBlt->Blt(f.a.data(), nullptr, 1, 100, 0, 0, 0, 0, f.w, f.h, f.w / 2, f.h / 2, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.scaledKeyed, nullptr); }, "OVER 8888 nearest 2x"},
      {"CStretchBlt masked",
       [](SFrame& f) {
         TheStretchBlt->Blt(f.a.data(), f.maskA.data(), 1, 100, 0, 0, 0, 0, f.w, f.h, f.w / 2, f.h / 2, f.w, f.h);
       },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.scaledArgb, nullptr); }, "OVER 8888 nearest 2x"},
      {"CStretchAddSubBlt masked",
       [](SFrame& f) {
         TheStretchAddSubBlt->Blt(f.a.data(), f.maskA.data(), 1, 80, 30, -30, 0, 0, 0, 0, 0, f.w, f.h, f.w / 2,
                                  f.h / 2, f.w, f.h);
       },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.scaledArgb, nullptr); }, "OVER 8888 nearest 2x"},
  };
}

#undef ALL

// The best time of one call, in microseconds.
struct SBest {
  template <class F>
  void Time(F f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    benchmark::ClobberMemory();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (us < best_) best_ = us;
  }
  double us_min() const { return best_; }

 private:
  double best_ = 1e30;
};

// The three measurements of a case take turns in every iteration, so that a
// busy machine disturbs them alike; each keeps its best call.
struct SResult {
  double ours = 0, pixman = 0, copy = 0;
};

std::string SizeTag(int32_t w, int32_t h) {
  char tag[32];
  std::snprintf(tag, sizeof tag, "%dx%d", w, h);
  return tag;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  auto blitters = std::make_unique<CAllPicture>();
  const struct {
    int32_t w, h;
  } sizes[] = {{800, 600}, {1920, 1080}};
  std::vector<std::unique_ptr<SFrame>> frames;
  const std::vector<SCase> cases = Cases();
  std::map<std::string, SResult> results;
  for (const auto& size : sizes) {
    frames.push_back(std::make_unique<SFrame>(size.w, size.h));
    SFrame* f = frames.back().get();
    const std::string tag = SizeTag(size.w, size.h);
    for (const SCase& c : cases) {
      SResult* result = &results[c.name + "/" + tag];
      benchmark::RegisterBenchmark((c.name + "/" + tag).c_str(), [f, &c, result](benchmark::State& st) {
        SBest ours, peer, copy;
        int turn = 0;
        for (auto _ : st) {
          f->Show();
          // Each iteration starts with the next of the three.
          for (int k = 0; k < 3; ++k) {
            switch ((turn + k) % 3) {
              case 0:
                ours.Time([&] { c.ours(*f); });
                break;
              case 1:
                peer.Time([&] { c.peer(*f); });
                break;
              default:
                copy.Time([&] { std::memcpy(f->screen.data(), f->b.data(), f->b.size() * 4); });
                break;
            }
          }
          ++turn;
          st.SetIterationTime(ours.us_min() * 1e-6);
        }
        *result = {ours.us_min(), peer.us_min(), copy.us_min()};
        st.counters["tsumugi_us"] = result->ours;
        st.counters["pixman_us"] = result->pixman;
        st.counters["x_pixman"] = result->pixman / result->ours;
        st.counters["memcpy_us"] = result->copy;
      })->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(0.02);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%-32s %-10s %10s %10s %8s %10s %9s  %s\n", "blitter", "size", "us", "pixman us", "x pixman",
              "memcpy us", "memcpy/us", "pixman peer");
  for (const auto& size : sizes) {
    const std::string tag = SizeTag(size.w, size.h);
    for (const SCase& c : cases) {
      const SResult& r = results[c.name + "/" + tag];
      if (r.ours <= 0) continue;
      std::printf("%-32s %-10s %10.1f %10.1f %8.2f %10.1f %9.2f  %s\n", c.name.c_str(), tag.c_str(), r.ours, r.pixman,
                  r.pixman / r.ours, r.copy, r.copy / r.ours, c.peerName.c_str());
    }
  }
  std::printf("Best single call of each, the three taking turns in rotation. x pixman: pixman's time over ours (above 1: faster "
              "than pixman); memcpy/us: a memcpy of one screen over ours (1 is the bandwidth bound).\n");
  return 0;
}
