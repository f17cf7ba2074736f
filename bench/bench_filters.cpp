// The whole-screen filters and the box and ellipse fills at 800 x 600 and
// 1920 x 1080, each beside a peer doing the same work and a plain memcpy of the
// same bytes (the memory-bandwidth bound of a pass over the screen), the three
// taking turns (bench/PairedCases.h). The peers: pixman_fill for the solid
// fills, a solid OVER for the fade and the translucent box, a solid ADD for the
// additive box; for the colour filters pixman has not (grey, the layer tints,
// the channel multiply, the add-subtract, the negative) a straightforward loop
// of the same colour work (bench/PlainPeers.h), checked to give the same
// pixels; the ellipses beside pixman blending through an ellipse mask.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchScreens.h"
#include "PairedCases.h"
#include "PlainPeers.h"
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

// pixman's solid colour (r, g, b) at alpha a (0-255), premultiplied.
pixman_image_t* Solid(int r, int g, int b, int a) {
  const auto channel = [a](int c) { return static_cast<uint16_t>(c * a * 0x101 / 255); };
  pixman_color_t colour = {channel(r), channel(g), channel(b), static_cast<uint16_t>(a * 0x101)};
  return pixman_image_create_solid_fill(&colour);
}

// One screen of the given size with the filter and fill sets, and pixman's
// views of it: the screen, the solid sources and the ellipse inscribed in the
// screen as an a8 mask.
class CBenchScreen {
 public:
  CBenchScreen(int32_t w, int32_t h)
      : w_(w), h_(h), pixels_(static_cast<size_t>(w) * (h + 2)), spans_(static_cast<size_t>(h) * 32) {
    bench::InstallNoiseScreen(pixels_, w, h, spans_.data());
    source_.assign(pixels_.begin(), pixels_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(w) * h));
    graphics_ = std::make_unique<CAllGraphics>();
    geo_ = std::make_unique<CAllGeo>(spans_.data());
    const int32_t stride8 = (w + 3) & ~3;
    ellipse_.assign(static_cast<size_t>(stride8) * h, 0);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
        if (dx * dx + dy * dy <= 1.0) ellipse_[static_cast<size_t>(y) * stride8 + x] = 255;
      }
    dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, pixels_.data(), w * 4);
    ellipse = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(ellipse_.data()), stride8);
    orangeHalf = Solid(255, 128, 0, 128);
    dimAdd = Solid(40, 20, 10, 255);
    fadeColour = Solid(255, 128, 0, 102);
  }
  ~CBenchScreen() {
    for (pixman_image_t* img : {dst, ellipse, orangeHalf, dimAdd, fadeColour}) pixman_image_unref(img);
    geo_.reset();
    graphics_.reset();
    ScreenPixels = SScreenPixels();
  }
  CBenchScreen(const CBenchScreen&) = delete;
  CBenchScreen& operator=(const CBenchScreen&) = delete;

  void Show() {
    ScreenPixels.width = w_;
    ScreenPixels.height = h_;
    ScreenPixels.pixels = pixels_.data();
    ScreenPixels.spanTable = spans_.data();
    ClipWindow = {0, 0, w_, h_};
  }
  void Copy() { std::memcpy(pixels_.data(), source_.data(), source_.size() * 4); }
  // The visible pixels and the two spare rows, compared whole.
  std::vector<uint32_t>& Screen() { return pixels_; }
  uint32_t* Pixels() { return pixels_.data(); }
  size_t Count() const { return source_.size(); }
  int32_t W() const { return w_; }
  int32_t H() const { return h_; }
  void Composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask) {
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, w_, h_);
  }

  pixman_image_t *dst = nullptr, *ellipse = nullptr, *orangeHalf = nullptr, *dimAdd = nullptr, *fadeColour = nullptr;

 private:
  int32_t w_, h_;
  std::vector<uint32_t> pixels_, source_;
  std::vector<uint8_t> spans_, ellipse_;
  std::unique_ptr<CAllGraphics> graphics_;
  std::unique_ptr<CAllGeo> geo_;
};

using SCase = bench::SPairedCase<CBenchScreen>;

std::vector<SCase> Cases() {
  using S = CBenchScreen;
  const uint32_t sepiaTint = 255u << 16 | 220u << 8 | 160u;
  return {
      {"Fade", [](S&) { TheFade->Apply(60, 255, 128, 0, -1); },
       [](S& s) { s.Composite(PIXMAN_OP_OVER, s.fadeColour, nullptr); }, "pixman OVER solid at 40 %"},
      {"FillScreen", [](S&) { TheFillScreen->Apply(0, 0, 0); },
       [](S& s) { pixman_fill(s.Pixels(), s.W(), 32, 0, 0, s.W(), s.H(), 0); }, "pixman_fill"},
      {"Multi", [](S&) { TheMulti->Apply(100, 80, 60); },
       [](S& s) { bench::plain::Multi(s.Pixels(), s.Count(), 256, 204, 153); }, "plain loop", true, true},
      {"AddSub", [](S&) { TheAddSub->Apply(30, -30, 10); },
       [](S& s) {
         const int32_t add[3] = {10, 0, 30}, sub[3] = {0, 30, 0};
         bench::plain::AddSub(s.Pixels(), s.Count(), add, sub);
       },
       "plain loop", true, true},
      {"Grey", [](S&) { TheGrey->Apply(); }, [](S& s) { bench::plain::Grey(s.Pixels(), s.Count()); }, "plain loop", true,
       true},
      {"Nega", [](S&) { TheNega->Apply(); }, [](S& s) { bench::plain::Nega(s.Pixels(), s.Count()); }, "plain loop", true,
       true},
      {"LayerSepia", [](S&) { TheLayerSepia->Apply(200, 255, 220, 160); },
       [sepiaTint](S& s) { bench::plain::LayerSepia(s.Pixels(), s.Pixels(), s.Count(), 200, sepiaTint); },
       "plain loop", true, true},
      {"LayerGrey", [](S&) { TheLayerGrey->Apply(200); },
       [](S& s) { bench::plain::LayerGrey(s.Pixels(), s.Pixels(), s.Count(), 200); }, "plain loop", true, true},
      {"BoxFill", [](S& s) { TheBoxFill->Fill(0, 0, s.W(), s.H(), 10, 20, 30); },
       [](S& s) { pixman_fill(s.Pixels(), s.W(), 32, 0, 0, s.W(), s.H(), 0x0A141E); }, "pixman_fill"},
      {"TransBoxFill", [](S& s) { TheTransBoxFill->Fill(0, 0, s.W(), s.H(), 255, 128, 0, 50); },
       [](S& s) { s.Composite(PIXMAN_OP_OVER, s.orangeHalf, nullptr); }, "pixman OVER solid at 50 %"},
      {"AddBoxFill", [](S& s) { TheAddBoxFill->Fill(0, 0, s.W(), s.H(), 40, 20, 10, 100); },
       [](S& s) { s.Composite(PIXMAN_OP_ADD, s.dimAdd, nullptr); }, "pixman ADD solid"},
      // The ellipse inscribed in the screen: about 79 % of its pixels.
      {"TransCircleFill",
       [](S& s) { TheTransCircleFill->Fill(s.W() / 2, s.H() / 2, s.W() / 2, s.H() / 2, 255, 128, 0, 50); },
       [](S& s) { s.Composite(PIXMAN_OP_OVER, s.orangeHalf, s.ellipse); },
       "pixman OVER solid at 50 % through an a8 ellipse mask (a mask read, no spans)", false},
      {"AddCircleFill",
       [](S& s) { TheAddCircleFill->Fill(s.W() / 2, s.H() / 2, s.W() / 2, s.H() / 2, 40, 20, 10, 100); },
       [](S& s) { s.Composite(PIXMAN_OP_ADD, s.dimAdd, s.ellipse); },
       "pixman ADD solid through an a8 ellipse mask (a mask read, no spans)", false},
  };
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::CPairedBench<CBenchScreen> paired("filter", Cases());
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}})
    paired.Add(std::make_unique<CBenchScreen>(w, h), bench::SizeTag(w, h));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  paired.PrintTable();
  return 0;
}
