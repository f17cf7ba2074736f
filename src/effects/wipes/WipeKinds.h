// Wipe kinds: the numbered ways of drawing one step of a screen transition
// from a picture FROM to a picture TO, straight into the screen buffer, at a
// position pos of a length max. There are 96 kinds (0..95) in a table of 256
// entries, kept by the simple wipe (effect 59, CEffectSimpleWipe::KindSet);
// it runs them on layers, and the effect manager's wipe step runs the same
// table for mode transitions and back scripts.
//
// Every kind draws the whole W x H screen (the screen buffer's size). A kind
// first prepares the two sides: it checks the pictures, fits their offsets
// (the picture pixel that lands on screen pixel (0, 0)) and records where
// each side's rows start. Shape kinds then build one span record per screen
// row in the kind set's span buffer and compose the rows from it.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CPicture;
class CWipeKindSet;

class CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeCommon(CWipeKindSet* set, int32_t accepts8Bit) : accepts8Bit(accepts8Bit), kindSet(set) {}
  virtual ~CEffectSimpleWipeCommon() = default;
  CEffectSimpleWipeCommon(const CEffectSimpleWipeCommon&) = delete;
  CEffectSimpleWipeCommon& operator=(const CEffectSimpleWipeCommon&) = delete;

  // A hook the kind set calls before deleting a kind; every kind leaves it empty.
  virtual void Release() {}
  // Draws the step into the screen buffer. Offsets: {x, y} or null for (0, 0).
  // 0 when nothing was drawn.
  virtual int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
                       const int32_t* toOffset);

  // The shared first step of a Draw: 1 when both sides are ready, 0 when
  // nothing can be drawn (a missing picture, a 256-colour picture for a kind
  // that refuses them, a picture that cannot cover the screen at its offset).
  int32_t Prepare(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
                  const int32_t* toOffset);
  // Exchanges the FROM and TO sides of the prepared state (pos is left alone).
  void Reverse();
  // Runs the step backwards: the sides are exchanged and pos counts down from
  // maxPos, so the reversed variant of a kind shows its forward run in reverse.
  void RunBackwards();

  // --- prepared state of the current Draw ------------------------------------
  CPicture* fromPicture = nullptr;
  CPicture* toPicture = nullptr;
  int32_t fromX = 0, fromY = 0;  // FROM offset
  int32_t toX = 0, toY = 0;      // TO offset
  int32_t maxPos = 1;            // at least 1 after preparation
  int32_t pos = 0;               // 0..maxPos after preparation
  int32_t fromWidth = 0, fromHeight = 0;
  int32_t toWidth = 0, toHeight = 0;
  int32_t accepts8Bit = 0;
  CWipeKindSet* kindSet = nullptr;
  int32_t fromPitch = 0, toPitch = 0;  // bytes per row
  const uint8_t* fromStart = nullptr;        // each side's pixel at its offset
  const uint8_t* toStart = nullptr;
  int32_t screenW = 0, screenH = 0;  // the screen the step is drawn for

 protected:
  // Row y of each prepared side (32-bit pictures), from the offset on.
  const uint32_t* FromRow(int32_t y) const {
    return reinterpret_cast<const uint32_t*>(fromStart + static_cast<int64_t>(y) * fromPitch);
  }
  const uint32_t* ToRow(int32_t y) const {
    return reinterpret_cast<const uint32_t*>(toStart + static_cast<int64_t>(y) * toPitch);
  }
  // Opaque puts of each prepared side: screen (x, y) shows the side's pixel
  // (offset + sx, offset + sy), w x h, clipped to the screen.
  void PutFrom(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) const;
  void PutTo(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) const;
};

// The base of the kinds that divide every screen row between FROM and TO
// along a shape. A span record per row, in one of three layouts:
//   split (span count 1): c; TO for columns 0..c-1, FROM for the rest;
//   alternating (span count 4 or 6): run lengths FROM, TO, FROM, TO, ...;
//     columns past the sum of a row are left as they are;
//   soft (soft = 1, four ints): TO count, blend count, start weight of TO
//     (0..256, falling by 256 / soft width per pixel), FROM count.
class CEffectSimpleWipeShape : public CEffectSimpleWipeCommon {
 public:
  CEffectSimpleWipeShape(CWipeKindSet* set, int32_t variant, int32_t spanCount, int32_t softWidth, int32_t soft)
      : CEffectSimpleWipeCommon(set, 0), variant(variant), spanCount(spanCount), softWidth(softWidth), soft(soft) {}

  int32_t Draw(CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
               const int32_t* toOffset) override;
  // Fills the span buffer for the step: one record per screen row.
  virtual void BuildSpans(int32_t pos, int32_t max) = 0;

  int32_t variant = 0;     // 1: run reversed, with the sides exchanged
  int32_t spanCount = 1;   // ints per row in the hard-edge layouts: 1, 4 or 6
  int32_t softWidth = 64;  // pixels of the soft edge
  int32_t soft = 0;        // 1: compose with a soft edge

 protected:
  // Ints per row record in the span buffer.
  int32_t RecordLength() const { return soft ? 4 : spanCount; }
  // Cleared by a BuildSpans that cannot build the step: nothing is drawn.
  int32_t spansBuilt = 1;
  int32_t* Record(int32_t y) const;
  // The record of row y built from an edge position e: split clamp(e, 0, W)
  // for hard kinds, the soft record for soft ones.
  void EdgeRecord(int32_t y, int64_t e) const;
};

// The table of kinds with the buffers they share. Built for the screen size of
// its construction (ScreenPixels).
class CWipeKindSet {
 public:
  static constexpr int32_t kTableSize = 256;
  static constexpr int32_t kKindCount = 96;

  CWipeKindSet();
  ~CWipeKindSet();
  CWipeKindSet(const CWipeKindSet&) = delete;
  CWipeKindSet& operator=(const CWipeKindSet&) = delete;

  // Frees the random table and the span buffer, then releases and deletes the
  // kinds from 255 down to 0. Safe to call twice.
  void Release();

  // The kind of that number; null outside 0..255 and for numbers without one.
  CEffectSimpleWipeCommon* Kind(int32_t kind) const;
  // Draws kind `kind` (nothing for an empty entry); 0 when nothing was drawn.
  int32_t DrawKind(int32_t kind, CPicture* from, CPicture* to, int32_t pos, int32_t max, const int32_t* fromOffset,
                   const int32_t* toOffset);

  // max(W, H) x 8 ints, shared by all kinds for one Draw; null after Release.
  int32_t* SpanBuffer() const { return span_.get(); }
  int32_t SpanSize() const { return spanSize_; }
  // The jagged edge of the Gaza kinds: 2 x H values of the program's random
  // generator (0..32767), drawn on the first call and kept until Release.
  // Null when the buffer cannot hold 2 x rows values.
  const int32_t* RandomTable(int32_t rows);

  int32_t count = kTableSize;

 private:
  std::unique_ptr<CEffectSimpleWipeCommon*[]> table_;
  std::unique_ptr<int32_t[]> span_;
  int32_t spanSize_ = 0;
  std::unique_ptr<int32_t[]> random_;
  int32_t randomSize_ = 0;
};

}  // namespace tsumugi
