// Falling, fluttering petals from a sprite sheet of three sizes with five
// tumble frames each. The 200 petals live in the shared effect object, are
// built by Reset and never rebuilt by Start or Restore, and are stepped once
// per frame in the first Print; each layer shows the first p3 petals of the
// size classes it selects. Positions use the snow's world unit (screen = world
// x size / 2560).
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"
#include "graphics/CPicture.h"

namespace tsumugi {

class CEffectFlower final : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 12;
  static constexpr int32_t kPetals = 200;
  static constexpr int32_t kTotal = 99999;

  struct SPetal {
    int32_t sizeClass;
    int32_t column;  // tumble frame 0..4
    int32_t screenX;
    int32_t screenY;
    int32_t worldX;
    int32_t worldY;
    int32_t velocityX;
    int32_t velocityY;
    int32_t flutterStep;
    int32_t flutterLength;  // 30..39
  };

  explicit CEffectFlower(CAllEffect* owner);
  ~CEffectFlower() override = default;

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void NewFrame(CLayerRecord& record, int32_t layer) override;
  void Reset(int32_t value, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

  // Read by tests and tools.
  bool Loaded() const { return loaded_ != 0; }
  const SPetal& Petal(int32_t i) const { return petals_[i]; }
  int32_t Across(int32_t length, int32_t k) const { return across_[length - 30][k]; }
  int32_t Down(int32_t length, int32_t k) const { return down_[length - 30][k]; }
  // The tumble frame at a step of a flutter period: 0, 1, 2, 3, 4, 3, 2, 1.
  static int32_t ColumnAt(int32_t step, int32_t length);
  static int32_t ClassOfPetal(int32_t index);

 private:
  void Spawn(SPetal& p);
  void Place(SPetal& p) const;
  void StepAll();

  int32_t stepped_ = 0;
  int32_t loaded_ = 0;
  int32_t built_ = 0;  // the petals exist from the first Reset on
  CPicture sheet_;
  SPetal petals_[kPetals] = {};
  int32_t motionSize_[3] = {};
  int32_t drawSize_[3] = {};
  int32_t row_[3] = {};
  int32_t across_[10][40] = {};
  int32_t down_[10][40] = {};
};

}  // namespace tsumugi
