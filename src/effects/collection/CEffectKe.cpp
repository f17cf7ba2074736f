/*
 * Runs picture sprites held to screen edges, on top of the shared sprite stepping. Start and Calcu
 * both hand SpawnSprite to the base class as the spawn routine, and Calcu adds a per-sprite step
 * that may change the edge and then pins the sprite to it.
 */
#include "effects/collection/CEffectKe.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

// Turns the bit set into an edge number from 0 to 4. Sets of one edge return without using a
// random number; a set of 6 picks between edges 2 and 3, and bits above 8 are ignored.
int32_t CEffectKe::PickEdge(int32_t bits) {
  switch (bits) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    default: break;
  }
  int32_t edges[4];
  int32_t n = 0;
  for (int32_t e = 0; e < 4; ++e) {
    if (bits & (1 << e)) edges[n++] = e + 1;
  }
  // A set naming no edge leaves the sprite free.
  if (n == 0) return 0;
  return edges[SystemRandom().Next() % n];
}

int CEffectKe::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static constexpr int32_t kDefaults[kParameterWords] = {kEndless, 32, 32, 1, 0, 1, 1, 1, 30, 0, 10, 100, 0, 0, 0, 0};
  return StartSprites(record, count, params, kDefaults, kNumber, SpawnSprite);
}

void CEffectKe::SpawnSprite(CLayerRecord& record, int32_t index, int initial) {
  int32_t* s = SSheetSprite::At(record, index);
  sheet_sprite::SpawnTimers(record, s, initial);
  const int32_t W = std::max(ScreenPixels.width, 1), H = std::max(ScreenPixels.height, 1);
  const int32_t a = SystemRandom().Next(), b = SystemRandom().Next();
  s[SSheetSprite::kX] = a % W;
  s[SSheetSprite::kY] = b % H;
  // A later respawn keeps the sprite's edge; the pinning in Calcu then applies to it.
  if (!initial) return;
  const int32_t edge = PickEdge(record.area[4]);
  s[SSheetSprite::kEdge] = edge;
  sheet_sprite::Pin(record, s, edge);
}

void CEffectKe::Calcu(CLayerRecord& record, int32_t) {
  const int32_t bits = record.area[4];
  const int32_t chance = record.area[11];
  StepSprites(record, SpawnSprite, [&](int32_t* s) {
    if (bits == 0) return;
    // The chance is in ten-thousandths per sprite and step, so the default 100 means 1 percent.
    // The new pick may be the same edge again.
    if (chance > 0 && SystemRandom().Next() % 10000 < chance) s[SSheetSprite::kEdge] = PickEdge(bits);
    sheet_sprite::Pin(record, s, s[SSheetSprite::kEdge]);
  });
}

}  // namespace tsumugi
