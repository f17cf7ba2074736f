// Effect 97: the layer's picture, a steam overlay with a mask plane, over the
// scene like a fogged bath window. Every frame random drops fog its mask up a
// little and a moving mouse wipes it clear under a soft brush; the state lives
// in the picture's mask plane. Words: 0 stored (20), 1 brush size (20; below 8
// is 8, above 64 is 128), 2 stored as 1, 3 drops per frame (5, 0..32), 4..7
// drawn region x, y, width, height (the whole screen), 8 nonzero: the
// picture's name is emptied every frame (0). Endless (9999 frames).
#pragma once

#include <cstdint>
#include <memory>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectBathWindow : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 97;
  static constexpr int32_t kTotal = 9999;
  static constexpr int32_t kDropSide = 32;
  static constexpr int32_t kWipeSide = 128;

  // Draws the four drop patterns, then the two wipe patterns, row by row.
  explicit CEffectBathWindow(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

  // Pattern p, row i, column j.
  uint8_t DropByte(int32_t p, int32_t i, int32_t j) const { return drops[(p * kDropSide + i) * kDropSide + j]; }
  uint8_t WipeByte(int32_t p, int32_t i, int32_t j) const { return wipes[(p * kWipeSide + i) * kWipeSide + j]; }

  uint8_t* drops = nullptr;  // 4 x 32 x 32, 8-byte aligned
  uint8_t* wipes = nullptr;  // 2 x 128 x 128, 8-byte aligned
  int32_t lastMouseX = -1;
  int32_t lastMouseY = -1;

 private:
  std::unique_ptr<uint64_t[]> dropBlock_;
  std::unique_ptr<uint64_t[]> wipeBlock_;
};

}  // namespace tsumugi
