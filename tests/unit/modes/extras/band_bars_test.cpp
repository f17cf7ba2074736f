// The music room's spectrum pieces on their own: the transform size, the band
// start bins, the bins of the last band, the Fourier transform (a pure tone
// at a known bin, the 1/N scaling, the twiddle cache) and the peak marks'
// hold and fall.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modes/extras/CCommonListenBGM.h"
#include "modes/extras/CFftTable.h"
#include "modes/extras/CSpectrumPrint.h"

namespace tsumugi {
namespace {

TEST(Spectrum, TransformSizeAndBandStartBins) {
  const int32_t sizes[][2] = {{1000, 512}, {65, 64}, {2000, 1024}, {0, 64}, {256, 256}, {1023, 512}, {1024, 1024}};
  for (const auto& s : sizes) EXPECT_EQ(CCommonListenBGM::TransformSize(s[0]), s[1]) << s[0];
  EXPECT_EQ(CCommonListenBGM::BandStartBins(256, 16, 200, 10000),
            (std::vector<int32_t>{1, 1, 1, 2, 3, 4, 5, 7, 9, 12, 15, 20, 26, 34, 44, 57}));
  EXPECT_EQ(CCommonListenBGM::BandStartBins(256, 1, 200, 10000), (std::vector<int32_t>{1}));
  EXPECT_TRUE(CCommonListenBGM::BandStartBins(256, 0, 200, 10000).empty());
  EXPECT_TRUE(CCommonListenBGM::BandStartBins(256, -3, 200, 10000).empty());
  for (int32_t bin : CCommonListenBGM::BandStartBins(64, 20, 0, 100000)) {
    EXPECT_GE(bin, 1);
    EXPECT_LE(bin, 31);
  }
}

TEST(Spectrum, BandsCoverTheirBinsAndTheLastNeverReachesPastTheTransform) {
  const auto starts = CCommonListenBGM::BandStartBins(256, 16, 200, 10000);
  int32_t first = 0, count = 0;
  CCommonListenBGM::BandBins(starts, 0, 256, &first, &count);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(count, 1) << "an empty span counts one bin";
  CCommonListenBGM::BandBins(starts, 9, 256, &first, &count);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(count, 3);
  CCommonListenBGM::BandBins(starts, 15, 256, &first, &count);
  EXPECT_EQ(first, 57);
  EXPECT_EQ(count, 1);
  // 100 bands over 64 points: the last band starts at bin 14 and would count
  // 100 - 14 bins; it keeps to the bins up to 31 that there are.
  const auto many = CCommonListenBGM::BandStartBins(64, 100, 200, 10000);
  CCommonListenBGM::BandBins(many, 99, 64, &first, &count);
  EXPECT_EQ(first, 14);
  EXPECT_EQ(count, 18);
  for (int32_t b = 0; b < 100; ++b) {
    CCommonListenBGM::BandBins(many, b, 64, &first, &count);
    EXPECT_LE(first + count, 32) << b;
  }
}

TEST(Spectrum, TheTransformFindsAToneAtItsBinScaledByOneOverN) {
  CFftTable fft;
  for (int32_t n : {64, 256, 512, 1024}) {
    std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n), 0.0f);
    const int32_t bin = n / 8 + 3;
    for (int32_t i = 0; i < n; ++i) re[static_cast<size_t>(i)] = std::cos(6.2831853f * bin * i / n);
    fft.Transform(n, re.data(), im.data());
    for (int32_t k = 0; k < n; ++k) {
      const float m = std::hypot(re[static_cast<size_t>(k)], im[static_cast<size_t>(k)]);
      const float expected = k == bin || k == n - bin ? 0.5f : 0.0f;
      EXPECT_NEAR(m, expected, 2e-3f) << n << " bin " << k;
    }
  }
  // A constant: everything in bin 0, its value (the 1/N scaling).
  std::vector<float> re(16, 3.0f), im(16, 0.0f);
  fft.Transform(16, re.data(), im.data());
  EXPECT_NEAR(re[0], 3.0f, 1e-5f);
  for (int k = 1; k < 16; ++k) EXPECT_NEAR(std::hypot(re[k], im[k]), 0.0f, 1e-4f);
  // Tables are built once and kept; sizes that are no power of two are refused.
  const float* table = fft.Build(1024);
  EXPECT_EQ(fft.Build(1024), table);
  EXPECT_NEAR(table[2 * 256 + 1], 1.0f, 1e-4f) << "sin of a quarter turn";
  EXPECT_EQ(fft.Build(100), nullptr);
  EXPECT_EQ(fft.Build(2), nullptr);
}

TEST(Spectrum, APeakIsHeldFifteenFramesThenFallsFasterUntilItMeetsTheLevel) {
  CSpectrumPrint bars(1, nullptr);
  bars.printType = CSpectrumPrint::kPrintNothing;
  int32_t level = 80;
  bars.Print(&level);
  EXPECT_EQ(bars.Peak(0), 80);
  EXPECT_EQ(bars.Hold(0), 14) << "the setting frame counts";
  level = 10;
  for (int i = 0; i < 14; ++i) bars.Print(&level);
  EXPECT_EQ(bars.Peak(0), 80);
  EXPECT_EQ(bars.Hold(0), 0);
  std::vector<int32_t> peaks;
  for (int i = 0; i < 13; ++i) {
    bars.Print(&level);
    peaks.push_back(bars.Peak(0));
  }
  // Falls by 0, 1, 2 ... and snaps to the level when it would pass below it.
  EXPECT_EQ(peaks, (std::vector<int32_t>{80, 79, 77, 74, 70, 65, 59, 52, 44, 35, 25, 14, 10}));
  EXPECT_EQ(bars.Hold(0), 15);
  bars.Reset();
  EXPECT_EQ(bars.Peak(0), 0);
  EXPECT_EQ(bars.BarHeight(250), 60) << "a level above 100 draws a full bar";
}

}  // namespace
}  // namespace tsumugi
