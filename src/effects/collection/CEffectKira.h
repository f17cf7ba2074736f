// Effect 42: up to 20 sparkles flashing in a rectangle over the layer's
// picture. Each is the 64 x 64 brightness sprite "sys\kirakira" added to the
// screen; it brightens over 70 % of its life of 5 to 12 frames, fades over the
// rest and reappears elsewhere. The sparkles belong to the shared object.
// Words: 0 stored, 1 sparkles (20, 1..20), 2 left of the area of centres (32),
// 3 top (32), 4 area width (screen width - 64), 5 area height (screen height -
// 64). Endless (99999 frames).
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"
#include "graphics/CPicture.h"

namespace tsumugi {

class CEffectKira : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 42;
  static constexpr int32_t kTotal = 99999;
  static constexpr int32_t kMaxSparkles = 20;
  static constexpr int32_t kSize = 64;

  struct SSparkle {
    int32_t counter;
    int32_t length;
    int32_t x;  // top-left corner on the screen
    int32_t y;
  };

  explicit CEffectKira(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  void SpawnSparkle(CLayerRecord& record, int32_t index);
  void DrawSparkle(int32_t x, int32_t y, int32_t percent);
  // Rebuilds the brightness table from the sparkle picture (its blue bytes).
  void FillBrightness();

  SSparkle sparkles[kMaxSparkles] = {};
  CPicture picture;
  int32_t brightness[kSize][kSize] = {};
  int32_t loadedFlag = 0;
};

}  // namespace tsumugi
