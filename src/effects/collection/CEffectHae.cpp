#include "effects/collection/CEffectHae.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

int64_t Rand() { return SystemRandom().Next(); }

}  // namespace

int32_t SSheetSprite::Count(const CLayerRecord& record) {
  return std::clamp(record.area[3], 0, kMaxSprites);
}

namespace sheet_sprite {

void SpawnTimers(CLayerRecord& record, int32_t* s, int initial) {
  const int64_t visible = record.area[8], hidden = record.area[9];
  const int64_t r0 = Rand() % std::max<int64_t>(1, visible + hidden);
  s[SSheetSprite::kRow] = 0;
  s[SSheetSprite::kCounter] = 0;
  s[SSheetSprite::kVisible] = 0;
  if (r0 < visible || !initial)
    s[SSheetSprite::kVisible] = SaturateInt32(std::max<int64_t>(1, Rand() % std::max<int64_t>(1, visible) + visible / 2));
  s[SSheetSprite::kHidden] = SaturateInt32(std::max<int64_t>(1, Rand() % std::max<int64_t>(1, hidden) + hidden / 2));
}

int StepTimers(int32_t* s) {
  int respawn = 0;
  if (s[SSheetSprite::kVisible] > 0) {
    --s[SSheetSprite::kVisible];
  } else {
    const int32_t before = s[SSheetSprite::kHidden];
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
    s[SSheetSprite::kRow] = (row < 0 || row + 1 >= rows) ? 0 : row + 1;
  }
}

void Jitter(CLayerRecord& record, int32_t* s) {
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  const int64_t j = record.area[10];
  const int64_t span = 2 * j + 1;  // odd, never 0
  const int64_t dx = Rand() % span - j;
  const int64_t dy = Rand() % span - j;
  const auto keep = [](int64_t v, int64_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::max<int64_t>(size - 1, 0)));
  };
  s[SSheetSprite::kX] = keep(s[SSheetSprite::kX] + dx, W);
  s[SSheetSprite::kY] = keep(s[SSheetSprite::kY] + dy, H);
}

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

int CEffectHae::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static constexpr int32_t kDefaults[16] = {kEndless, 32, 32, 1, 0, 1, 1, 1, 30, 0, 10, 0, 0, 0, 0, 0};
  for (int32_t k = 0; k < 16; ++k) record.area[k] = Param(count, params, k, kDefaults[k]);
  record.area[0] = kEndless;
  record.area[3] = SSheetSprite::Count(record);
  StartRecord(record, kNumber, kEndless);
  for (int32_t i = 0; i < record.area[3]; ++i) SpawnSprite(record, i, 1);
  return 1;
}

void CEffectHae::Restore(CLayerRecord& record, int32_t) {
  StartRecord(record, kNumber, kEndless);
  record.area[0] = kEndless;
  record.area[3] = SSheetSprite::Count(record);
  for (int32_t i = 0; i < record.area[3]; ++i) SpawnSprite(record, i, 1);
}

void CEffectHae::SpawnSprite(CLayerRecord& record, int32_t i, int initial) {
  int32_t* s = SSheetSprite::At(record, i);
  sheet_sprite::SpawnTimers(record, s, initial);
  // The two spare words of a fly are 0, whatever a previous effect left there.
  s[SSheetSprite::kEdge] = 0;
  s[SSheetSprite::kUnused] = 0;
  const int64_t W = std::max(ScreenPixels.width, 1), H = std::max(ScreenPixels.height, 1);
  s[SSheetSprite::kX] = static_cast<int32_t>(Rand() % W);
  s[SSheetSprite::kY] = static_cast<int32_t>(Rand() % H);
  sheet_sprite::Pin(record, s, record.area[4]);
}

void CEffectHae::Calcu(CLayerRecord& record, int32_t) {
  if (record.frame > 10000) record.frame = 0;
  const int32_t n = SSheetSprite::Count(record);
  for (int32_t i = 0; i < n; ++i) {
    int32_t* s = SSheetSprite::At(record, i);
    if (sheet_sprite::StepTimers(s)) SpawnSprite(record, i, 0);
    sheet_sprite::Animate(record, s);
    sheet_sprite::Jitter(record, s);
    sheet_sprite::Pin(record, s, record.area[4]);
  }
}

int CEffectHae::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectHae::Print(CLayerRecord& record, int32_t layer) { PrintSprites(owner, record, layer); }

void CEffectHae::PrintSprites(CAllEffect* owner, CLayerRecord& record, int32_t layer) {
  CPicture* sheet = owner ? owner->GetLayerPicture(layer) : nullptr;
  if (!sheet) return;
  const int64_t w = record.area[1], h = record.area[2];
  // A sheet without columns is taken as one column.
  const int32_t columns = std::max(record.area[5], 1);
  const int32_t n = SSheetSprite::Count(record);
  for (int32_t i = 0; i < n; ++i) {
    int32_t* s = SSheetSprite::At(record, i);
    if (s[SSheetSprite::kVisible] <= 0) continue;
    sheet->Put(SaturateInt32(s[SSheetSprite::kX] - w / 2), SaturateInt32(s[SSheetSprite::kY] - h / 2),
               SaturateInt32(w * (i % columns)), SaturateInt32(h * s[SSheetSprite::kRow]), SaturateInt32(w),
               SaturateInt32(h), 1);
  }
}

}  // namespace tsumugi
