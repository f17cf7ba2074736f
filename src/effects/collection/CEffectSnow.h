// Falling snow drawn from one sprite sheet of six flake sizes. The flakes live
// in the shared effect object and are stepped once per frame, in the first
// Print of the frame, however many layers draw them; each layer draws only the
// size classes its parameters select. Positions are kept in a world unit
// scaled by the flake's own sprite size (screen = world x size / 2560), so big
// flakes move faster on screen than small ones. Effect 57 is an independent
// twin with its own flakes.
#pragma once

#include <cstdint>

#include "base/FixedTexts.h"
#include "effects/CCommonEffect.h"
#include "graphics/CPicture.h"

namespace tsumugi {

// Loads an effect's sprite sheet "sys\<masked>" (with its mask), else
// "sys\<indexed>" keeping its palette, with the picture-load error box off for
// both tries; when both fail and the box was on, shows the missing text once.
// 1 when a sheet loaded.
int LoadEffectSheet(CPicture& sheet, const char* masked, const char* indexed, EFixedText missing);

class CEffectSnow : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 14;
  static constexpr int32_t kCapacity = 100;
  static constexpr int32_t kClasses = 6;

  struct SFlake {
    int32_t sizeClass;
    int32_t variant;
    int32_t screenX;
    int32_t screenY;
    int32_t worldX;
    int32_t worldY;
    int32_t velocityX;
    int32_t velocityY;
    int32_t swayStep;
    int32_t swayLength;  // 20..29
  };

  explicit CEffectSnow(CAllEffect* owner) : CEffectSnow(owner, kNumber) {}
  ~CEffectSnow() override = default;

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void NewFrame(CLayerRecord& record, int32_t layer) override;
  void Reset(int32_t value, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // Read by tests and tools.
  int32_t Number() const { return number_; }
  int32_t LiveCount() const { return liveCount_; }
  bool Loaded() const { return loaded_ != 0; }
  const SFlake& Flake(int32_t i) const { return flakes_[i]; }
  int32_t Sway(int32_t length, int32_t k) const { return sway_[length - 20][k]; }
  static int32_t SpriteSize(int32_t sizeClass);
  static int32_t SheetRow(int32_t sizeClass);

 protected:
  CEffectSnow(CAllEffect* owner, int32_t number);

 private:
  void BuildTables();
  void Spawn(SFlake& f);
  void PlaceOnScreen(SFlake& f) const;
  void StepAll();
  void RespawnAll();

  int32_t number_;
  int32_t liveCount_ = 1;
  int32_t stepped_ = 0;
  int32_t loaded_ = 0;
  CPicture sheet_;
  SFlake flakes_[kCapacity] = {};
  int32_t motionSize_[kClasses] = {};
  int32_t drawSize_[kClasses] = {};
  int32_t row_[kClasses] = {};
  int32_t sway_[10][30] = {};
};

// The twin snowfall: the same flakes, tables and drawing under its own number.
class CEffectSnow2 final : public CEffectSnow {
 public:
  static constexpr int32_t kNumber = 57;
  explicit CEffectSnow2(CAllEffect* owner) : CEffectSnow(owner, kNumber) {}
};

}  // namespace tsumugi
