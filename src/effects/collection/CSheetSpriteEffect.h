// The base of the effects that show sprites cut from the layer's own picture
// as a sheet (the flies, effect 108, and the edge-hugging sprites, effect 27):
// their shared record layout and sprite steps, the start that reads the
// parameters and spawns every sprite, and the drawing of the visible ones.
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

// The record layout: 16 parameter words, then sixteen sprite records of
// eight words.
struct SSheetSprite {
  static constexpr int32_t kFirstWord = 16;
  static constexpr int32_t kWords = 8;
  static constexpr int32_t kMaxSprites = 16;
  enum : int32_t { kVisible, kHidden, kX, kY, kRow, kCounter, kEdge, kUnused };
  static int32_t* At(CLayerRecord& record, int32_t i) { return record.area + kFirstWord + kWords * i; }
  // The sprite count a record stands for: p3 limited to 0..16.
  static int32_t Count(const CLayerRecord& record);
};

namespace sheet_sprite {
// One draw of the system's random generator.
int64_t Rand();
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

class CSheetSpriteEffect : public CCommonEffect {
 public:
  static constexpr int32_t kEndless = 999999;
  static constexpr int32_t kParameterWords = 16;

  using CCommonEffect::CCommonEffect;
  // Every visible sprite's cell of the layer's sheet put at its centre through the key or mask.
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord&, int32_t) override { return 0; }

 protected:
  using SpawnSprite = void (*)(CLayerRecord& record, int32_t i, int initial);
  // The parameter words over their defaults, the total endless, the sprite
  // count in word 3; then every sprite spawned as at the start.
  int StartSprites(CLayerRecord& record, int32_t count, const int32_t* params,
                   const int32_t (&defaults)[kParameterWords], int32_t number, SpawnSprite spawn);
  // One frame of every sprite: the frame counter kept small, the timers (a
  // sprite whose hidden time ran out is spawned again), the animation and the
  // jitter, then place(sprite words) to hold it where the effect wants it.
  template <typename F>
  static void StepSprites(CLayerRecord& record, SpawnSprite spawn, F place) {
    if (record.frame > 10000) record.frame = 0;
    const int32_t n = SSheetSprite::Count(record);
    for (int32_t i = 0; i < n; ++i) {
      int32_t* s = SSheetSprite::At(record, i);
      if (sheet_sprite::StepTimers(s)) spawn(record, i, 0);
      sheet_sprite::Animate(record, s);
      sheet_sprite::Jitter(record, s);
      place(s);
    }
  }
};


}  // namespace tsumugi
