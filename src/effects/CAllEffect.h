// The effect manager: the 32 picture layers of the game with their records, the
// one shared instance of every numbered effect, and the passes that step,
// advance and draw the layers each frame. Everything that differs from layer to
// layer lives in the records, so a layer is saved, restored and redrawn from
// its record alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "effects/CLayerRecord.h"

namespace tsumugi {

class CCommonEffect;
class CPicture;

class CAllEffect {
 public:
  static constexpr int32_t kLayerCount = 32;
  static constexpr int32_t kTableSize = 256;
  static constexpr int32_t kEffectCount = 116;
  static constexpr int32_t kTopLayer = 31;

  // The effect numbers in the order the manager creates them. Some effects draw
  // from the program's random generator when they are built or reset, so this
  // order fixes the random sequence of the whole game.
  static const std::array<int16_t, kEffectCount>& ConstructionOrder();

  // Builds the manager for the current screen size (ScreenPixels): the scratch
  // buffer, every effect that has a class, the empty layer pictures, then
  // Reset (0, -1) on every effect and ResetAll.
  CAllEffect();
  ~CAllEffect();
  CAllEffect(const CAllEffect&) = delete;
  CAllEffect& operator=(const CAllEffect&) = delete;

  // Frees the pictures, the effects and the buffers; a second call does nothing.
  void Release();

  // Picture of layer n, n clamped to 0..31.
  CPicture* GetLayerPicture(int32_t n);
  // The effect with that number; null outside 0..255 or where the number has none.
  CCommonEffect* GetEffect(int32_t number) const;

  // Clears every live record and forgets the script's effect numbers.
  void ResetAll();
  // Clears record n (n outside 0..31 changes nothing): active 0, no picture,
  // effect 0, frame and total 0, every rectangle the whole screen, base flag.
  // The effect area and the script effect stay.
  void ClearLayer(int32_t n);

  // Starts effect `number` on layer n with the script's parameters and records
  // the number as the layer's script effect (whatever Start returned). 0 when
  // the layer is outside 0..31 or the number has no effect; else Start's result.
  int StartEffect(int32_t n, int32_t number, int32_t count, const int32_t* params);

  // The logic step of every active layer.
  void Calcu();
  // Move frames and positions only.
  void CalcuMove();
  // Every running effect forward by n frames; End once when a total is reached.
  void Advance(int32_t n);
  // The new-frame call of every active layer with an effect (the frame routine).
  void NewFrame();
  // Draws the layers: onlyTop 0 layers 0..30, else layer 31 alone; mode 1
  // skips layers whose shown flag is 0.
  void Print(int32_t onlyTop, int32_t mode);
  // Layer n alone (outside 0..31 nothing; shown flags not consulted): its
  // picture put when the effect asks for it, then the effect's drawing.
  void PrintLayer(int32_t n);
  // After records were put back: Restore on every active layer's effect.
  void RestoreAll();

  static bool IsBaseLayer(int32_t n) { return (n >= 0 && n <= 3) || n == 30; }

  // Live records (index = layer) and the snapshot bank kept while a system
  // screen replaces the story.
  CLayerRecord records[kLayerCount] = {};
  CLayerRecord snapshot[kLayerCount] = {};

  // Shared per-call tables: max(screen width, screen height) x 8 entries.
  int32_t* scratch = nullptr;
  int32_t scratchSize = 0;

  CPicture* pictures[kLayerCount] = {};
  int32_t shown[kLayerCount] = {};
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  int32_t voiceFlag = 0;

  // Screen size the manager was built for.
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;

 private:
  std::unique_ptr<CCommonEffect*[]> table_;
  std::unique_ptr<int32_t[]> scratchBlock_;
};

// Integer division of q by t rounded half away from zero (t > 0).
int32_t RoundedDivide(int64_t q, int32_t t);

}  // namespace tsumugi
