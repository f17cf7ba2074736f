// The base of every effect that can run on a layer, and the one progress curve
// all effects and wipes share. The manager keeps one instance per effect number
// and calls it for whichever layer runs the effect, passing that layer's record
// and number every time: an effect object holds only buffers and tables shared
// by all layers, never a layer's own state.
#pragma once

#include <cstdint>

#include "base/Saturate.h"
#include "effects/CLayerRecord.h"

namespace tsumugi {

class CAllEffect;

class CCommonEffect {
 public:
  explicit CCommonEffect(CAllEffect* owner) : owner(owner) {}
  virtual ~CCommonEffect() = default;
  CCommonEffect(const CCommonEffect&) = delete;
  CCommonEffect& operator=(const CCommonEffect&) = delete;

  // The operations in their fixed order. record: the layer's record; layer: its
  // number 0..31 (Reset also takes -1 for every layer).

  // params: count script parameters in script order (an absent one takes the
  // effect's default). 1 when the effect started, 0 when it refused.
  virtual int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer);
  // Called once when the frame reaches the total; nonzero asks for a full redraw.
  virtual int End(CLayerRecord& record, int32_t layer);
  // Once per frame for every active layer running the effect.
  virtual void NewFrame(CLayerRecord& record, int32_t layer);
  virtual void Reset(int32_t value, int32_t layer);
  // The layer's logic step.
  virtual void Calcu(CLayerRecord& record, int32_t layer);
  // The layer's drawing step, after the manager has put the picture (when asked to).
  virtual void Print(CLayerRecord& record, int32_t layer);
  // Nonzero: the manager puts the layer picture before Print.
  virtual int IsPicturePrint(CLayerRecord& record, int32_t layer);
  // Nonzero while the layer is still changing.
  virtual int IsMoving(CLayerRecord& record, int32_t layer);
  // Nonzero when drawing the layer now would draw what its last drawing drew
  // (nothing it is drawn from has changed since), so a frame need not draw it.
  virtual int DrawsAsBefore(CLayerRecord& record, int32_t layer);
  // Nonzero when drawing the layer through a narrower clip window (its
  // picture and Print) draws inside the window exactly what drawing the whole
  // screen draws there, and nothing outside it: every pixel it writes
  // depends on that pixel alone. A frame can then draw the layer again over
  // a few rectangles only.
  virtual int DrawsClipped(CLayerRecord& record, int32_t layer);
  // After the live records were put back from a snapshot or a save slot.
  virtual void Restore(CLayerRecord& record, int32_t layer);

  CAllEffect* owner = nullptr;
  // Free for derived classes' own shared buffers.
  void* workBuffer = nullptr;
  int32_t workValue = 0;

 protected:
  // Parameter k (0-based) of a call, or def when the call passed no more than k.
  static int32_t Param(int32_t count, const int32_t* params, int32_t k, int32_t def) {
    return (params != nullptr && k < count) ? params[k] : def;
  }
  // Starts the record again with its own first `words` words as the
  // parameters: the Restore of an effect whose running state is rebuilt from
  // what it was started with.
  void RestartFromRecord(CLayerRecord& record, int32_t words, int32_t layer);
  // What every successful Start writes: active 1, the effect's number, frame 0, total.
  static void StartRecord(CLayerRecord& record, int32_t number, int32_t total) {
    record.active = 1;
    record.effect = number;
    record.frame = 0;
    record.total = total;
  }
};

// The value on the way from `from` to `to` (or back) at frame of total, shaped
// by type: hundreds digit odd runs backwards, 200 and above scales by a random
// factor drawn on each call, and within 0..99 the value mod 15 selects the
// pattern and the value div 15 the easing. Results beyond int32 saturate.
int32_t GetCurveValue(int32_t frame, int32_t total, int32_t from, int32_t to, int32_t period, int32_t type);

// True for a curve type that draws a random factor on every call: its value
// can change at any frame, and asking it draws a random number.
inline bool CurveIsRandom(int32_t type) { return type / 200 != 0; }

}  // namespace tsumugi
