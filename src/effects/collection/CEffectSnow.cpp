/*
 * Simulates a field of falling flakes and draws them from a sprite sheet. NewFrame clears a flag,
 * and the first Print after it steps all live flakes and sets the flag again, so later layers draw
 * the same positions. Start and Restore scatter the whole shared field anew, also for other layers
 * showing it. If the sheet fails to load, the object stays usable but spawns and draws nothing.
 */
#include "effects/collection/CEffectSnow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/ErrorReport.h"
#include "base/SystemRandom.h"
#include "graphics/PictureSettings.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

constexpr int32_t kSizes[CEffectSnow::kClasses] = {64, 48, 32, 24, 16, 8};
// Each row offset is the sum of the sizes before it (64 + 48 = 112), so both tables must change
// together.
constexpr int32_t kRows[CEffectSnow::kClasses] = {0, 64, 112, 144, 168, 184};

int32_t ScreenW() { return std::max(ScreenPixels.width, 1); }
int32_t ScreenH() { return std::max(ScreenPixels.height, 1); }

// A random value of 0..524287, wide enough for 40 steps per pixel of any screen
// up to 13107 pixels.
int32_t WideRandom() {
  // Drawn in a statement of its own, since the order of two calls inside one expression is not
  // fixed and would change the result.
  const int32_t high = SystemRandom().Next() % 16;
  return high * 32768 + SystemRandom().Next();
}

// The class of the drawn range: -1 stands for the smallest or largest class.
int32_t DrawnFirst(const CLayerRecord& record) { return record.area[1] == -1 ? 0 : record.area[1]; }
int32_t DrawnLast(const CLayerRecord& record) { return record.area[2] == -1 ? 5 : record.area[2]; }

}  // namespace

int LoadEffectSheet(CPicture& sheet, const char* masked, const char* indexed, EFixedText missing) {
  const int report = LoadErrorPrintFlag();
  SetLoadErrorPrintFlag(0);
  const std::string first = std::string("sys\\") + masked;
  const std::string second = std::string("sys\\") + indexed;
  int ok = sheet.LoadDWQ(first.c_str(), 0);
  if (!ok) ok = sheet.LoadDWQ(second.c_str(), 1);
  // Put back on success and failure alike, so that later picture loads report errors as before.
  SetLoadErrorPrintFlag(report);
  if (!ok && report) ReportError(FixedText(missing), "Error");
  return ok ? 1 : 0;
}

int32_t CEffectSnow::SpriteSize(int32_t sizeClass) { return kSizes[std::clamp(sizeClass, 0, kClasses - 1)]; }
int32_t CEffectSnow::SheetRow(int32_t sizeClass) { return kRows[std::clamp(sizeClass, 0, kClasses - 1)]; }

CEffectSnow::CEffectSnow(CAllEffect* owner, int32_t number) : CCommonEffect(owner), number_(number) {
  if (!LoadEffectSheet(sheet_, "ta_eff_snow", "eff_snow", EFixedText::kSnowSheetMissing)) return;
  loaded_ = 1;
  liveCount_ = kCapacity;
  // Must come before any spawn, because Spawn divides by motionSize_, which is zero until the
  // tables are built.
  BuildTables();
  RespawnAll();
}

void CEffectSnow::BuildTables() {
  for (int32_t c = 0; c < kClasses; ++c) {
    motionSize_[c] = kSizes[c];
    drawSize_[c] = kSizes[c];
    row_[c] = kRows[c];
  }
  // Entry k is the change of 1000 x cos over step k of a period of L steps.
  for (int32_t length = 20; length < 30; ++length) {
    for (int32_t k = 0; k < length; ++k) {
      const double change = std::cos(6.28318 * (k + 1) / length) - std::cos(6.28318 * k / length);
      // The cast cuts toward zero after adding 0.5: step 0 of length 20 is -48.9 and is stored as
      // -48.
      sway_[length - 20][k] = static_cast<int32_t>(change * 1000 + 0.5);
    }
  }
}

void CEffectSnow::PlaceOnScreen(SFlake& f) const {
  const int64_t size = motionSize_[f.sizeClass];
  f.screenX = static_cast<int32_t>(int64_t{f.worldX} * size / 2560);
  f.screenY = static_cast<int32_t>(int64_t{f.worldY} * size / 2560);
}

void CEffectSnow::Spawn(SFlake& f) {
  CSystemRandom& random = SystemRandom();
  const int32_t pick = random.Next() % 25600;
  // Smaller flakes are more frequent: of 25600 picks, class 0 gets 1, class 1 gets 9, then 1990,
  // 4000, 8000 and 11600.
  f.sizeClass = pick == 0 ? 0 : pick < 10 ? 1 : pick < 2000 ? 2 : pick < 6000 ? 3 : pick < 14000 ? 4 : 5;
  f.variant = random.Next() % 4;
  const int32_t x0 = static_cast<int32_t>(WideRandom() % (int64_t{ScreenW()} * 40));
  const int32_t y0 = static_cast<int32_t>(WideRandom() % (int64_t{ScreenH()} * 40));
  f.velocityX = random.Next() % 300 - 150;
  f.velocityY = random.Next() % 200 + 500;
  f.swayStep = 0;
  f.swayLength = random.Next() % 10 + 20;
  const int32_t size = motionSize_[f.sizeClass];
  // Undoes the size scaling of PlaceOnScreen, so flakes of any size spread evenly over the screen.
  // An x0 of 12800 with size 8 gives world 102400, and 102400 * 8 / 2560 is 320, the same as for
  // size 64.
  f.worldX = x0 * 64 / size;
  f.worldY = y0 * 64 / size;
  PlaceOnScreen(f);
}

void CEffectSnow::RespawnAll() {
  if (!loaded_) return;
  for (int32_t i = 0; i < liveCount_; ++i) Spawn(flakes_[i]);
}

void CEffectSnow::StepAll() {
  const int32_t H = ScreenH();
  for (int32_t i = 0; i < liveCount_; ++i) {
    SFlake& f = flakes_[i];
    f.worldX += f.velocityX;
    // The step advances before the lookup, so a new flake begins with entry 1 and reaches entry 0
    // only after a full period.
    f.swayStep = f.swayStep + 1 >= f.swayLength ? 0 : f.swayStep + 1;
    f.worldX += sway_[f.swayLength - 20][f.swayStep];
    f.worldY += f.velocityY;
    PlaceOnScreen(f);
    if (f.screenY >= H) {
      Spawn(f);
      // Replaces the random height from Spawn with one above the top edge, -25 pixels for size 64
      // and -3 for size 8. The screen position has to be worked out again after that.
      f.worldY = -1000;
      PlaceOnScreen(f);
    }
  }
}

int CEffectSnow::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t total = Param(count, params, 0, 20);
  record.area[0] = total;
  record.area[1] = Param(count, params, 1, 0);
  record.area[2] = Param(count, params, 2, 5);
  StartRecord(record, number_, total);
  BuildTables();
  RespawnAll();
  return 1;
}

// The snow keeps falling after the total; no full redraw is needed.
int CEffectSnow::End(CLayerRecord&, int32_t) { return 0; }

void CEffectSnow::NewFrame(CLayerRecord&, int32_t) { stepped_ = 0; }

void CEffectSnow::Reset(int32_t value, int32_t) {
  // 0 means the full capacity. Flakes beyond a lower count keep their state and go on from there
  // if the count rises again.
  liveCount_ = value == 0 ? kCapacity : std::clamp(value, 1, kCapacity);
}

void CEffectSnow::Print(CLayerRecord& record, int32_t) {
  if (!loaded_) return;
  if (!stepped_) {
    stepped_ = 1;
    StepAll();
  }
  const int32_t first = DrawnFirst(record), last = DrawnLast(record);
  for (int32_t i = 0; i < liveCount_; ++i) {
    const SFlake& f = flakes_[i];
    if (f.sizeClass < first || f.sizeClass > last) continue;
    const int32_t size = drawSize_[f.sizeClass];
    // Variants lie side by side in the row of their class: class 2, variant 3 is read from (96,
    // 112).
    sheet_.Put(f.screenX, f.screenY, size * f.variant, row_[f.sizeClass], size, size, 1);
  }
}

void CEffectSnow::Restore(CLayerRecord& record, int32_t) {
  StartRecord(record, number_, record.area[0]);
  BuildTables();
  RespawnAll();
}

}  // namespace tsumugi
