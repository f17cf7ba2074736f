/*
 * Tears a layer's masked picture sideways, row by row. Start fills the parameter words and draws
 * the first bands; Calcu then ages, moves and renews them, and Print only reads them. Print adds
 * up one shift per screen row in the owner's scratch table, first the jitter and then the waves of
 * the bands, and draws each row of the clipped region at its shift. The bands live in the record's
 * own words, so they last from call to call and Start must have run before the other two.
 */
#include "effects/library/CEffectNoise.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/PercentWeight.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

namespace {

constexpr int32_t kMaxBands = 16;
constexpr int32_t kFirstBand = 16;
constexpr int32_t kBandWords = 8;
// A band never grows taller than this: every row of a band is visited each
// frame, so a wild height would stall the frame.
constexpr int64_t kMaxBandHeight = 1 << 16;

// A view onto the eight words of one band inside the record: it owns nothing, and writing through
// an accessor changes the record itself. Only the first four words have a meaning here; the rest
// are just cleared.
struct SBand {
  int32_t* words;
  int32_t& life() { return words[0]; }
  int32_t& y() { return words[1]; }
  int32_t& height() { return words[2]; }
  int32_t& strength() { return words[3]; }
};

SBand Band(CLayerRecord& record, int32_t i) { return {record.area + kFirstBand + kBandWords * i}; }

// Held to 16 on each read as well as in Start, so a changed word 1 can't lead past the last band,
// which ends at word 16 + 8 * 16 - 1 = 143.
int32_t BandCount(const CLayerRecord& record) { return std::clamp(record.area[1], 0, kMaxBands); }

// Widened to 64 bits so that the sums and products built on a draw don't overflow. The ranges
// given below hold for draws that are not negative, since % keeps the sign of its left side.
int64_t Random() { return SystemRandom().Next(); }

// Life, height, row and strength of a new band, drawn in that order.
void Renew(const CLayerRecord& record, SBand band, int64_t pictureHeight) {
  const int32_t* w = record.area;
  int64_t life = w[6];
  const int64_t c = life / 5;
  // Varies the life by a fifth either way: 50 gives c = 10 and a life of 40 to 59. Lives under 5
  // give c = 0 and must skip the draw, as % 0 is undefined.
  if (c > 0) life += Random() % (2 * c) - c;
  band.life() = static_cast<int32_t>(std::clamp<int64_t>(life, 1, INT32_MAX));
  int64_t height = w[4];
  // Word 5 is a percentage of word 4: height 40 at 50 % gives e = 20 and a height of 20 to 59.
  const int64_t e = int64_t{w[5]} * w[4] / 100;
  if (e > 0) height += Random() % (2 * e) - e;
  band.height() = static_cast<int32_t>(std::clamp<int64_t>(height, 1, kMaxBandHeight));
  // Needs the height drawn just before, so that the band starts wholly inside the picture. A band
  // as tall as the picture or taller starts at row 0.
  band.y() = static_cast<int32_t>(Random() % std::max<int64_t>(pictureHeight - band.height(), 1));
  band.strength() = static_cast<int32_t>(Random() % 60 + 20);
}

// (a x b x c x d) / (e x f x 100), truncated toward zero; the product is taken
// in doubles only where it would run past 64 bits (wild strengths or rows).
int64_t WaveValue(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f) {
  int64_t n = 0, q = 0;
  if (!__builtin_mul_overflow(a, b, &n) && !__builtin_mul_overflow(n, c, &n) && !__builtin_mul_overflow(n, d, &n) &&
      !__builtin_mul_overflow(e, f, &q) && !__builtin_mul_overflow(q, int64_t{100}, &q)) {
    // The caller passes e and f of at least 1, so q can't be zero.
    return n / q;
  }
  const double v = static_cast<double>(a) * static_cast<double>(b) * static_cast<double>(c) * static_cast<double>(d) /
                   (static_cast<double>(e) * static_cast<double>(f) * 100.0);
  return TruncToInt32(v);
}

}  // namespace

int CEffectNoise::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  int32_t* w = record.area;
  static constexpr int32_t kDefaults[10] = {20, 2, 32, 2, 40, 50, 50, 0, 0, 100};
  for (int32_t k = 0; k < 10; ++k) w[k] = Param(count, params, k, kDefaults[k]);
  w[1] = std::clamp(w[1], 0, kMaxBands);
  // Must follow the loop: an opacity not given for the start copies the one for the end, which
  // keeps it constant.
  w[10] = Param(count, params, 10, w[9]);
  w[11] = Param(count, params, 11, 0);
  w[12] = Param(count, params, 12, 0);
  StartRecord(record, kNumber, w[0]);
  const CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kAny);
  // With no picture to measure yet, the screen height stands in, so the bands still get a starting
  // row.
  const int64_t height = p ? p->height : ScreenPixels.height;
  for (int32_t i = 0; i < kMaxBands; ++i) {
    SBand band = Band(record, i);
    // All 16 slots are cleared, not just those in use, so nothing an earlier use left in these
    // words survives.
    for (int32_t k = 0; k < kBandWords; ++k) band.words[k] = 0;
    if (i < BandCount(record)) Renew(record, band, height);
  }
  return 1;
}

int CEffectNoise::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectNoise::Calcu(CLayerRecord& record, int32_t layer) {
  const CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (!p) return;
  const int32_t speed = record.area[7];
  for (int32_t i = 0; i < BandCount(record); ++i) {
    SBand band = Band(record, i);
    band.life() = SaturateInt32(int64_t{band.life()} - 1);
    // A band renewed here still moves by one step below, and may be renewed again if that step
    // takes it off the picture.
    if (band.life() <= 0) Renew(record, band, p->height);
    band.y() = SaturateInt32(int64_t{band.y()} + speed);
    if (band.y() < -int64_t{band.height()} || band.y() >= p->height) Renew(record, band, p->height);
    // The draw gives -6 to 3, so the strength tends to sink toward its floor of 30. About two
    // calls in a hundred add a jolt of -40 to 119, which brings it back up.
    int64_t strength = band.strength() + Random() % 10 - 6;
    if (Random() % 100 <= 1) strength += Random() % 160 - 40;
    band.strength() = static_cast<int32_t>(std::clamp<int64_t>(strength, 30, 100));
  }
}

void CEffectNoise::Print(CLayerRecord& record, int32_t layer) {
  SRegion r;
  CPicture* p = ShownMaskedPicture(owner, record, layer, &r);
  if (!p) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int32_t opacity = (w[10] != 100 || w[9] != w[10]) ? CurvedWeight(f, t, w[10], w[9], w[12], w[11]) : 256;
  const int64_t sh = ScreenPixels.height;
  // The table needs one entry for each screen row, so with a smaller scratch nothing is drawn.
  if (owner->scratchSize < sh) return;

  // Shifts per screen row: jitter first, then every band's wave. A sum held
  // within +-2^30 keeps a row that far out off the screen.
  constexpr int64_t kFar = int64_t{1} << 30;
  int32_t* shifts = owner->scratch;
  for (int64_t y = 0; y < sh; ++y) {
    int64_t g = 0;
    if (w[8] > 0) {
      // Word 8 counts hundredths of a pixel, rounded to the nearest: 300 gives a jitter of 0 to 3
      // pixels, with the sign drawn separately.
      g = (Random() % w[8] + 50) / 100;
      if (g > 0 && (Random() & 1) == 0) g = -g;
    }
    shifts[y] = static_cast<int32_t>(g);
  }
  const int64_t firstRow = std::max<int64_t>(r.y, 0);
  const int64_t rows = std::max<int64_t>(w[3], 1);
  const int64_t strengthScale = w[2];
  for (int32_t i = 0; i < BandCount(record); ++i) {
    SBand band = Band(record, i);
    const int64_t height = std::clamp<int64_t>(band.height(), 0, kMaxBandHeight);
    const int64_t half = std::max<int64_t>(height / 2, 1);
    const int64_t force = std::max<int64_t>(strengthScale * band.strength() / 100, 1);
    int64_t wave = 0;
    for (int64_t j = 0; j < height; ++j) {
      // A new wave size is drawn for each group of rows, before the off-screen test, so the number
      // of draws doesn't depend on where the band lies.
      if (j % rows == 0) wave = Random() % 70 + 30;
      // Rises from 0 to the middle of the band and falls again, so the tear fades out at both
      // ends. An odd height leaves one last row at 0.
      const int64_t envelope = j < half ? j % half : j < 2 * half ? half - j % half : 0;
      // With 2 wave rows, height 40, strength 32 and band strength 50, half is 20 and force 16.
      // Row j = 10 with wave 50 gives 2 * 10 * 50 * 16 / (2 * 20 * 100) = 4, and as 10 % 4 is not
      // below 2 it is taken off as -4.
      const int64_t delta = std::clamp<int64_t>(WaveValue(rows - 2 * (j % rows), envelope, wave, force, rows, half),
                                                -kFar, kFar);
      const int64_t y = firstRow + band.y() + j;
      if (y < 0 || y >= sh) continue;
      shifts[y] = static_cast<int32_t>(
          std::clamp<int64_t>(shifts[y] + ((j % (2 * rows) < rows) ? delta : -delta), -kFar, kFar));
    }
  }
  const int64_t lastRow = std::min<int64_t>(int64_t{r.y} + r.h, sh);
  for (int64_t y = firstRow; y < lastRow; ++y) {
    // Only the destination column is shifted. The source row is counted from r.y, so it stays in
    // step when the region begins above the screen.
    DrawMaskedRow(*p, r.srcX, r.srcY + (y - r.y), r.w, int64_t{r.x} + shifts[y], y, opacity);
  }
}

}  // namespace tsumugi
