/*
 * Keeps the picture layers' records and the shared effect objects, and runs the per-frame passes
 * over them. A pass walks the records, skips inactive ones and, where an effect is involved, looks
 * it up by the record's number and hands it that record. One effect object can serve several
 * layers, so a layer's progress has to stay in its record. Advance moves the frame, Calcu turns
 * frame and total into the current rectangle, and PrintLayer draws from that rectangle. After
 * Release the effect lookup gives null, which the passes take as nothing to call.
 */
#include "effects/CAllEffect.h"

#include <algorithm>

#include "effects/CCommonEffect.h"
#include "effects/EffectFactory.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// Must list exactly kEffectCount numbers below kTableSize: a shorter list would be padded with
// zeros, and effect 0 would be created again over its own table entry.
constexpr std::array<int16_t, CAllEffect::kEffectCount> kConstructionOrder = {
    0,   1,   2,   8,   9,   10,  11,  12,  13,  14,  15,  17,  18,  19,  20,  22,  23,  24,  26,  27,
    28,  29,  31,  32,  33,  36,  37,  39,  40,  42,  43,  48,  50,  51,  52,  54,  55,  56,  57,  59,
    60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,
    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 136, 137,
};

// The current destination between start and end destination at frame f of t.
void Interpolate(CLayerRecord& r, int32_t f, int32_t t) {
  // The difference is taken in 64 bits because two int32 positions can lie further apart than an
  // int32 holds. From 100 to 200, frame 1 of 3 gives 100 + 33 = 133.
  r.currentDest.x = SaturateInt32(int64_t{r.startDest.x} +
                                  RoundedDivide((int64_t{r.endDest.x} - r.startDest.x) * f, t));
  r.currentDest.y = SaturateInt32(int64_t{r.startDest.y} +
                                  RoundedDivide((int64_t{r.endDest.y} - r.startDest.y) * f, t));
}

}  // namespace

int32_t RoundedDivide(int64_t q, int32_t t) {
  if (t <= 0) return 0;
  const int64_t h = t >> 1;
  // Division cuts towards zero, so half the divisor is added to the magnitude and the sign put
  // back: 5 by 2 gives 3, and -5 by 2 gives -((1 + 5) / 2) = -3.
  const int64_t r = q >= 0 ? (q + h) / t : -((h - q) / t);
  return SaturateInt32(r);
}

const std::array<int16_t, CAllEffect::kEffectCount>& CAllEffect::ConstructionOrder() { return kConstructionOrder; }

CAllEffect::CAllEffect() {
  screenWidth = ScreenPixels.width;
  screenHeight = ScreenPixels.height;
  // At least 8 entries, even for a screen size of 0.
  scratchSize = std::max(std::max(screenWidth, screenHeight), 1) * 8;
  scratchBlock_ = std::make_unique<int32_t[]>(static_cast<size_t>(scratchSize));
  scratch = scratchBlock_.get();

  table_ = std::make_unique<CCommonEffect*[]>(kTableSize);
  for (int32_t i = 0; i < kTableSize; ++i) table_[i] = nullptr;
  // The effects receive this manager half built: screen size and scratch buffer are ready, the
  // layer pictures are not.
  for (int16_t number : kConstructionOrder) table_[number] = CreateEffect(number, this);

  for (int32_t i = 0; i < kLayerCount; ++i) {
    pictures[i] = new CPicture();
    shown[i] = 1;
  }
  // A separate pass, so that each Reset finds all effects and pictures in place.
  for (int16_t number : kConstructionOrder) {
    if (table_[number]) table_[number]->Reset(0, -1);
  }
  ResetAll();
  voiceFlag = 1;
}

CAllEffect::~CAllEffect() { Release(); }

void CAllEffect::Release() {
  for (CPicture*& p : pictures) {
    if (!p) continue;
    p->Release();
    delete p;
    p = nullptr;
  }
  if (table_) {
    for (int32_t i = 0; i < kTableSize; ++i) {
      delete table_[i];
      table_[i] = nullptr;
    }
    table_.reset();
  }
  // Freed after the effects, which were given this manager and can reach the buffer through it.
  scratchBlock_.reset();
  scratch = nullptr;
  scratchSize = 0;
}

CPicture* CAllEffect::GetLayerPicture(int32_t n) { return pictures[std::clamp(n, 0, kLayerCount - 1)]; }

CCommonEffect* CAllEffect::GetEffect(int32_t number) const {
  if (!table_ || number < 0 || number >= kTableSize) return nullptr;
  return table_[number];
}

void CAllEffect::ResetAll() {
  for (int32_t i = 0; i < kLayerCount; ++i) {
    ClearLayer(i);
    records[i].scriptEffect = -1;
  }
}

void CAllEffect::ClearLayer(int32_t n) {
  if (n < 0 || n >= kLayerCount) return;
  CLayerRecord& r = records[n];
  r.active = 0;
  r.picture = -1;
  // 0 is a valid effect number, unlike -1, so it is the active flag that keeps the passes off a
  // cleared layer.
  r.effect = 0;
  r.frame = 0;
  r.total = 0;
  const SLayerRect screen{0, 0, screenWidth, screenHeight};
  r.currentSource = r.currentDest = r.startSource = r.startDest = r.endSource = r.endDest = screen;
  r.base = IsBaseLayer(n) ? 1 : 0;
}

int CAllEffect::StartEffect(int32_t n, int32_t number, int32_t count, const int32_t* params) {
  if (n < 0 || n >= kLayerCount) return 0;
  CCommonEffect* effect = GetEffect(number);
  if (!effect) return 0;
  // Without a parameter array the count becomes 0, so an effect that goes by the count reads
  // nothing through the null pointer.
  if (count < 0 || !params) count = 0;
  const int result = effect->Start(records[n], count, params, n);
  records[n].scriptEffect = number;
  return result;
}

void CAllEffect::Calcu() {
  for (int32_t i = 0; i < kLayerCount; ++i) {
    CLayerRecord& r = records[i];
    if (!r.active) continue;
    // Taken before the effect's own step, so a change it makes to frame or total does not affect
    // this pass's position. Picture and rectangles are read after it and do take effect at once.
    const int32_t f = r.frame;
    const int32_t t = r.total;
    if (r.effect != -1) {
      if (CCommonEffect* effect = GetEffect(r.effect)) effect->Calcu(r, i);
    }
    if (r.picture == -1) continue;
    if (t != 0 && f < t) {
      Interpolate(r, f, t);
      // The size stays that of the start rectangle while moving; the end size arrives with the
      // last frame, or at once when total is 0.
      r.currentDest.w = r.startDest.w;
      r.currentDest.h = r.startDest.h;
    } else {
      r.currentDest = r.endDest;
    }
  }
}

void CAllEffect::CalcuMove() {
  for (CLayerRecord& r : records) {
    if (!r.active || r.total <= 0 || r.frame > r.total) continue;
    if (r.frame < r.total) ++r.frame;
    // At frame == total this yields the end position exactly. Width and height are left alone, and
    // End is not called from here.
    Interpolate(r, r.frame, r.total);
  }
}

void CAllEffect::Advance(int32_t n) {
  n = std::max(n, 0);
  int redraw = 0;
  for (int32_t i = 0; i < kLayerCount; ++i) {
    CLayerRecord& r = records[i];
    if (!r.active || r.effect == -1 || r.frame >= r.total) continue;
    // Stops at the total: frame 58 of 60 advanced by 5 becomes 60 and triggers End. The next call
    // skips the layer because its frame is no longer below the total, which keeps End to one call.
    r.frame = static_cast<int32_t>(std::min<int64_t>(int64_t{r.frame} + n, r.total));
    if (r.frame != r.total) continue;
    if (CCommonEffect* effect = GetEffect(r.effect)) {
      if (effect->End(r, i)) redraw = 1;
    }
  }
  if (redraw) SetAllPrintFlag();
}

void CAllEffect::NewFrame() {
  for (int32_t i = 0; i < kLayerCount; ++i) {
    CLayerRecord& r = records[i];
    if (!r.active || r.effect == -1) continue;
    if (CCommonEffect* effect = GetEffect(r.effect)) effect->NewFrame(r, i);
  }
}

void CAllEffect::Print(int32_t onlyTop, int32_t mode) {
  if (!onlyTop) {
    bool covered = false;
    // The base layers. If no active one has a picture or an effect that counts as covering, the
    // screen buffer is zeroed first, or the previous frame's pixels would show through.
    for (int32_t i : {0, 1, 2, 3, 30}) {
      const CLayerRecord& r = records[i];
      if (!r.active) continue;
      if ((r.picture != -1 && r.effect != 66) || r.effect == 79 || r.effect == 54) {
        covered = true;
        break;
      }
    }
    if (!covered && ScreenPixels.pixels) {
      std::fill(ScreenPixels.pixels,
                ScreenPixels.pixels + static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height, 0u);
    }
  }
  const int32_t first = onlyTop ? kTopLayer : 0;
  const int32_t last = onlyTop ? kTopLayer : kTopLayer - 1;
  for (int32_t i = first; i <= last; ++i) {
    if (shown[i] == 0 && mode == 1) continue;
    PrintLayer(i);
  }
}

void CAllEffect::PrintLayer(int32_t n) {
  if (n < 0 || n >= kLayerCount) return;
  CLayerRecord& r = records[n];
  if (!r.active || r.effect == -1) return;
  CCommonEffect* effect = GetEffect(r.effect);
  if (!effect) return;
  // The picture drawn is always the layer's own, whatever the record's field holds.
  if (r.picture != -1 && pictures[n] && effect->IsPicturePrint(r, n)) {
    // The source rectangle gives only its corner; the size comes from the destination. Base layers
    // differ from the others in the last argument.
    pictures[n]->Put(r.currentDest.x, r.currentDest.y, r.currentSource.x, r.currentSource.y, r.currentDest.w,
                     r.currentDest.h, IsBaseLayer(n) ? 0 : 1);
  }
  // Runs after the picture is put, so the effect draws on top of it, and runs even when no picture
  // was put.
  effect->Print(r, n);
}

void CAllEffect::RestoreAll() {
  for (int32_t i = 0; i < kLayerCount; ++i) {
    CLayerRecord& r = records[i];
    if (!r.active || r.effect == -1) continue;
    if (CCommonEffect* effect = GetEffect(r.effect)) effect->Restore(r, i);
  }
}

}  // namespace tsumugi
