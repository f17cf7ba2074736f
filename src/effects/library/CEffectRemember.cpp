/*
 * Brightens the left and right sides of the screen behind two wavering borders. Each Print
 * advances tick_, computes a border column per row from sums of cosines, bends the borders inward
 * near the top and bottom, and then brightens from them out to the screen edges. The tick and the
 * border tables belong to the object and not to the record, so Start and Restore leave the wave
 * where it was.
 */
#include "effects/library/CEffectRemember.h"

#include <cmath>

#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi {

using namespace screenfx;

namespace {

constexpr int32_t kTotal = 99999;

// Adds amount to each colour channel of p, saturating at 255.
uint32_t Brighten(uint32_t p, int32_t amount) {
  // The cap at 255 keeps a bright channel from carrying into the one above it.
  auto ch = [&](int shift) { return static_cast<uint32_t>(std::min<int32_t>(((p >> shift) & 0xFF) + amount, 255)); };
  return (p & 0xFF000000u) | ch(16) << 16 | ch(8) << 8 | ch(0);
}

}  // namespace

CEffectRemember::CEffectRemember(CAllEffect* owner)
    : CCommonEffect(owner), left_(std::max(ScreenH(), 0)), right_(std::max(ScreenH(), 0)) {}

int CEffectRemember::Start(CLayerRecord& record, int32_t, const int32_t*, int32_t) {
  StartRecord(record, kNumber, kTotal);
  return 1;
}

int CEffectRemember::End(CLayerRecord&, int32_t) { return 1; }

void CEffectRemember::Restore(CLayerRecord& record, int32_t) { StartRecord(record, kNumber, kTotal); }

void CEffectRemember::Print(CLayerRecord&, int32_t) {
  const int32_t W = ScreenW(), H = ScreenH();
  if (W <= 0 || H <= 0) return;
  // The tables were sized when the object was made, so they grow here if the screen is taller now;
  // they don't shrink.
  if (static_cast<int32_t>(left_.size()) < H) {
    left_.resize(H);
    right_.resize(H);
  }
  tick_ = tick_ + 1 > 100000000 ? 0 : tick_ + 1;
  const double t = tick_;
  // The cosine plus 1.5 runs from 0.5 to 2.5, so this amplitude swings between 7.5 and 37.5 pixels
  // and the waver never dies out.
  const double a0 = (std::cos(0.3 * t + 2) + 1.5) * 15, a1 = (std::cos(0.22 * t + 3) + 1.5) * 23;
  const double a2 = (std::cos(0.27 * t + 5) + 1.5) * 17, a3 = (std::cos(0.19 * t + 7) + 1.5) * 20;
  const double f0 = t * 0.0345698 * 3.14159, f1 = t * 0.002178934 * 3.14159 + 4;
  const double g0 = t * 0.04425678 * 3.14159 + 11, g1 = t * 0.001234786 * 3.14159 + 15;
  for (int32_t y = 0; y < H; ++y) {
    left_[y] = static_cast<int32_t>(std::trunc(a0 * std::cos(y * 0.05145735 + f0) + a1 * std::cos(y * 0.0362343 + f1) +
                                               0.5)) + 64;
    right_[y] = static_cast<int32_t>(std::trunc(a2 * std::cos(y * 0.053232 + g0) + a3 * std::cos(y * 0.03417 + g1) +
                                                0.5)) + W - 64;
  }
  // The borders draw in toward the middle over the top and bottom hundred rows
  // (on screens tall enough to have them).
  if (H > 100) {
    // Row 100 is the first row left unbent, so the bend meets it smoothly: the sine nears 0 there
    // and reaches 1 at row 0. A width of 600 moves row 50 in by 169 pixels and row 0 by 240.
    const double width = right_[100] - left_[100];
    for (int32_t j = 0; j < 100; ++j) {
      const int32_t m = static_cast<int32_t>(std::sin((100 - j) / 400.0 * 6.28318) * 0.4 * width);
      // The limits on both sides of the middle keep the two borders from crossing.
      left_[j] = std::min(left_[j] + m, W / 2 - 1);
      right_[j] = std::max(right_[j] - m, W / 2 + 1);
    }
  }
  if (H >= 101) {
    const int32_t L = left_[H - 101], R = right_[H - 101];
    const int32_t u = (R - L) / 2;
    for (int32_t h = 0; h < 100; ++h) {
      const int32_t y = H - 100 + h;
      // The mirror of the top: the sine starts at 0 on row H - 100 and grows toward the last row.
      const int32_t m = static_cast<int32_t>(std::sin(h / 400.0 * 6.28318) * 0.4 * (R - L));
      left_[y] = std::min(left_[y] + m, u - 1);
      right_[y] = std::max(right_[y] - m, u + 1);
    }
  }
  for (int32_t y = 0; y < H; ++y) {
    uint32_t* row = ScreenRow(y);
    const int32_t a = left_[y] + 64;
    if (a >= 0) {
      int32_t amount = 0;
      // Goes outward in pairs of columns, each pair 4 brighter than the last. From a = 128 the
      // pair 129, 128 gets 0, and 64 pairs later columns 1 and 0 get the full 255.
      for (int32_t x = 2 * (a / 2) + 1; x >= 0; x -= 2, amount = std::min(amount + 4, 255)) {
        if (x < W) row[x] = Brighten(row[x], amount);
        if (x - 1 >= 0 && x - 1 < W) row[x - 1] = Brighten(row[x - 1], amount);
      }
    }
    const int32_t b = right_[y] - 64;
    if (b >= 0 && b < W) {
      int32_t amount = 0;
      // The right side starts on an even column, and the second column of the last pair may lie
      // past the screen, hence the test below.
      for (int32_t x = 2 * (b / 2); x < W; x += 2, amount = std::min(amount + 4, 255)) {
        row[x] = Brighten(row[x], amount);
        if (x + 1 < W) row[x + 1] = Brighten(row[x + 1], amount);
      }
    }
  }
}

}  // namespace tsumugi
