/*
 * Animates one shared set of petals and lets each layer draw a selection of it. Reset must come
 * first: it fills the sizes, the flutter tables and the petals that the other methods rely on.
 * NewFrame clears a flag, and the first Print after it steps the petals, so further layers draw
 * the same positions.
 */
#include "effects/collection/CEffectFlower.h"

#include <algorithm>
#include <cmath>

#include "base/SystemRandom.h"
#include "effects/collection/CEffectSnow.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

constexpr int32_t kSizes[3] = {32, 16, 8};
// The size classes are stacked in the sheet, each row starting where the one above ends: 0 + 32 =
// 32, 32 + 16 = 48.
constexpr int32_t kRows[3] = {0, 32, 48};

int32_t WideRandom() {
  const int32_t high = SystemRandom().Next() % 16;
  return high * 32768 + SystemRandom().Next();
}

}  // namespace

CEffectFlower::CEffectFlower(CAllEffect* owner) : CCommonEffect(owner) {
  loaded_ = LoadEffectSheet(sheet_, "ta_eff_saku", "eff_saku", EFixedText::kPetalSheetMissing);
}

int32_t CEffectFlower::ColumnAt(int32_t step, int32_t length) {
  // Eight phases fold back into five columns: step 25 of 32 is phase 6, shown as column 8 - 6 = 2.
  const int32_t c = length > 0 ? step * 8 / length : 0;
  return c < 5 ? c : 8 - c;
}

// Small petals come first, so a layer showing 100 gets 50 small, 35 medium and 15 large ones.
int32_t CEffectFlower::ClassOfPetal(int32_t index) { return index < 50 ? 2 : index < 85 ? 1 : 0; }

void CEffectFlower::Place(SPetal& p) const {
  const int64_t size = motionSize_[p.sizeClass];
  p.screenX = static_cast<int32_t>(int64_t{p.worldX} * size / 2560);
  p.screenY = static_cast<int32_t>(int64_t{p.worldY} * size / 2560);
  p.column = ColumnAt(p.flutterStep, p.flutterLength);
}

void CEffectFlower::Spawn(SPetal& p) {
  CSystemRandom& random = SystemRandom();
  const int32_t W = std::max(ScreenPixels.width, 1), H = std::max(ScreenPixels.height, 1);
  p.column = 0;
  const int32_t x0 = static_cast<int32_t>(WideRandom() % (int64_t{W} * 40));
  const int32_t y0 = static_cast<int32_t>(WideRandom() % (int64_t{H} * 40));
  p.velocityX = random.Next() % 600 - 300;
  p.velocityY = random.Next() % 150 + 200;
  p.flutterStep = 0;
  p.flutterLength = random.Next() % 10 + 30;
  const int32_t size = motionSize_[p.sizeClass];
  // Place multiplies by the size again, so it cancels out: x0 = 8000 at size 16 gives world 32000
  // and screen 200, which is 8000 / 40. The size class must be set before this division.
  p.worldX = x0 * 64 / size;
  p.worldY = y0 * 64 / size;
  Place(p);
}

void CEffectFlower::Reset(int32_t, int32_t) {
  for (int32_t k = 0; k < 3; ++k) {
    motionSize_[k] = kSizes[k];
    drawSize_[k] = kSizes[k];
    row_[k] = kRows[k];
  }
  for (int32_t length = 30; length < 40; ++length) {
    for (int32_t k = 0; k < length; ++k) {
      // The change of 2000 x cos over one step, starting a quarter period in.
      const double a = std::cos(6.28318 * (length / 4 + k + 1) / length);
      const double b = std::cos(6.28318 * (length / 4 + k) / length);
      // The steps of one period nearly cancel, so the sway swings the petal back instead of
      // carrying it away.
      across_[length - 30][k] = static_cast<int32_t>((a - b) * 2000 + 0.5);
      // A hump twice per period: the petal hangs, rises a little and drops again.
      down_[length - 30][k] = static_cast<int32_t>((std::sin(6.28318 * (k % (length / 2)) / length) - 0.8) * 300);
    }
  }
  for (int32_t i = 0; i < kPetals; ++i) petals_[i].sizeClass = ClassOfPetal(i);
  for (SPetal& p : petals_) Spawn(p);
  built_ = 1;
}

void CEffectFlower::StepAll() {
  const int32_t H = std::max(ScreenPixels.height, 1);
  for (SPetal& p : petals_) {
    p.worldX += p.velocityX;
    p.flutterStep = p.flutterStep + 1 >= p.flutterLength ? 0 : p.flutterStep + 1;
    p.worldX += across_[p.flutterLength - 30][p.flutterStep];
    p.worldY += p.velocityY + down_[p.flutterLength - 30][p.flutterStep];
    Place(p);
    if (p.screenY >= H) {
      Spawn(p);
      // Spawn picks a height anywhere on the screen, so it is replaced by one just above the top:
      // -12 pixels for the large size. The second Place brings the screen position into line.
      p.worldY = -1000;
      Place(p);
    }
  }
}

int CEffectFlower::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  record.area[0] = Param(count, params, 0, 20);
  record.area[1] = Param(count, params, 1, 0);
  record.area[2] = Param(count, params, 2, 2);
  record.area[3] = Param(count, params, 3, 100);
  StartRecord(record, kNumber, kTotal);
  return 1;
}

int CEffectFlower::End(CLayerRecord&, int32_t) { return 1; }

void CEffectFlower::NewFrame(CLayerRecord&, int32_t) { stepped_ = 0; }

void CEffectFlower::Print(CLayerRecord& record, int32_t) {
  if (!loaded_ || !built_) return;
  if (!stepped_) {
    stepped_ = 1;
    StepAll();
  }
  const int32_t first = record.area[1], last = record.area[2];
  // The count limits the petals looked at, before the size filter: 60 with only class 1 selected
  // draws petals 50 to 59.
  const int32_t shown = std::clamp(record.area[3], 0, kPetals);
  for (int32_t i = 0; i < shown; ++i) {
    const SPetal& p = petals_[i];
    if (p.sizeClass < first || p.sizeClass > last) continue;
    const int32_t size = drawSize_[p.sizeClass];
    sheet_.Put(p.screenX, p.screenY, size * p.column, row_[p.sizeClass], size, size, 1);
  }
}

}  // namespace tsumugi
