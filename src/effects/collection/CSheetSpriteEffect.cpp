/*
 * Common steps for effects that scatter animated sprites cut from the layer's picture, with
 * parameters and sprite slots both kept in the layer record. StartSprites stores the parameters
 * and calls the given spawn function for each sprite. The sheet_sprite functions set and count
 * down a sprite's timers, advance its animation row and move it. Print draws the sprites whose
 * visible timer is above zero.
 */
#include "effects/collection/CSheetSpriteEffect.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

int32_t SSheetSprite::Count(const CLayerRecord& record) {
  return std::clamp(record.area[3], 0, kMaxSprites);
}

namespace sheet_sprite {

int64_t Rand() { return SystemRandom().Next(); }

void SpawnTimers(CLayerRecord& record, int32_t* s, int initial) {
  const int64_t visible = record.area[8], hidden = record.area[9];
  // On the first spawn a sprite is visible with a chance of visible / (visible + hidden), so 30
  // and 10 give three in four. Later spawns ignore this draw and start visible.
  const int64_t r0 = Rand() % std::max<int64_t>(1, visible + hidden);
  s[SSheetSprite::kRow] = 0;
  s[SSheetSprite::kCounter] = 0;
  s[SSheetSprite::kVisible] = 0;
  if (r0 < visible || !initial)
    s[SSheetSprite::kVisible] = SaturateInt32(std::max<int64_t>(1, Rand() % std::max<int64_t>(1, visible) + visible / 2));
  // Like the visible time, this varies around the parameter and is at least 1: a value of 10 gives
  // 5 to 14 frames.
  s[SSheetSprite::kHidden] = SaturateInt32(std::max<int64_t>(1, Rand() % std::max<int64_t>(1, hidden) + hidden / 2));
}

// The hidden timer starts to fall once the visible one has reached zero. The result is 1 when the
// hidden time is used up, telling the caller to spawn the sprite anew.
int StepTimers(int32_t* s) {
  int respawn = 0;
  if (s[SSheetSprite::kVisible] > 0) {
    --s[SSheetSprite::kVisible];
  } else {
    const int32_t before = s[SSheetSprite::kHidden];
    // The lowest value is kept as it is, because subtracting from it would overflow.
    s[SSheetSprite::kHidden] = before == INT32_MIN ? before : before - 1;
    respawn = before <= 1;
  }
  return respawn;
}

void Animate(CLayerRecord& record, int32_t* s) {
  const int32_t rows = record.area[6];
  if (rows <= 1) return;
  // A row shown for p7 frames; p7 of 1 or less advances every frame.
  if (++s[SSheetSprite::kCounter] >= record.area[7]) {
    s[SSheetSprite::kCounter] = 0;
    const int32_t row = s[SSheetSprite::kRow];
    // With 4 rows the sequence is 0, 1, 2, 3, 0; a row outside the sheet also returns to 0.
    s[SSheetSprite::kRow] = (row < 0 || row + 1 >= rows) ? 0 : row + 1;
  }
}

void Jitter(CLayerRecord& record, int32_t* s) {
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  const int64_t j = record.area[10];
  // A jitter of 2 gives a span of 5 and so offsets from -2 to 2.
  const int64_t span = 2 * j + 1;  // odd, never 0
  const int64_t dx = Rand() % span - j;
  const int64_t dy = Rand() % span - j;
  const auto keep = [](int64_t v, int64_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::max<int64_t>(size - 1, 0)));
  };
  s[SSheetSprite::kX] = keep(s[SSheetSprite::kX] + dx, W);
  s[SSheetSprite::kY] = keep(s[SSheetSprite::kY] + dy, H);
}

// Places the sprite's centre half its size inside one edge and leaves the other coordinate alone:
// edge 2 with a width of 32 on a 640 wide screen sets x to 624.
void Pin(const CLayerRecord& record, int32_t* s, int32_t edge) {
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  const int32_t p1 = record.area[1], p2 = record.area[2];
  switch (edge) {
    case 1: s[SSheetSprite::kY] = p2 / 2; break;
    case 2: s[SSheetSprite::kX] = SaturateInt32(int64_t{W} - p1 / 2); break;
    case 3: s[SSheetSprite::kY] = SaturateInt32(int64_t{H} - p2 / 2); break;
    case 4: s[SSheetSprite::kX] = p1 / 2; break;
    default: break;
  }
}

}  // namespace sheet_sprite

int CSheetSpriteEffect::StartSprites(CLayerRecord& record, int32_t count, const int32_t* params,
                                     const int32_t (&defaults)[kParameterWords], int32_t number, SpawnSprite spawn) {
  for (int32_t k = 0; k < kParameterWords; ++k) record.area[k] = Param(count, params, k, defaults[k]);
  // The caller's first value is replaced, and the sprite count is limited before the spawn loop
  // uses it. Spawning comes last because SpawnTimers reads its times from the stored parameters.
  record.area[0] = kEndless;
  record.area[3] = SSheetSprite::Count(record);
  StartRecord(record, number, kEndless);
  for (int32_t i = 0; i < record.area[3]; ++i) spawn(record, i, 1);
  return 1;
}

void CSheetSpriteEffect::Print(CLayerRecord& record, int32_t layer) {
  CPicture* sheet = owner ? owner->GetLayerPicture(layer) : nullptr;
  if (!sheet) return;
  const int64_t w = record.area[1], h = record.area[2];
  // A sheet without columns is taken as one column.
  const int32_t columns = std::max(record.area[5], 1);
  const int32_t n = SSheetSprite::Count(record);
  for (int32_t i = 0; i < n; ++i) {
    int32_t* s = SSheetSprite::At(record, i);
    if (s[SSheetSprite::kVisible] <= 0) continue;
    // The stored position is the centre, hence the half sizes. The column follows from the index:
    // sprite 7 on a sheet of 3 columns uses column 1.
    sheet->Put(SaturateInt32(s[SSheetSprite::kX] - w / 2), SaturateInt32(s[SSheetSprite::kY] - h / 2),
               SaturateInt32(w * (i % columns)), SaturateInt32(h * s[SSheetSprite::kRow]), SaturateInt32(w),
               SaturateInt32(h), 1);
  }
}

}  // namespace tsumugi
