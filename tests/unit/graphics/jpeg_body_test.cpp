#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "graphics/CPicture.h"
#include "graphics/JpegBody.h"
#include "graphics/JpegIdct.h"
#include "lib/JpegFixtures.h"

namespace tsumugi {
namespace {

using tools::EJpegReferenceDct;
using tools::SJpegFixtureOptions;

// Work areas for every test; the transform and kernel switches back to their defaults.
class JpegBody : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreateJpegWorkAreas(), 1); }
  void TearDown() override {
    SetJpegTransform(1);
    SetJpegSimd(2);
    ReleaseJpegWorkAreas();
  }
};

struct SDecoded {
  int result = -1;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

SDecoded Decode(const std::vector<uint8_t>& stream, CPicture* reuse = nullptr) {
  CPicture fresh;
  CPicture* p = reuse ? reuse : &fresh;
  SDecoded d;
  d.result = DecodeJpegBody(p, stream.data(), stream.size());
  d.width = p->width;
  d.height = p->height;
  if (p->HasPixels()) d.pixels.assign(p->Pixels32(), p->Pixels32() + int64_t{p->width} * p->height);
  return d;
}

std::vector<uint8_t> Fixture(int32_t w, int32_t h, const SJpegFixtureOptions& o, uint32_t seed = 1) {
  std::vector<uint32_t> image = tools::MakeJpegTestImage(w, h, seed);
  return tools::EncodeJpeg(w, h, image.data(), o);
}

struct SDifference {
  int maxChannel = 0;
  double mean = 0;
};

SDifference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  SDifference d;
  if (a.size() != b.size() || a.empty()) return {999, 999};
  int64_t sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8) {
      int diff = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
      d.maxChannel = std::max(d.maxChannel, diff);
      sum += diff;
    }
  }
  d.mean = static_cast<double>(sum) / (a.size() * 3.0);
  return d;
}

// Offset of the first marker m in the stream (the header part), or npos.
size_t FindMarker(const std::vector<uint8_t>& s, uint8_t m) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == 0xFF && s[i + 1] == m) return i;
  }
  return std::string::npos;
}

// --- a minimal writer of streams whose blocks hold only a DC value, for exact cases ---

class CMiniJpeg {
 public:
  // lumaHV: sampling byte of the luminance component.
  CMiniJpeg(int32_t w, int32_t h, uint8_t lumaHV) : w_(w), h_(h), lumaH_(lumaHV >> 4), lumaV_(lumaHV & 15) {
    Raw({0xFF, 0xD8});
    std::vector<uint8_t> dqt{0x00};
    dqt.insert(dqt.end(), 64, 1);  // table 0, all ones
    Segment(0xDB, dqt);
    Segment(0xC0, {8, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 3, 1, lumaHV, 0, 2, 0x11, 0, 3,
                   0x11, 0});
  }
  // DC tables: categories 0-11 as 4-bit codes (code = category). AC tables:
  // end-of-block as the 1-bit code 0.
  void Tables() {
    for (uint8_t number = 0; number < 2; ++number) {
      std::vector<uint8_t> dc{number, 0, 0, 0, 12};
      dc.insert(dc.end(), 12, 0);
      for (uint8_t v = 0; v < 12; ++v) dc.push_back(v);
      Segment(0xC4, dc);
      std::vector<uint8_t> ac{uint8_t(0x10 | number), 1};
      ac.insert(ac.end(), 15, 0);
      ac.push_back(0x00);
      Segment(0xC4, ac);
    }
  }
  void Restart(uint16_t interval) { Segment(0xDD, {uint8_t(interval >> 8), uint8_t(interval)}); }
  void Segment(uint8_t m, const std::vector<uint8_t>& body) {
    size_t n = body.size() + 2;
    Raw({0xFF, m, uint8_t(n >> 8), uint8_t(n)});
    Raw(body);
  }
  void Raw(const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  void StartScan() { Segment(0xDA, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}); }
  // One MCU: the sample values wanted for each luminance block, Cb and Cr
  // (DC coefficient = 8 x (sample - 128) with quantisation 1), coded against
  // the running predictors.
  void Mcu(const std::vector<int>& luma, int cb, int cr) {
    for (int v : luma) Dc(0, 8 * (v - 128));
    Dc(1, 8 * (cb - 128));
    Dc(2, 8 * (cr - 128));
  }
  void RestartMarker(int n) {
    PadByte();
    Raw({0xFF, uint8_t(0xD0 + (n & 7))});
    pred_[0] = pred_[1] = pred_[2] = 0;
  }
  void End() {
    PadByte();
    Raw({0xFF, 0xD9});
  }
  int McusX() const { return ((w_ + 7) / 8 + lumaH_ - 1) / lumaH_; }
  int McusY() const { return ((h_ + 7) / 8 + lumaV_ - 1) / lumaV_; }

  std::vector<uint8_t> bytes;

 private:
  void Dc(int c, int value) {
    int diff = value - pred_[c];
    pred_[c] = value;
    int s = 0;
    while ((std::abs(diff) >> s) != 0) ++s;
    Bits(static_cast<uint32_t>(s), 4);
    if (s) Bits(static_cast<uint32_t>(diff > 0 ? diff : diff + (1 << s) - 1), s);
    Bits(0, 1);  // end of block
  }
  void Bits(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      acc_ = (acc_ << 1) | ((v >> i) & 1);
      if (++count_ == 8) Flush();
    }
  }
  void Flush() {
    bytes.push_back(static_cast<uint8_t>(acc_));
    if (acc_ == 0xFF) bytes.push_back(0);
    acc_ = 0;
    count_ = 0;
  }
  void PadByte() {
    while (count_) Bits(1, 1);
  }
  int32_t w_, h_;
  int lumaH_, lumaV_;
  int pred_[3] = {};
  uint32_t acc_ = 0;
  int count_ = 0;
};

// The integer path's pixel for flat samples, from the conversion formulas.
uint32_t IntPixel(int y, int cb, int cr) {
  auto hi = [](int x, int k) { return (x * k) >> 16; };
  int u = 4 * (cb - 128);
  int v = 4 * (cr - 128);
  int r = std::clamp(y + hi(v, 22970), 0, 255);
  int g = std::clamp(y + hi(v, -11699) + hi(u, -5637), 0, 255);
  int b = std::clamp(y + hi(u, 29032), 0, 255);
  return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// The floating-point path's pixel (samples centred on 0 in the transform output).
uint32_t FloatPixel(int y, int cb, int cr) {
  float fy = static_cast<float>(y - 128);
  float fb = static_cast<float>(cb - 128);
  float fr = static_cast<float>(cr - 128);
  auto ct = [](float v) { return static_cast<uint32_t>(std::min(std::max(v, 0.0f), 255.0f)); };
  return ct(fy + 128.0f + 1.402f * fr + 0.5f) << 16 | ct(fy + 128.0f - 0.344f * fb - 0.714f * fr + 0.5f) << 8 |
         ct(fy + 128.0f + 1.772f * fb + 0.5f);
}

// ------------------------------------------------------------------------------------------

TEST_F(JpegBody, TransformsFollowTheExactInverseDct) {
  // Realistic dequantised blocks (a few low-frequency coefficients of moderate
  // size): the integer transform stays within 2 of the exact IDCT, the
  // floating-point one within 1, before clamping.
  std::mt19937 rng(7);
  double a[8];
  a[0] = 1;
  for (int k = 1; k < 8; ++k) a[k] = std::cos(k * std::numbers::pi / 16) * std::sqrt(2.0);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(jpeg::kAanScales[i], std::lround(16384 * a[i / 8] * a[i % 8])) << i;
  }
  float scale[64];
  for (int i = 0; i < 64; ++i) scale[i] = static_cast<float>(a[i / 8] * a[i % 8] * 0.125);
  int worstInt = 0;
  double worstFloat = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    int coef[64] = {};
    coef[0] = static_cast<int>(rng() % 1200) - 600;
    for (int k = 1; k < 64; ++k) {
      int u = k / 8, v = k % 8;
      if (u + v < 6 && rng() % 3 == 0) coef[k] = static_cast<int>(rng() % (200 / (u + v))) - 100 / (u + v);
    }
    int16_t scaled[64];
    float deq[64];
    for (int k = 0; k < 64; ++k) {
      scaled[k] = static_cast<int16_t>((coef[k] * jpeg::kAanScales[k] + 2048) >> 12);
      deq[k] = static_cast<float>(coef[k]);
    }
    uint8_t outInt[64];
    float outFloat[64];
    jpeg::IdctIntScalar(scaled, outInt, 8);
    jpeg::IdctFloatScalar(deq, scale, outFloat, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        double sum = 0;
        for (int u = 0; u < 8; ++u) {
          for (int v = 0; v < 8; ++v) {
            double cu = u ? 1 : std::sqrt(0.5), cv = v ? 1 : std::sqrt(0.5);
            sum += cu * cv * coef[u * 8 + v] * std::cos((2 * y + 1) * u * std::numbers::pi / 16) *
                   std::cos((2 * x + 1) * v * std::numbers::pi / 16);
          }
        }
        double exact = sum / 4;
        double clamped = std::clamp(exact + 128, 0.0, 255.0);
        worstInt = std::max(worstInt, static_cast<int>(std::ceil(std::abs(outInt[y * 8 + x] - clamped) - 0.5)));
        worstFloat = std::max(worstFloat, std::abs(outFloat[y * 8 + x] - exact));
      }
    }
  }
  EXPECT_LE(worstInt, 2);
  EXPECT_LT(worstFloat, 0.01);
}

TEST_F(JpegBody, Sse2KernelsGiveTheScalarBits) {
  if (!jpeg::HaveSse2Kernels()) GTEST_SKIP() << "no SSE2 kernels in this build";
  std::mt19937 rng(3);
  for (int trial = 0; trial < 20000; ++trial) {
    int16_t coef[64];
    // Full 16-bit range too, so that every wrap of the lanes is compared.
    int range = trial % 2 ? 65536 : 2048;
    for (int16_t& c : coef) c = static_cast<int16_t>(static_cast<int>(rng() % range) - range / 2);
    if (trial % 3 == 0) std::fill(coef + 1 + trial % 60, coef + 64, int16_t{0});
    uint8_t a[8 * 12];
    uint8_t b[8 * 12];
    std::memset(a, 0x5A, sizeof a);
    std::memset(b, 0x5A, sizeof b);
    jpeg::IdctIntScalar(coef, a, 12);
    jpeg::IdctIntSse2(coef, b, 12);
    ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << trial;
  }
  uint8_t y[16], cb[16], cr[16];
  for (int trial = 0; trial < 20000; ++trial) {
    for (int i = 0; i < 16; ++i) {
      y[i] = static_cast<uint8_t>(rng());
      cb[i] = static_cast<uint8_t>(rng());
      cr[i] = static_cast<uint8_t>(rng());
    }
    for (int shift = 0; shift < 2; ++shift) {
      uint32_t a[16], b[16];
      jpeg::ColourRowIntScalar(y, cb, cr, shift, 16, a);
      jpeg::ColourRowIntSse2(y, cb, cr, shift, 16, b);
      ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << trial;
    }
  }
}

// Random 16-bit coefficients for one block: the full range on odd trials (every
// wrap of the lanes), small values on even ones, a zero tail on some.
void RandomBlock(std::mt19937& rng, int trial, int16_t* coef) {
  int range = trial % 2 ? 65536 : 2048;
  for (int k = 0; k < 64; ++k) coef[k] = static_cast<int16_t>(static_cast<int>(rng() % range) - range / 2);
  if (trial % 3 == 0) std::fill(coef + 1 + trial % 60, coef + 64, int16_t{0});
}

// The transforms (one block with SSE2, two at once with AVX2) and the
// conversion of row pairs against the scalar forms, with the inputs and outputs
// at every alignment (the AVX2 forms where the processor has AVX2).
TEST_F(JpegBody, VectorKernelsGiveTheScalarBitsAtEveryAlignment) {
  std::mt19937 rng(5);
  const bool avx2 = jpeg::HaveAvx2Kernels() != 0;
  alignas(64) int16_t coef[2][64 + 32];
  alignas(64) uint8_t want[2][8 * 24 + 64];
  alignas(64) uint8_t got[2][8 * 24 + 64];
  for (int trial = 0; trial < 4000; ++trial) {
    const int at = trial % 32;  // coefficients at every 2-byte, samples at every byte offset
    const int pitchA = trial % 3 == 0 ? 8 : 16 + trial % 9;
    const int pitchB = trial % 5 == 0 ? 8 : 16;
    int16_t* a = coef[0] + at % 16;
    int16_t* b = coef[1] + (at * 7) % 16;
    RandomBlock(rng, trial, a);
    RandomBlock(rng, trial + 1, b);
    std::memset(want, 0x5A, sizeof want);
    std::memset(got, 0x5A, sizeof got);
    jpeg::IdctIntScalar(a, want[0] + at, pitchA);
    jpeg::IdctIntScalar(b, want[1] + at, pitchB);
    jpeg::IdctIntSse2(a, got[0] + at, pitchA);
    jpeg::IdctIntSse2(b, got[1] + at, pitchB);
    ASSERT_EQ(std::memcmp(want, got, sizeof want), 0) << trial << " SSE2";
    if (!avx2) continue;
    std::memset(got, 0x5A, sizeof got);
    jpeg::IdctIntPairAvx2(a, got[0] + at, pitchA, b, got[1] + at, pitchB);
    ASSERT_EQ(std::memcmp(want, got, sizeof want), 0) << trial << " AVX2";
  }
  constexpr int kRow = 64 + 32;
  constexpr int kOutRow = 64 + 16;
  std::vector<uint8_t> luma(6 * kRow), cb(3 * kRow), cr(3 * kRow);
  std::vector<uint32_t> wantPixels(6 * kOutRow), gotPixels(6 * kOutRow);
  for (int trial = 0; trial < 4000; ++trial) {
    for (auto* plane : {&luma, &cb, &cr}) {
      for (uint8_t& v : *plane) v = static_cast<uint8_t>(rng());
    }
    // Luma, Cb and Cr planes of up to three row pairs read from every byte
    // offset; the output at every pixel offset.
    const int at = trial % 32;
    const int out = trial % 16;
    const int pairs = 1 + trial % 3;
    jpeg::SRowPairs rows{luma.data() + at, kRow, cb.data() + (at + 11) % 32, cr.data() + (at + 17) % 32, kRow,
                         2 * (1 + static_cast<int>(rng() % 32)),  // even, 2..64
                         pairs, nullptr, kOutRow};
    std::fill(wantPixels.begin(), wantPixels.end(), 0xA5A5A5A5u);
    rows.out = wantPixels.data() + out;
    for (int r = 0; r < 2 * pairs; ++r) {
      jpeg::ColourRowIntScalar(rows.y + r * rows.yPitch, rows.cb + r / 2 * rows.chromaPitch,
                               rows.cr + r / 2 * rows.chromaPitch, 1, rows.count, rows.out + r * rows.outPitch);
    }
    for (int kind = 0; kind < (avx2 ? 3 : 2); ++kind) {
      std::fill(gotPixels.begin(), gotPixels.end(), 0xA5A5A5A5u);
      rows.out = gotPixels.data() + out;
      if (kind == 0) {
        jpeg::ColourRowPairsIntScalar(rows);
      } else if (kind == 1) {
        jpeg::ColourRowPairsIntSse2(rows);
      } else {
        jpeg::ColourRowPairsIntAvx2(rows);
      }
      ASSERT_EQ(wantPixels, gotPixels) << trial << " kind " << kind << " count " << rows.count;
    }
  }
}

TEST_F(JpegBody, FlatBlocksGiveTheConversionFormulasExactly) {
  // 4:2:0, 13 x 10: one MCU of four luminance blocks (left to right, top to
  // bottom), cut to 13 columns and 10 rows; chroma covers the whole MCU.
  const int luma[4] = {50, 100, 150, 235};
  const int cb = 90;
  const int cr = 200;
  CMiniJpeg j(13, 10, 0x22);
  j.Tables();
  j.StartScan();
  j.Mcu({luma[0], luma[1], luma[2], luma[3]}, cb, cr);
  j.End();
  for (int transform = 0; transform < 2; ++transform) {
    SetJpegTransform(transform);
    CPicture p(13, 10, 0, 0);  // a plane just big enough: writes past the picture show
    std::memset(p.WriteIndices(), 0xAB, static_cast<size_t>(p.pixelCapacity));
    ASSERT_EQ(DecodeJpegBody(&p, j.bytes.data(), j.bytes.size()), 1);
    ASSERT_EQ(p.width, 13);
    ASSERT_EQ(p.height, 10);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 13; ++x) {
        int v = luma[(y / 8) * 2 + x / 8];
        uint32_t want = transform ? IntPixel(v, cb, cr) : FloatPixel(v, cb, cr);
        ASSERT_EQ(p.Pixels32()[y * 13 + x], want) << transform << " " << x << "," << y;
      }
    }
    for (int64_t i = 13 * 10 * 4; i < p.pixelCapacity; ++i) ASSERT_EQ(p.Indices()[i], 0xAB) << i;
  }
  // Clamping at both ends.
  EXPECT_EQ(IntPixel(250, 128, 255) >> 16, 255u);
  EXPECT_EQ(IntPixel(5, 0, 128) & 0xFF, 0u);
}

TEST_F(JpegBody, RestartIntervalResetsThePredictors) {
  // 4:4:4, 24 x 8: three MCUs with a restart after each one. The writer resets
  // its predictors at each marker, so a decoder that did not would drift.
  CMiniJpeg j(24, 8, 0x11);
  j.Tables();
  j.Restart(1);
  j.StartScan();
  const int values[3] = {40, 160, 220};
  for (int m = 0; m < 3; ++m) {
    if (m) j.RestartMarker(m - 1);
    j.Mcu({values[m]}, 128 + m * 10, 128 - m * 10);
  }
  j.End();
  SDecoded d = Decode(j.bytes);
  ASSERT_EQ(d.result, 1);
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(d.pixels[m * 8 + 3], IntPixel(values[m], 128 + m * 10, 128 - m * 10)) << m;
  }
}

struct SFixtureCase {
  int32_t w, h;
  int lumaH, lumaV;
  int restart;
  int quality;
  bool optimize;
  const char* comment;
};

TEST_F(JpegBody, FixturesMatchTheLibraryDecodeForBothTransforms) {
  // Bound against the library's accurate (floating-point) decode with plain
  // chroma repetition: the floating-point path within 3 per channel, mean below
  // 0.5; the integer path within 4, mean below 1, since its colour products
  // round down where the library rounds (a bias of about 0.7 on its own). The
  // library's own fast integer decode is no yardstick: at quality 95-100 it is
  // off by up to 28, where ours stays within 4.
  const SFixtureCase cases[] = {
      {64, 48, 2, 2, 0, 85, false, ""},        // 4:2:0
      {37, 29, 2, 2, 0, 90, false, ""},        // 4:2:0, sizes not multiples of 16
      {33, 17, 1, 1, 0, 75, true, ""},         // 4:4:4, optimised tables
      {50, 30, 2, 1, 0, 95, false, ""},        // 4:2:2
      {21, 45, 1, 2, 0, 80, false, ""},        // 4:4:0
      {77, 61, 2, 2, 3, 85, false, ""},        // restart every 3 MCUs
      {40, 40, 1, 1, 1, 100, false, "hello"},  // restart every MCU, quality 100, a comment first
  };
  for (const SFixtureCase& c : cases) {
    SJpegFixtureOptions o;
    o.lumaH = c.lumaH;
    o.lumaV = c.lumaV;
    o.restartInterval = c.restart;
    o.quality = c.quality;
    o.optimizeCoding = c.optimize;
    o.comment = c.comment;
    std::vector<uint8_t> s = Fixture(c.w, c.h, o);
    ASSERT_FALSE(s.empty());
    std::vector<uint32_t> results[2];
    for (int transform = 0; transform < 2; ++transform) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.lumaH << "x" << c.lumaV << " restart "
                                      << c.restart << " transform " << transform);
      SetJpegTransform(transform);
      SDecoded d = Decode(s);
      ASSERT_EQ(d.result, 1);
      ASSERT_EQ(d.width, c.w);
      ASSERT_EQ(d.height, c.h);
      auto ref = tools::ReferenceDecodeJpeg(s.data(), s.size(), EJpegReferenceDct::kFloat);
      ASSERT_TRUE(ref.has_value());
      SDifference diff = Compare(d.pixels, ref->pixels);
      EXPECT_LE(diff.maxChannel, transform ? 4 : 3);
      EXPECT_LT(diff.mean, transform ? 1.0 : 0.5);
      results[transform] = d.pixels;
      if (transform == 1) {
        for (int kernels = 0; kernels < 2; ++kernels) {
          SetJpegSimd(kernels);
          EXPECT_EQ(Decode(s).pixels, d.pixels) << "kernels " << kernels << " differ from the widest";
        }
        SetJpegSimd(2);
      }
    }
    // The two transforms differ by a little rounding only.
    SDifference between = Compare(results[0], results[1]);
    EXPECT_LE(between.maxChannel, 4);
    EXPECT_LT(between.mean, 1.0);
  }
}

TEST_F(JpegBody, NoStateSurvivesFromThePreviousPicture) {
  SJpegFixtureOptions withRestart;
  withRestart.restartInterval = 2;
  withRestart.quality = 60;
  SJpegFixtureOptions plain;
  plain.lumaH = plain.lumaV = 1;
  plain.optimizeCoding = true;  // other Huffman tables
  std::vector<uint8_t> first = Fixture(96, 64, withRestart, 5);
  std::vector<uint8_t> second = Fixture(40, 24, plain, 6);
  CPicture p;
  ASSERT_EQ(Decode(first, &p).result, 1);
  SDecoded d = Decode(second, &p);
  ASSERT_EQ(d.result, 1);
  SDecoded alone = Decode(second);
  EXPECT_EQ(d.width, 40);
  EXPECT_EQ(d.pixels, alone.pixels);

  // A stream without tables of its own is refused, not decoded with the
  // previous picture's.
  std::vector<uint8_t> noTables = second;
  for (size_t at; (at = FindMarker(noTables, 0xC4)) != std::string::npos;) {
    size_t n = (size_t{noTables[at + 2]} << 8 | noTables[at + 3]) + 2;
    noTables.erase(noTables.begin() + static_cast<ptrdiff_t>(at), noTables.begin() + static_cast<ptrdiff_t>(at + n));
  }
  ASSERT_EQ(Decode(first, &p).result, 1);
  testing::internal::CaptureStderr();
  SDecoded refused = Decode(noTables, &p);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(refused.result, 0);
  EXPECT_NE(err.find("Huffman"), std::string::npos) << err;
  EXPECT_EQ(refused.width, 40);  // the frame header was read: black, not stale
  EXPECT_TRUE(std::all_of(refused.pixels.begin(), refused.pixels.end(), [](uint32_t v) { return v == 0; }));
}

TEST_F(JpegBody, AnIndexedPictureGetsAThirtyTwoBitPlane) {
  // A picture asked to keep indices has a plane of one byte per pixel; the
  // body is still decoded into 32-bit pixels of a plane sized for them.
  SJpegFixtureOptions o;
  std::vector<uint8_t> s = Fixture(40, 24, o);
  CPicture p(40, 24, 0, 1);
  ASSERT_EQ(p.indexed, 1);
  SDecoded d = Decode(s, &p);
  ASSERT_EQ(d.result, 1);
  EXPECT_EQ(p.indexed, 0);
  EXPECT_GE(p.pixelCapacity, 40 * 24 * 4);
  EXPECT_EQ(d.pixels, Decode(s).pixels);
}

TEST_F(JpegBody, StreamsOutsideTheSubsetAreRefused) {
  SJpegFixtureOptions base;
  std::vector<uint8_t> good = Fixture(32, 32, base);
  auto patched = [&](uint8_t marker, size_t offset, uint8_t value) {
    std::vector<uint8_t> s = good;
    size_t at = FindMarker(s, marker);
    EXPECT_NE(at, std::string::npos);
    s[at + 4 + offset] = value;  // offset into the segment body
    return s;
  };
  auto encoded = [&](auto set) {
    SJpegFixtureOptions o;
    set(o);
    return Fixture(32, 32, o);
  };
  // Huffman counts summing past 256.
  std::vector<uint8_t> tooManyCodes = good;
  size_t dht = FindMarker(tooManyCodes, 0xC4);
  for (int i = 0; i < 16; ++i) tooManyCodes[dht + 5 + i] = 17;
  // Code lengths that cannot all exist: three codes of length 1.
  std::vector<uint8_t> overfull = good;
  overfull[dht + 5] = 3;
  struct SCase {
    const char* what;
    std::vector<uint8_t> stream;
  } cases[] = {
      {"progressive", encoded([](SJpegFixtureOptions& o) { o.progressive = true; })},
      {"arithmetic", encoded([](SJpegFixtureOptions& o) { o.arithmetic = true; })},
      {"one component", encoded([](SJpegFixtureOptions& o) { o.grayscale = true; })},
      {"12-bit samples", patched(0xC0, 0, 12)},
      {"height 0", patched(0xC0, 2, 0)},
      {"width too large", patched(0xC0, 3, 0x90)},
      {"plane too large", [&] {
         std::vector<uint8_t> s = patched(0xC0, 3, 0x7F);
         s[FindMarker(s, 0xC0) + 5] = 0x7F;  // 32544 x 32544
         return s;
       }()},
      {"luminance 3 x 1", patched(0xC0, 7, 0x31)},
      {"chroma 2 x 1", patched(0xC0, 10, 0x21)},
      {"quantisation table 4", patched(0xC0, 8, 4)},
      {"quantisation precision 2", patched(0xDB, 0, 0x20)},
      {"Huffman table number 2", patched(0xC4, 0, 0x02)},
      {"Huffman counts past 256", tooManyCodes},
      {"overfull code lengths", overfull},
      {"scan of one component", patched(0xDA, 0, 1)},
      {"scan before the frame", [&] {
         std::vector<uint8_t> s = good;
         size_t at = FindMarker(s, 0xC0);
         s[at + 1] = 0xFE;  // the frame header becomes a comment
         return s;
       }()},
      {"segment past the end", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"empty", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CPicture p(8, 8, 0, 0);
    std::fill_n(p.WritePixels32(), 64, 0x123456u);
    testing::internal::CaptureStderr();
    int result = DecodeJpegBody(&p, c.stream.data(), c.stream.size());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_NE(err.find("JPEG body"), std::string::npos);
    // Nothing stale is left behind.
    EXPECT_TRUE(std::all_of(p.Pixels32(), p.Pixels32() + int64_t{p.width} * p.height, [](uint32_t v) { return v == 0; }));
  }
}

TEST_F(JpegBody, CutOrDamagedEntropyDataKeepsTheDecodedMcusAndBlacksTheRest) {
  SJpegFixtureOptions o;  // 4:2:0, MCU rows of 16 pixels
  std::vector<uint8_t> s = Fixture(64, 64, o, 9);
  SDecoded whole = Decode(s);
  ASSERT_EQ(whole.result, 1);
  size_t scan = FindMarker(s, 0xDA);
  size_t eoi = s.size() - 2;
  for (double fraction : {0.0, 0.3, 0.6, 0.95}) {
    SCOPED_TRACE(fraction);
    std::vector<uint8_t> cut(s.begin(), s.begin() + static_cast<ptrdiff_t>(scan + 14 + (eoi - scan - 14) * fraction));
    CPicture p(64, 64, 0, 0);
    std::fill_n(p.WritePixels32(), 64 * 64, 0xFFFFFFu);  // stale pixels
    testing::internal::CaptureStderr();
    SDecoded d = Decode(cut, &p);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.result, 0);
    EXPECT_FALSE(err.empty());
    ASSERT_EQ(d.pixels.size(), whole.pixels.size());
    // Every MCU is either the whole decode's or black, the decoded ones first
    // in MCU order; the last one, whose bits are cut off, is black.
    for (int y = 48; y < 64; ++y) {
      for (int x = 48; x < 64; ++x) ASSERT_EQ(d.pixels[y * 64 + x], 0u);
    }
    bool seenBlack = false;
    for (int my = 0; my < 4; ++my) {
      for (int mx = 0; mx < 4; ++mx) {
        bool same = true;
        bool allBlack = true;
        for (int y = my * 16; y < my * 16 + 16; ++y) {
          for (int x = mx * 16; x < mx * 16 + 16; ++x) {
            same = same && d.pixels[y * 64 + x] == whole.pixels[y * 64 + x];
            allBlack = allBlack && d.pixels[y * 64 + x] == 0;
          }
        }
        EXPECT_TRUE(seenBlack ? allBlack : (same || allBlack)) << mx << "," << my;
        seenBlack = seenBlack || (allBlack && !same);
      }
    }
  }
  // A code that matches nothing: the scan's first bytes all ones.
  std::vector<uint8_t> bad = s;
  for (size_t i = scan + 14; i < scan + 20; ++i) bad[i] = 0xFF, bad[++i] = 0x00;
  testing::internal::CaptureStderr();
  SDecoded d = Decode(bad);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.pixels[0], 0u);
}

TEST_F(JpegBody, EndsWithoutAScanAndMissingPieces) {
  // A frame and then the end-of-image marker: 1, the picture sized and black.
  CMiniJpeg j(20, 12, 0x11);
  j.Tables();
  std::vector<uint8_t> frameOnly = j.bytes;
  frameOnly.insert(frameOnly.end(), {0xFF, 0xD9});
  CPicture p(20, 12, 0, 0);
  std::fill_n(p.WritePixels32(), 240, 0xFFFFFFu);
  EXPECT_EQ(DecodeJpegBody(&p, frameOnly.data(), frameOnly.size()), 1);
  EXPECT_EQ(p.width, 20);
  EXPECT_TRUE(std::all_of(p.Pixels32(), p.Pixels32() + 240, [](uint32_t v) { return v == 0; }));
  // No frame at all: 1, the picture keeps its size and is black.
  const std::vector<uint8_t> noFrame = {0xFF, 0xD8, 0xFF, 0xD9};
  std::fill_n(p.WritePixels32(), 240, 0xFFFFFFu);
  EXPECT_EQ(DecodeJpegBody(&p, noFrame.data(), noFrame.size()), 1);
  EXPECT_EQ(p.width, 20);
  EXPECT_EQ(p.height, 12);
  EXPECT_TRUE(std::all_of(p.Pixels32(), p.Pixels32() + 240, [](uint32_t v) { return v == 0; }));
  // The same without the end marker: the stream ends before its scan.
  testing::internal::CaptureStderr();
  EXPECT_EQ(DecodeJpegBody(&p, j.bytes.data(), j.bytes.size()), 0);
  testing::internal::GetCapturedStderr();

  testing::internal::CaptureStderr();
  EXPECT_EQ(DecodeJpegBody(nullptr, frameOnly.data(), frameOnly.size()), 0);
  ReleaseJpegWorkAreas();
  EXPECT_EQ(DecodeJpegBody(&p, frameOnly.data(), frameOnly.size()), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("work areas"), std::string::npos) << err;
}

}  // namespace
}  // namespace tsumugi
