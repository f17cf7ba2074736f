/*
 * Draws scratches that drift sideways over a screen region, bounce off its edges and flicker.
 * Start fits the region to the screen and gives each line its first state in the record. Print
 * both moves and draws the lines, so their pace follows the number of Print calls and not the
 * record's frame.
 */
#include "effects/library/CEffectOldFilm.h"

#include "base/SystemRandom.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CAllGeo.h"

namespace tsumugi {

using namespace screenfx;

namespace {

constexpr int32_t kMaxLines = 10;
constexpr int32_t kLineWords = 16;
enum { kX = 0, kVelocity = 1, kTimer = 2, kLife = 3 };

int32_t Rand() { return SystemRandom().Next(); }

int32_t NewVelocity() {
  // In 1/256 pixel: 128 to 1151, or half a pixel to about 4.5 pixels per call, to either side with
  // equal chance.
  const int32_t v = Rand() % 1024 + 128;
  return Rand() % 100 < 50 ? -v : v;
}

// A line born again: its velocity timer, lifetime, place and velocity, drawn in that order.
void Respawn(int32_t* w, int32_t* line) {
  line[kTimer] = Rand() % 20 + 10;
  // Lifetime 200 with spread 80 % gives a spread of 160 and a life of 41 to 359. The divisor for %
  // is kept at 1 or more.
  const int64_t spread = int64_t{w[10]} * std::max(w[11], 1) / 100;
  const int64_t d = Rand() % std::clamp<int64_t>(spread, 1, INT32_MAX);
  const int64_t life = Rand() % 100 < 50 ? int64_t{w[10]} - d : int64_t{w[10]} + d;
  line[kLife] = Clamp32(life, 1, INT32_MAX);
  // Counts the columns where the whole line width still fits in the region: width 800 and line
  // width 1 give 800 places.
  int64_t range = int64_t{w[3]} - w[6] + 1;
  if (range <= 0) range = 1;
  line[kX] = Clamp32((w[1] + Rand() % range) * 256, INT32_MIN, INT32_MAX);
  line[kVelocity] = NewVelocity();
}

}  // namespace

int CEffectOldFilm::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t W = ScreenW(), H = ScreenH();
  const SDefault defaults[13] = {{0},   {0},   {0},   {W},   {H},  {3},  {1},
                                 {128}, {128}, {128}, {200}, {80}, {30}};
  int32_t* w = record.area;
  ApplyDefaults(w, count, params, defaults, 13);
  w[5] = std::clamp(w[5], 0, kMaxLines);
  w[6] = std::clamp(w[6], 1, 4);
  // The line width is clamped first because the limits of the corner depend on it, and the
  // region's size is then cut to what remains beyond the corner.
  w[1] = std::clamp(w[1], 0, std::max(W - w[6], 0));
  w[2] = std::clamp(w[2], 0, std::max(H - w[6], 0));
  w[3] = std::min(w[3], W - w[1]);
  w[4] = std::min(w[4], H - w[2]);
  // Respawn reads the region, line width and lifetime words, so it has to come after the clamps.
  for (int32_t i = 0; i < w[5]; ++i) Respawn(w, w + kLineWords + 4 * i);
  StartRecord(record, kNumber, 9999);
  return 1;
}

void CEffectOldFilm::Print(CLayerRecord& record, int32_t) {
  int32_t* w = record.area;
  // Words restored from a save are held to what a start allows.
  const int32_t lines = std::clamp(w[5], 0, kMaxLines);
  const int32_t lineWidth = std::clamp(w[6], 1, 4);
  const int64_t low = int64_t{w[1]} * 256;
  // One past the last allowed position, so high - 1 still falls in the last column where the line
  // fits.
  const int64_t high = (int64_t{w[1]} + w[3] - lineWidth + 1) * 256;
  for (int32_t i = 0; i < lines; ++i) {
    int32_t* line = w + kLineWords + 4 * i;
    line[kLife] = SaturateInt32(int64_t{line[kLife]} - 1);
    if (line[kLife] <= 0) Respawn(w, line);
    line[kTimer] = SaturateInt32(int64_t{line[kTimer]} - 1);
    if (line[kTimer] <= 0) {
      line[kTimer] = Rand() % 20 + 10;
      line[kVelocity] = NewVelocity();
    }
    int64_t x = int64_t{line[kX]} + line[kVelocity];
    if (x >= high) {
      line[kVelocity] = SaturateInt32(-int64_t{line[kVelocity]});
      x = high - 1;
    }
    // Tested after the right edge and not as its else: if the region is narrower than the line,
    // high - 1 lies below low and the left edge wins.
    if (x < low) {
      line[kVelocity] = SaturateInt32(-int64_t{line[kVelocity]});
      x = low;
    }
    line[kX] = SaturateInt32(x);
    // The chance decides only whether the line shows; it has already moved and aged.
    if (Rand() % 100 < w[12]) BoxFill(line[kX] / 256, w[2], lineWidth, w[4], w[7], w[8], w[9]);
  }
}

}  // namespace tsumugi
