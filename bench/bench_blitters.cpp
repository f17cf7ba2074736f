// Every blitter and the blending wipe kinds over a whole screen (800 x 600 and
// 1920 x 1080), measured beside a peer doing the same work and beside a memcpy
// of one screen, the memory-bandwidth bound. The peer is pixman's composite
// where pixman has the operation (SRC for copies, OVER through an a8 mask for
// masked blends, OVER with a solid mask for constant-alpha blends, ADD,
// nearest-scaled composites for the scaled puts, the cross-fades as pixman's
// fast two passes: SRC, then OVER through a solid mask); for the grey, red and
// tint puts, which pixman has not, a straightforward loop doing the same colour
// work (bench/PlainPeers.h), checked to give the same pixels. Where neither
// exists the output says so and names the nearest operation measured instead.
// A summary prints each ratio as peer time / our time.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "PairedCases.h"
#include "PlainPeers.h"
#include "effects/wipes/WipeKinds.h"
#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "graphics/blitters/BlendRows.h"

namespace {

using namespace tsumugi;

// One screen with two screen-sized pictures, their masks, indices and palettes,
// and pixman images over the same memory.
// The step of the wipe kinds measured: 3000 of 10000, in the first half,
// where kinds 40 and 60 weigh TO by 3000 x 256 / 5000.
constexpr int32_t kWipePos = 3000, kWipeMax = 10000;
// The product is formed before the division, since 3000 / 5000 alone would truncate to 0. As it
// stands, 768000 / 5000 = 153.6 becomes 153, which the peers of kinds 40 and 60 use as TO's
// weight.
constexpr int32_t kWipeWeight = kWipePos * 256 / (kWipeMax / 2);

// The pixman images own no pixels: they point into the vectors and the two indexed palettes of
// this same object. While they live, the vectors must not be resized and the frame must not be
// copied or moved, or the images would read stale memory and a copy would release them twice.
struct SFrame {
  int32_t w, h;
  std::vector<uint32_t> screen, a, b, argb, keyedArgb, opaqueArgb, wipeMask;
  std::vector<uint8_t> maskA, maskB, indicesA, indicesB;
  uint32_t paletteA[256], paletteB[256];
  std::unique_ptr<CPicture> from, to;
  std::unique_ptr<CWipeKindSet> kinds;
  pixman_indexed_t indexedA{}, indexedB{};
  // All start as null so that the destructor can tell an image that was made from one that was
  // not. dst and dstArgb are two views of the same screen memory, one ignoring the top byte and
  // the other treating it as alpha.
  pixman_image_t *dst = nullptr, *dstArgb = nullptr, *srcA = nullptr, *srcB = nullptr, *srcArgb = nullptr,
                 *srcKeyed = nullptr, *srcOpaque = nullptr, *mask8 = nullptr, *maskB8 = nullptr, *half = nullptr,
                 *solidMask = nullptr, *solid60 = nullptr, *solid70 = nullptr, *solidWipe = nullptr,
                 *solidColour = nullptr, *c8A = nullptr, *c8B = nullptr,
                 *scaled = nullptr, *scaledArgb = nullptr, *scaledKeyed = nullptr, *wipeMaskCa = nullptr;

  SFrame(int32_t width, int32_t height) : w(width), h(height) {
    const size_t n = static_cast<size_t>(w) * h;
    // Two rows more than the screen needs are allocated and filled. The pixman images and
    // ScreenPixels are given a height of h, so these rows lie past the end of the visible screen.
    screen.assign(n + 2 * static_cast<size_t>(w), 0x00406080);
    a.resize(n);
    b.resize(n);
    argb.resize(n);
    keyedArgb.resize(n);
    opaqueArgb.resize(n);
    wipeMask.resize(n);
    maskA.resize(n);
    maskB.resize(n);
    indicesA.resize(n);
    indicesB.resize(n);
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so each run and each frame size starts
    // from the same sequence. Callers shift the result right because the low bits of such a
    // generator repeat after very short periods. A draw added or removed changes all the pixels
    // that follow.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    // A sprite: a disc with a soft edge, over a background of the key colour.
    const uint32_t key = 0x00FF00FF;
    // One pass fills all the planes, so that the colour, alpha and mask of a pixel describe the
    // same sprite. The draws per pixel vary: four inside the disc and three outside, where index A
    // takes no draw.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        double dx = x - w / 2.0, dy = y - h / 2.0;
        // The distance inside a circle of radius 0.45 h, negative outside it. Times 32 and
        // clamped, it ramps from 0 to 255 over about 8 pixels: 4 pixels inside gives 128, and 8
        // pixels gives 256, clamped to 255. The mask therefore has large areas of 0 and 255 and a
        // thin rim of values between.
        double edge = 0.45 * h - std::sqrt(dx * dx + dy * dy);
        int m = static_cast<int>(std::lround(std::clamp(edge * 32.0, 0.0, 255.0)));
        // Mask B depends on the horizontal distance from the centre only. At 800 x 600 its lowest
        // value is (270 - 240) x 16 = 480, clamped, so the mask is 255 throughout. At 1920 x 1080
        // it reaches 0 from 810 pixels off centre, leaving an empty strip at either side.
        int mb = static_cast<int>(std::lround(std::clamp((0.45 * h - std::fabs(dx) * 0.6) * 16.0, 0.0, 255.0)));
        maskA[i] = static_cast<uint8_t>(m);
        maskB[i] = static_cast<uint8_t>(mb);
        uint32_t colour = (next() >> 8) & 0x00FFFFFF;
        // Pixels whose mask is 0 take the key colour, so a keyed put leaves out the same
        // surroundings of the disc that a masked put does. The soft rim is full colour here, as a
        // key can only take or skip a pixel.
        a[i] = m == 0 ? key : colour;
        b[i] = (next() >> 8) & 0x00FFFFFF;
        argb[i] = colour | static_cast<uint32_t>(m) << 24;
        // The key turned into alpha for pixman: OVER leaves the screen as it is where the pixel is
        // 0 and replaces it where alpha is 255. The transparent pixels must be 0 in colour too,
        // because pixman takes colours as premultiplied and would add what was left in them.
        keyedArgb[i] = m == 0 ? 0 : colour | 0xFF000000u;
        opaqueArgb[i] = colour | 0xFF000000u;
        // The mask wipe's mask: a diagonal ramp, a little apart per channel.
        const uint32_t ramp = static_cast<uint32_t>((x + y) * 255 / (w + h));
        // The ramp runs from 0 to 254, since x + y stays below w + h. The exclusive ors shift
        // green by 8 and blue by 16 up or down within a byte, so the three channels look up
        // different weights and a wipe that used one weight per pixel would give other pixels.
        wipeMask[i] = 0xFF000000u | ramp << 16 | (ramp ^ 8) << 8 | (ramp ^ 16);
        // Index 0 marks the surroundings of the disc. About one in 256 of the random indices
        // inside it is 0 as well, so an indexed put with a key also meets single skipped pixels
        // among drawn ones.
        indicesA[i] = static_cast<uint8_t>(m == 0 ? 0 : next() >> 24);
        indicesB[i] = static_cast<uint8_t>(next() >> 24);
      }
    // The keyed peers read their key from a[0], so this pixel must hold it. The loop has already
    // put it there: a corner is at least 0.5 h from the centre, beyond the disc's radius of 0.45
    // h.
    a[0] = key;
    for (int i = 0; i < 256; ++i) {
      paletteA[i] = (next() >> 8) & 0x00FFFFFF;
      paletteB[i] = (next() >> 8) & 0x00FFFFFF;
      // pixman reads the palette entries with their alpha. At 0xFF they are opaque, so an OVER
      // through a solid mask weighs the indexed picture by the mask alone; with alpha 0 it would
      // add the colour without dimming what lies below.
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
    // The row stride is w bytes here, not w x 4. pixman accepts only strides that are a multiple
    // of 4, so a new screen width must be one too, as 800 and 1920 are; otherwise no image is made
    // for the masks and the indexed pictures.
    mask8 = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(maskA.data()), w);
    maskB8 = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(maskB.data()), w);
    pixman_color_t halfAlpha = {0, 0, 0, 0x8000};
    solidMask = pixman_image_create_solid_fill(&halfAlpha);
    // The second picture's share of the cross-fades (60 % and 70 %), and the
    // wipe kinds' weight at the step measured (153 of 256).
    auto alpha = [](double a) {
      // Scales a share of 0 to 1 to pixman's 16-bit channels, with 0.5 added to round. Only alpha
      // matters in a mask without component alpha, so the colours stay 0.
      pixman_color_t c = {0, 0, 0, static_cast<uint16_t>(a * 0xFFFF + 0.5)};
      return pixman_image_create_solid_fill(&c);
    };
    // 60 % of 256 is 153.6, rounded to 154, and 70 % is 179.2, rounded to 179. The shares are
    // given in 256ths to stay close to weights of that scale.
    solid60 = alpha(154 / 256.0);
    solid70 = alpha(179 / 256.0);
    solidWipe = alpha(kWipeWeight / 256.0);
    pixman_color_t red = {0xFFFF, 0x2000, 0x1000, 0xFFFF};
    solidColour = pixman_image_create_solid_fill(&red);
    c8A = pixman_image_create_bits(PIXMAN_c8, w, h, reinterpret_cast<uint32_t*>(indicesA.data()), w);
    c8B = pixman_image_create_bits(PIXMAN_c8, w, h, reinterpret_cast<uint32_t*>(indicesB.data()), w);
    // pixman keeps the pointer and does not copy the table, which is why indexedA and indexedB are
    // members and not locals of the constructor.
    pixman_image_set_indexed(c8A, &indexedA);
    pixman_image_set_indexed(c8B, &indexedB);
    // The scaled puts enlarge the top-left quarter twice.
    pixman_transform_t t;
    // A pixman transform maps destination to source, so a factor of 0.5 enlarges twice:
    // destination column 799 reads source column 399. pixman copies the transform into the image,
    // so the local t need not outlive the constructor.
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
    wipeMaskCa = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, wipeMask.data(), stride);
    // With component alpha, each colour channel of the mask weighs its own channel of the source.
    // Without it pixman would use the mask's alpha, 0xFF throughout, and OVER would simply copy
    // the second picture.
    pixman_image_set_component_alpha(wipeMaskCa, 1);
  }
  // The body runs before the members are destroyed, so the images are released while the vectors
  // they point into still exist. An image added to the frame has to be added to this list as well.
  ~SFrame() {
    for (pixman_image_t* img : {dst, dstArgb, srcA, srcB, srcArgb, srcKeyed, srcOpaque, mask8, maskB8, solidMask,
                                solid60, solid70, solidWipe, wipeMaskCa, solidColour, c8A, c8B, scaled, scaledArgb,
                                scaledKeyed})
      if (img) pixman_image_unref(img);
  }
  // ScreenPixels and ClipWindow are globals, so only the frame shown last is the blitters' target.
  // With two frames alive, this must run before a frame's blitters are called, or they draw on the
  // other one's screen. The pixman peers do not depend on it, as dst is bound to this frame.
  void Show() {
    ScreenPixels.width = w;
    ScreenPixels.height = h;
    ScreenPixels.pixels = screen.data();
    ClipWindow = {0, 0, w, h};
  }
  // The wipe kinds draw from the two pictures as CPicture objects; the kind
  // set is built for the screen's size.
  void MakeWipeSides() {
    // The globals must describe this frame before the kind set is constructed below, as it takes
    // the screen's size from them.
    Show();
    from = std::make_unique<CPicture>(w, h, 0, 0);
    to = std::make_unique<CPicture>(w, h, 0, 0);
    // Each picture is filled by one copy of w x h pixels, which relies on its rows following one
    // another without a gap.
    std::memcpy(from->WritePixels32(), a.data(), a.size() * 4);
    std::memcpy(to->WritePixels32(), b.data(), b.size() * 4);
    kinds = std::make_unique<CWipeKindSet>();
  }
  // The rows of the mask wipe (effect 60) at steepness 4, 40 % of the way,
  // and the TO weight of each mask byte they give.
  static constexpr int64_t kMaskSteepness = 4;
  // In integers: 5 x 256 x 40 / 100 = 512, less 4 x 256 = 1024, gives -512. A mask byte m then
  // weighs TO by 4 m - 512, so bytes up to 128 still show FROM alone and those from 192 on have
  // reached the top.
  static constexpr int64_t kMaskThreshold = (kMaskSteepness + 1) * 256 * 40 / 100 - kMaskSteepness * 256;
  // Calls the row routine directly on the raw planes, one row at a time, without the CPicture
  // objects. The ramp is the same for the whole screen, so it is made once, outside the loop.
  void MaskWipe() {
    const blend::SMaskRamp ramp = blend::MakeMaskRamp(kMaskSteepness, kMaskThreshold);
    for (int32_t y = 0; y < h; ++y) {
      const size_t at = static_cast<size_t>(y) * w;
      blend::simd::MaskWipeRow(screen.data() + at, a.data() + at, b.data() + at, wipeMask.data() + at, w, ramp);
    }
  }
  // Copies the w x h visible pixels only; the two spare rows at the end of the screen are not part
  // of the measure.
  void Copy() { std::memcpy(screen.data(), b.data(), b.size() * 4); }
  std::vector<uint32_t>& Screen() { return screen; }
  // from, to and kinds are null until MakeWipeSides has run, so that call must come first.
  void Wipe(int32_t kind) { kinds->DrawKind(kind, from.get(), to.get(), kWipePos, kWipeMax, nullptr, nullptr); }
  // The parameter to is a destination image and hides the member of that name, which is a
  // CPicture. When it is left out the result goes to dst, the view without alpha.
  void Composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, pixman_image_t* to = nullptr) {
    pixman_image_composite32(op, src, mask, to ? to : dst, 0, 0, 0, 0, 0, 0, w, h);
  }
};

using SCase = bench::SPairedCase<SFrame>;

// Expands to the arguments shared by most puts: four zeros, then the full size. It works only
// where the frame is called f, as in the lambdas below.
#define ALL 0, 0, 0, 0, f.w, f.h

// Each entry holds a name, our put, its peer and a text naming the peer. Of the two flags that may
// follow, the first is false where the text names a difference in the work, and the second is true
// for the plain loops, whose pixels can be compared with ours. An entry without flags takes the
// struct's defaults.
std::vector<SCase> Cases() {
  using namespace bench;
  // The same tint the sepia puts receive as 255, 200, 150, packed as 0x00FFC896 for the plain
  // loops; change both together or the pixels differ. The lambdas capture it by value because they
  // run after this function has returned.
  const uint32_t tint = 255u << 16 | 200u << 8 | 150u;
  return {
      {"CBltBeta", [](SFrame& f) { TheBltBeta->Blt(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.srcA, nullptr); }, "pixman SRC x888"},
      {"CBlt", [](SFrame& f) { TheBlt->Blt(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcKeyed, nullptr); }, "pixman OVER 8888 (alpha 0/255)"},
      {"CBlt256Beta", [](SFrame& f) { TheBlt256Beta->Blt(ALL, f.indicesA.data(), f.paletteA, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.c8A, nullptr); }, "pixman SRC c8"},
      {"CBlt256", [](SFrame& f) { TheBlt256->Blt(ALL, f.indicesA.data(), f.paletteA, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.c8A, nullptr); }, "pixman SRC c8 (the key index not skipped)",
       false},
      {"CShapeBlt", [](SFrame& f) { TheShapeBlt->Blt(ALL, f.maskA.data(), f.w, f.h, 255, 32, 16); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.solidColour, f.mask8); },
       "pixman OVER solid, a8 mask (blends where we select)", false},
      {"CTransLucentBlt0", [](SFrame& f) { TheTransLucentBlt0->Blt(ALL, f.a.data(), f.w, f.h, 50); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.solidMask); }, "pixman OVER x888, solid mask"},
      {"CTransLucentBlt", [](SFrame& f) { TheTransLucentBlt->Blt(ALL, f.a.data(), f.w, f.h, 50); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.solidMask); }, "pixman OVER x888, solid mask"},
      {"CTransLucentBlt2", [](SFrame& f) { TheTransLucentBlt2->Blt(ALL, f.a.data(), f.w, f.h, 50); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcKeyed, f.solidMask); }, "pixman OVER 8888, solid mask"},
      {"CTransLucentBlt3", [](SFrame& f) { TheTransLucentBlt3->Blt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 50); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "pixman OVER x888, a8 mask"},
      {"CMaskBlt", [](SFrame& f) { TheMaskBlt->Blt(ALL, f.a.data(), f.maskA.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); }, "pixman OVER x888, a8 mask"},
      {"CAddBlt", [](SFrame& f) { TheAddBlt->Blt(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_ADD, f.srcArgb, nullptr, f.dstArgb); }, "pixman ADD 8888"},
      {"CAddSubBlt", [](SFrame& f) { TheAddSubBlt->Blt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 60); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_ADD, f.srcArgb, f.mask8, f.dstArgb); },
       "pixman ADD 8888, a8 mask (no scaled add-subtract)", false},
      {"CColorAddBlt",
       [](SFrame& f) { TheColorAddBlt->Blt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 1, 40, -20, 0, 80); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8); },
       "pixman OVER x888, a8 mask (no colour offset)", false},
      {"GreyBltBeta", [](SFrame& f) { TheGreyBlitter->GreyBltBeta(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { plain::GreyBeta(f.screen.data(), f.a.data(), f.a.size()); },
       "plain loop", true, true},
      {"GreyBltKey", [](SFrame& f) { TheGreyBlitter->GreyBltKey(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { plain::GreyKey(f.screen.data(), f.a.data(), f.a.size(), f.a[0]); }, "plain loop", true, true},
      {"GreyBlt256", [](SFrame& f) { TheGreyBlitter->GreyBlt256(ALL, f.indicesA.data(), f.paletteA, f.w, f.h); },
       [](SFrame& f) { plain::Grey256(f.screen.data(), f.indicesA.data(), f.paletteA, f.a.size()); }, "plain loop",
       true, true},
      {"GreyMaskBlt", [](SFrame& f) { TheGreyBlitter->GreyMaskBlt(ALL, f.a.data(), f.maskA.data(), f.w, f.h); },
       [](SFrame& f) { plain::GreyMask(f.screen.data(), f.a.data(), f.maskA.data(), f.a.size()); }, "plain loop",
       true, true},
      {"RedBltKey", [](SFrame& f) { TheRedBlitter->RedBltKey(ALL, f.a.data(), f.w, f.h); },
       [](SFrame& f) { plain::RedKey(f.screen.data(), f.a.data(), f.a.size(), f.a[0]); }, "plain loop", true, true},
      {"RedBlt256Key", [](SFrame& f) { TheRedBlitter->RedBlt256Key(ALL, f.indicesA.data(), f.paletteA, f.w, f.h); },
       [](SFrame& f) {
         // The key index is read from pixel 0, which lies outside the disc and so holds index 0.
         plain::Red256Key(f.screen.data(), f.indicesA.data(), f.paletteA, f.a.size(), f.indicesA[0]);
       },
       "plain loop", true, true},
      {"RedMaskBlt", [](SFrame& f) { TheRedBlitter->RedMaskBlt(ALL, f.a.data(), f.maskA.data(), f.w, f.h); },
       [](SFrame& f) { plain::RedMask(f.screen.data(), f.a.data(), f.maskA.data(), f.a.size()); }, "plain loop",
       true, true},
      {"LayerGreyBlt", [](SFrame& f) { TheLayerGreyBlitter->LayerGreyBlt(ALL, f.a.data(), f.w, f.h, 128); },
       [](SFrame& f) { plain::LayerGrey(f.screen.data(), f.a.data(), f.a.size(), 128); }, "plain loop", true, true},
      {"LayerGreyMaskBlt",
       [](SFrame& f) { TheLayerGreyBlitter->LayerGreyMaskBlt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 128); },
       [](SFrame& f) { plain::LayerGreyMask(f.screen.data(), f.a.data(), f.maskA.data(), f.a.size(), 128); },
       "plain loop", true, true},
      {"LayerSepiaBlt",
       [](SFrame& f) { TheLayerSepiaBlitter->LayerSepiaBlt(ALL, f.a.data(), f.w, f.h, 200, 255, 200, 150); },
       [tint](SFrame& f) { plain::LayerSepia(f.screen.data(), f.a.data(), f.a.size(), 200, tint); }, "plain loop",
       true, true},
      {"LayerSepiaMaskBlt",
       [](SFrame& f) {
         TheLayerSepiaBlitter->LayerSepiaMaskBlt(ALL, f.a.data(), f.maskA.data(), f.w, f.h, 200, 255, 200, 150);
       },
       [tint](SFrame& f) {
         plain::LayerSepiaMask(f.screen.data(), f.a.data(), f.maskA.data(), f.a.size(), 200, tint);
       },
       "plain loop", true, true},
      // 30 % of A and 70 % of B: pixman copies A, then lays B over it at 70 %.
      {"CChangeTransLucentBlt::Blt",
       [](SFrame& f) { TheChangeTransLucentBlt->Blt(0, 0, f.w, f.h, f.a.data(), f.b.data(), f.w, f.h, f.w, f.h, 30, 70); },
       [](SFrame& f) {
         // The order matters: SRC replaces whatever the screen held, then OVER at 179 / 256 leaves
         // 77 / 256 of A, about 30 %. Both passes are timed as one peer.
         f.Composite(PIXMAN_OP_SRC, f.srcA, nullptr);
         f.Composite(PIXMAN_OP_OVER, f.srcB, f.solid70);
       },
       "pixman SRC x888, then OVER x888 with a solid mask"},
      {"CChangeTransLucentBlt::BltMask",
       [](SFrame& f) {
         TheChangeTransLucentBlt->BltMask(0, 0, f.w, f.h, f.a.data(), f.b.data(), f.maskA.data(), f.maskB.data(), f.w,
                                          f.h, f.w, f.h, 30, 70);
       },
       [](SFrame& f) {
         // There is no SRC pass first, so where both masks are 0 the screen's former pixels
         // remain. At 800 x 600 mask B is 255 throughout and the second pass covers the first
         // entirely.
         f.Composite(PIXMAN_OP_OVER, f.srcA, f.mask8);
         f.Composite(PIXMAN_OP_OVER, f.srcB, f.maskB8);
       },
       "pixman 2 x OVER x888, a8 masks (the masks not scaled by the weights)", false},
      {"CChangeTransLucentBlt::Blt256",
       [](SFrame& f) {
         TheChangeTransLucentBlt->Blt256(0, 0, f.w, f.h, f.indicesA.data(), f.indicesB.data(), f.paletteA, f.paletteB,
                                         f.w, f.h, f.w, f.h, 30, 70);
       },
       [](SFrame& f) {
         f.Composite(PIXMAN_OP_SRC, f.c8A, nullptr);
         f.Composite(PIXMAN_OP_OVER, f.c8B, f.solid70);
       },
       "pixman SRC c8, then OVER c8 with a solid mask (c8 has no fast path)"},
      {"COverrapBlt::Blt", [](SFrame& f) { TheOverrapBlt->Blt(f.a.data(), 40, 60, 0, 0, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.srcA, f.solidMask); }, "pixman OVER x888, solid mask"},
      {"COverrapBlt::BltPictures",
       [](SFrame& f) { TheOverrapBlt->BltPictures(f.a.data(), f.b.data(), 40, 60, 0, 0, f.w, f.h, 0, 0, f.w, f.h); },
       [](SFrame& f) {
         f.Composite(PIXMAN_OP_SRC, f.srcA, nullptr);
         f.Composite(PIXMAN_OP_OVER, f.srcB, f.solid60);
       },
       "pixman SRC x888, then OVER x888 with a solid mask"},
      // Wipe kind 40: FROM plus TO's weighted share, saturated; kind 60: FROM
      // moved towards the product of both pictures.
      {"wipe kind 40 (Add)", [](SFrame& f) { f.Wipe(40); },
       [](SFrame& f) {
         // ADD saturates per channel: with A at 180 and B at 200, B's share is about 120 and the
         // sum of 300 is held at 255.
         f.Composite(PIXMAN_OP_SRC, f.srcA, nullptr);
         f.Composite(PIXMAN_OP_ADD, f.srcB, f.solidWipe);
       },
       "pixman SRC x888, then ADD x888 with a solid mask"},
      {"wipe kind 60 (Multi)", [](SFrame& f) { f.Wipe(60); },
       [](SFrame& f) {
         // The screen counts as opaque, so MULTIPLY through a mask of weight u gives A (1 - u) + A
         // B u, the same move towards the product that kind 60 makes.
         f.Composite(PIXMAN_OP_SRC, f.srcA, nullptr);
         f.Composite(PIXMAN_OP_MULTIPLY, f.srcB, f.solidWipe);
       },
       "pixman SRC x888, then MULTIPLY x888 with a solid mask (pixman has no fast path for MULTIPLY)"},
      {"wipe kind 60 (Multi), loop peer", [](SFrame& f) { f.Wipe(60); },
       [](SFrame& f) {
         // With A at 200 and B at 128, the product is (128 x 200) >> 8 = 100, and (200 x 103 + 100
         // x 153) >> 8 = 140.
         bench::plain::TowardsProduct(f.screen.data(), f.a.data(), f.b.data(), f.a.size(), kWipeWeight);
       },
       "plain loop", true, true},
      {"mask wipe rows (effect 60), pixman", [](SFrame& f) { f.MaskWipe(); },
       [](SFrame& f) {
         f.Composite(PIXMAN_OP_SRC, f.srcA, nullptr);
         f.Composite(PIXMAN_OP_OVER, f.srcB, f.wipeMaskCa);
       },
       "pixman SRC x888, then OVER x888 through a component-alpha mask (the mask taken as it is, no steepness)",
       false},
      {"mask wipe rows (effect 60)", [](SFrame& f) { f.MaskWipe(); },
       [](SFrame& f) {
         uint32_t weight[256];
         // m is signed and 64 bits wide so that the weight can go below 0 before it is clamped.
         // Byte 100 gives -112, held at 0; byte 150 gives 88; byte 192 gives 256, held at 255. The
         // table is built within the timed peer, but its 256 entries are few beside a screen of
         // 480,000 pixels or more.
         for (int64_t m = 0; m < 256; ++m) {
           const int64_t k = m * SFrame::kMaskSteepness + SFrame::kMaskThreshold;
           weight[m] = static_cast<uint32_t>(std::clamp<int64_t>(k, 0, 255));
         }
         bench::plain::MaskWipe(f.screen.data(), f.a.data(), f.b.data(), f.wipeMask.data(), f.a.size(), weight);
       },
       "plain loop (a weight table per mask byte)", true, true},
      {"CYUVChangeBlt", [](SFrame& f) { TheYUVChangeBlt->Blt(f.a.data(), nullptr, 0, 0, ALL, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_HSL_LUMINOSITY, f.srcOpaque, nullptr); },
       "pixman HSL_LUMINOSITY 8888 (another luminance transfer)", false},
      {"CYUVChangeBlt masked", [](SFrame& f) { TheYUVChangeBlt->Blt(f.a.data(), f.maskA.data(), 0, 0, ALL, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_HSL_LUMINOSITY, f.srcOpaque, f.mask8); },
       "pixman HSL_LUMINOSITY 8888, a8 mask (another luminance transfer)", false},
      {"CStretchBlt opaque",
       [](SFrame& f) { TheStretchBlt->Blt(f.a.data(), nullptr, 0, 100, 0, 0, 0, 0, f.w, f.h, f.w / 2, f.h / 2, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_SRC, f.scaled, nullptr); }, "pixman SRC x888 nearest 2x"},
      {"CStretchBlt keyed",
       [](SFrame& f) { TheStretchBlt->Blt(f.a.data(), nullptr, 1, 100, 0, 0, 0, 0, f.w, f.h, f.w / 2, f.h / 2, f.w, f.h); },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.scaledKeyed, nullptr); }, "pixman OVER 8888 nearest 2x"},
      {"CStretchBlt masked",
       [](SFrame& f) {
         // The source size is half the screen's each way, 400 x 300 for 800 x 600, to match the
         // 0.5 in the peer's transform. The pitch stays f.w, as the quarter is read out of the
         // full plane.
         TheStretchBlt->Blt(f.a.data(), f.maskA.data(), 1, 100, 0, 0, 0, 0, f.w, f.h, f.w / 2, f.h / 2, f.w, f.h);
       },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.scaledArgb, nullptr); }, "pixman OVER 8888 nearest 2x"},
      {"CStretchAddSubBlt masked",
       [](SFrame& f) {
         TheStretchAddSubBlt->Blt(f.a.data(), f.maskA.data(), 1, 80, 30, -30, 0, 0, 0, 0, 0, f.w, f.h, f.w / 2,
                                  f.h / 2, f.w, f.h);
       },
       [](SFrame& f) { f.Composite(PIXMAN_OP_OVER, f.scaledArgb, nullptr); },
       "pixman OVER 8888 nearest 2x (no scaled add-subtract)", false},
  };
}

#undef ALL

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Declared before paired, so it is destroyed after paired and outlives the cases that call the
  // blitters.
  auto blitters = std::make_unique<CAllPicture>();
  bench::CPairedBench<SFrame> paired("blitter", Cases());
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
    // Built on the heap so that handing the frame over moves only the pointer; the frame itself
    // keeps its address, on which its pixman images depend.
    auto frame = std::make_unique<SFrame>(w, h);
    frame->MakeWipeSides();
    paired.Add(std::move(frame), bench::SizeTag(w, h));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Printed last, when the benchmarks have run and there are times to compare.
  paired.PrintTable();
  return 0;
}
