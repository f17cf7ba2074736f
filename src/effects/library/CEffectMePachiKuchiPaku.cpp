/*
 * Alternates between a random wait and one run through a strip of cells. A single counter serves
 * both: Calcu advances it, Print draws nothing while it is below the interval, and the excess over
 * the interval selects the cell. When the run is over, NextInterval resets the counter and draws a
 * new wait.
 */
#include "effects/library/CEffectMePachiKuchiPaku.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

namespace {

constexpr int kCounter = 13;
constexpr int kInterval = 14;

}  // namespace

void CEffectMePachiKuchiPaku::NextInterval(CLayerRecord& record) {
  int32_t* w = record.area;
  w[kCounter] = 0;
  const bool voice = (w[6] & 1) != 0;
  const int64_t base = voice ? w[10] : w[8], spread = voice ? w[11] : w[9];
  // The wait is spread around base: 40 with 80 % gives e = 64, hence 8 to 71 frames. The lower
  // bound of 1 keeps the remainder below from dividing by zero.
  const int64_t e = std::clamp<int64_t>(base * spread / 50, 1, INT32_MAX);
  const int64_t draw = SystemRandom().Next() % e;
  w[kInterval] = static_cast<int32_t>(std::clamp<int64_t>(base + draw - e / 2, 1, INT32_MAX));
}

int CEffectMePachiKuchiPaku::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  static constexpr int32_t kDefaults[13] = {20, 32, 32, 2, -1, 0, 0, 1, 40, 80, 4, 80, 0};
  for (int k = 0; k < 13; ++k) w[k] = Param(count, params, k, kDefaults[k]);
  StartRecord(record, kNumber, 9999);
  // Reads the flag and interval words, so it must follow the loop that stores them.
  NextInterval(record);
  return 1;
}

int CEffectMePachiKuchiPaku::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectMePachiKuchiPaku::Calcu(CLayerRecord& record, int32_t) {
  int32_t* w = record.area;
  record.frame = 0;
  // Counted wide: a record put back from a save may hold any counter.
  int64_t counter = int64_t{w[kCounter]} + 1;
  w[kCounter] = SaturateInt32(counter);
  const int64_t interval = w[kInterval];
  if (counter < interval) return;
  // Wide enough for any cell count times any step.
  __int128 k = counter - interval;
  const __int128 d = w[3], t = w[7];
  const bool backAndForth = w[5] != 0;
  bool ended = false;
  // Tested on the first frame of the last cell. Back and forth, the run skips both showings of
  // that cell: with 5 one-frame cells k goes from 4 to 6, which Print folds to cell 3.
  if (w[12] > 0 && k == t * (d - 1) && SystemRandom().Next() % 100 < w[12]) {
    if (backAndForth) {
      w[kCounter] = SaturateInt32(static_cast<int64_t>(counter + 2 * t));
      k += 2 * t;
    } else {
      ended = true;
    }
  }
  if (!ended) ended = backAndForth ? k >= t * (2 * d - 2) : k >= t * d;
  if (!ended) return;
  NextInterval(record);
  SetAllPrintFlag();
}

void CEffectMePachiKuchiPaku::Print(CLayerRecord& record, int32_t layer) {
  if (!owner) return;
  const int32_t* w = record.area;
  if (w[kCounter] < w[kInterval]) return;
  // Only the drawing stops without a voice; Calcu keeps counting.
  if ((w[6] & 1) && !owner->voiceFlag) return;
  const int64_t d = w[3];
  int64_t c = (int64_t{w[kCounter]} - w[kInterval]) / std::max(w[7], 1);
  // Folds the way back: with 3 cells, step 3 shows cell 2 again and step 4 cell 1.
  if (w[5] && c >= d) c = 2 * d - c - 1;
  const int32_t source = w[4] == -1 ? layer : w[4];
  if (source < 0 || source >= CAllEffect::kLayerCount) return;
  CPicture* pic = owner->pictures[source];
  if (!IsDrawable(pic, EPictureKind::kAny)) return;
  const SLayerRect& dest = owner->records[source].currentDest;
  const int32_t srcX = SaturateInt32(std::max<int64_t>(c, 0) * w[1]);
  pic->Put(dest.x, dest.y, srcX, 0, w[1], w[2], (w[6] & 2) ? 1 : 0);
  AddDirtyRect(dest.x, dest.y, w[1], w[2]);
}

}  // namespace tsumugi
