// Effect 108: up to 16 flies cut from the layer's own picture, used as a sprite
// sheet, that appear at random places, jitter, animate and hide for a while
// before turning up elsewhere. Parameters and sprites live in the layer record.
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

// The record layout shared with the edge-hugging sprites (effect 27): 16
// parameter words, then sixteen sprite records of eight words.
struct SSheetSprite {
  static constexpr int32_t kFirstWord = 16;
  static constexpr int32_t kWords = 8;
  static constexpr int32_t kMaxSprites = 16;
  enum : int32_t { kVisible, kHidden, kX, kY, kRow, kCounter, kEdge, kUnused };
  static int32_t* At(CLayerRecord& record, int32_t i) { return record.area + kFirstWord + kWords * i; }
  // The sprite count a record stands for: p3 limited to 0..16.
  static int32_t Count(const CLayerRecord& record);
};

class CEffectHae : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 108;
  static constexpr int32_t kEndless = 999999;

  explicit CEffectHae(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // The sprite print: every visible sprite's cell of the layer's sheet put at
  // its centre through the key or mask.
  static void PrintSprites(CAllEffect* owner, CLayerRecord& record, int32_t layer);

 private:
  static void SpawnSprite(CLayerRecord& record, int32_t i, int initial);
};

// Shared sprite steps of effects 108 and 27 (all draws from the system generator).
namespace sheet_sprite {
// Visible and hidden timers of a spawn (p8 base visible, p9 base hidden time).
void SpawnTimers(CLayerRecord& record, int32_t* s, int initial);
// One frame of a sprite's timers; 1 when the sprite must respawn.
int StepTimers(int32_t* s);
// One frame of the animation (p6 rows of p7 frames each).
void Animate(CLayerRecord& record, int32_t* s);
// The jitter of one frame, kept on the screen.
void Jitter(CLayerRecord& record, int32_t* s);
// Holds a sprite to an edge (1 top, 2 right, 3 bottom, 4 left; others free).
void Pin(const CLayerRecord& record, int32_t* s, int32_t edge);
}  // namespace sheet_sprite

}  // namespace tsumugi
