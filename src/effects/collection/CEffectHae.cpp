/*
 * Runs randomly placed sprites on top of the shared sheet sprite helpers. Start and Calcu hand
 * SpawnSprite to those helpers, and Restore calls it directly, so a fly is set up the same way on
 * each path.
 */
#include "effects/collection/CEffectHae.h"

#include <algorithm>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

using sheet_sprite::Rand;

int CEffectHae::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static constexpr int32_t kDefaults[kParameterWords] = {kEndless, 32, 32, 1, 0, 1, 1, 1, 30, 0, 10, 0, 0, 0, 0, 0};
  return StartSprites(record, count, params, kDefaults, kNumber, SpawnSprite);
}

void CEffectHae::Restore(CLayerRecord& record, int32_t) {
  StartRecord(record, kNumber, kEndless);
  record.area[0] = kEndless;
  // The limited count is written back before the loop uses it as its bound. Restore then places
  // the flies anew instead of keeping their old positions.
  record.area[3] = SSheetSprite::Count(record);
  for (int32_t i = 0; i < record.area[3]; ++i) SpawnSprite(record, i, 1);
}

void CEffectHae::SpawnSprite(CLayerRecord& record, int32_t i, int initial) {
  int32_t* s = SSheetSprite::At(record, i);
  sheet_sprite::SpawnTimers(record, s, initial);
  // The two spare words of a fly are 0, whatever a previous effect left there.
  s[SSheetSprite::kEdge] = 0;
  s[SSheetSprite::kUnused] = 0;
  // At least 1, because a modulo by an empty screen's size would divide by zero.
  const int64_t W = std::max(ScreenPixels.width, 1), H = std::max(ScreenPixels.height, 1);
  s[SSheetSprite::kX] = static_cast<int32_t>(Rand() % W);
  s[SSheetSprite::kY] = static_cast<int32_t>(Rand() % H);
  sheet_sprite::Pin(record, s, record.area[4]);
}

void CEffectHae::Calcu(CLayerRecord& record, int32_t) {
  StepSprites(record, SpawnSprite, [&](int32_t* s) { sheet_sprite::Pin(record, s, record.area[4]); });
}

}  // namespace tsumugi
