/*
 * Tints a layer's picture toward a table of row colours and draws it through the picture's mask.
 * Calcu moves the scroll on and rebuilds the table, and Print then looks up one colour per screen
 * row, so Calcu has to run first for the colours to be current. Start fills the record words that
 * both of them read. The table and scroll sit in the effect object, so Start or Restore on one
 * layer also sets the scroll back for the others.
 */
#include "effects/collection/CEffectRainbow.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// Seven stops bound six ramps. The first and last are equal, so the colours join without a jump
// where the scrolled table wraps round.
constexpr int32_t kStops[7][3] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},  {0, 255, 255},
                                  {0, 0, 255},   {255, 0, 255}, {255, 0, 0}};

// Moves the random sequence on by three numbers at each Start and Restore; without it, later draws
// would return different values.
void DiscardThreeDraws() {
  for (int k = 0; k < 3; ++k) SystemRandom().Next();
}

}  // namespace

CEffectRainbow::CEffectRainbow(CAllEffect* owner) : CCommonEffect(owner) {
  table_.assign(static_cast<size_t>(std::max(ScreenPixels.height, 0)) + 7, 0);
}

int CEffectRainbow::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectRainbow::Reset(int32_t, int32_t) { scroll_ = 0; }

int CEffectRainbow::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 100);
  // Reads word 1 as its default, so word 1 must be stored first: a script that gives only 60 as
  // the end percent gets a steady 60.
  w[2] = Param(count, params, 2, w[1]);
  w[3] = Param(count, params, 3, 0);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 1);
  w[7] = Param(count, params, 7, 1);
  w[8] = Param(count, params, 8, 0);
  StartRecord(record, kNumber, w[0]);
  DiscardThreeDraws();
  scroll_ = 0;
  return 1;
}

void CEffectRainbow::Restore(CLayerRecord& record, int32_t) {
  StartRecord(record, kNumber, record.area[0]);
  DiscardThreeDraws();
  scroll_ = 0;
}

void CEffectRainbow::Calcu(CLayerRecord& record, int32_t) {
  const int32_t h = ScreenPixels.height;
  if (h < 1) return;
  if (table_.size() < static_cast<size_t>(h) + 7) table_.assign(static_cast<size_t>(h) + 7, 0);
  int64_t s = int64_t{scroll_} + record.area[6];
  // Keeps the scroll within -(h-1)..h-1, so adding h below cannot leave a negative index. With h
  // 480, a scroll of -3 puts row 0 at index 477.
  s = s < 0 ? -((-s) % h) : s % h;
  scroll_ = static_cast<int32_t>(s);
  // Rounded up so that six segments cover every row; the break drops the surplus. With h 480, L is
  // 80 and row 40 becomes (255, 127, 0).
  const int32_t L = (h + 5) / 6;
  for (int32_t seg = 0; seg < 6; ++seg) {
    for (int32_t i = 0; i < L; ++i) {
      const int32_t n = seg * L + i;
      if (n >= h) break;
      int32_t c[3];
      for (int k = 0; k < 3; ++k) c[k] = kStops[seg][k] + (kStops[seg + 1][k] - kStops[seg][k]) * i / L;
      table_[static_cast<size_t>((n + scroll_ + h) % h)] = c[0] << 16 | c[1] << 8 | c[2];
    }
  }
}

void CEffectRainbow::Print(CLayerRecord& record, int32_t layer) {
  if (record.picture == -1 || !ScreenPixels.pixels) return;
  const CPicture* p = owner->GetLayerPicture(layer);
  if (!p || p->width < 1 || p->height < 1 || !p->hasMask || !p->mask || p->indexed || !p->HasPixels()) return;
  // The opaque rectangle, kept inside the picture.
  const int32_t left = std::max(p->opaqueLeft, 0), top = std::max(p->opaqueTop, 0);
  const int32_t right = std::min(p->opaqueRight, p->width), bottom = std::min(p->opaqueBottom, p->height);
  if (left >= right || top >= bottom) return;
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  // The table grows only in Calcu, so a screen that has become taller since then is not drawn, as
  // the row lookup would run past the end.
  if (table_.size() < static_cast<size_t>(std::max<int64_t>(H, 0))) return;
  const int32_t* w = record.area;
  const auto times256 = [](int32_t v) { return SaturateInt32(int64_t{v} * 256); };
  // Percent becomes a weight of 0..256: 50 gives 12800 / 100 = 128, and 256 leaves nothing of the
  // picture's own colour.
  const int64_t a = std::clamp<int64_t>(
      GetCurveValue(record.frame, std::max(record.total, 1), times256(w[2]), times256(w[1]), w[4], w[3]) / 100, 0,
      256);
  const int64_t baseX = int64_t{record.currentDest.x} + left, baseY = int64_t{record.currentDest.y} + top;
  const int64_t x0 = std::max<int64_t>(baseX, 0), x1 = std::min<int64_t>(baseX + (right - left), W);
  const int64_t y0 = std::max<int64_t>(baseY, 0), y1 = std::min<int64_t>(baseY + (bottom - top), H);
  for (int64_t y = y0; y < y1; ++y) {
    const uint32_t k = static_cast<uint32_t>(table_[static_cast<size_t>(y)]);
    // Back from screen to picture rows: with currentDest.y -10 and top 4, baseY is -6 and screen
    // row 0 reads picture row 10.
    const int64_t row = y - baseY + top;
    uint32_t* d = ScreenPixels.pixels + y * W;
    for (int64_t x = x0; x < x1; ++x) {
      const int64_t at = row * p->width + (x - baseX + left);
      const int64_t m = p->mask[at];
      if (m == 0) continue;
      const uint32_t pix = p->Pixels32()[at];
      uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int64_t tinted = ((((k >> shift) & 0xFF) * a) >> 8) + ((((pix >> shift) & 0xFF) * (256 - a)) >> 8);
        int64_t c = tinted;
        if (m != 255) c = std::min<int64_t>(((tinted * m) >> 8) + ((((d[x] >> shift) & 0xFF) * (256 - m)) >> 8), 255);
        out |= static_cast<uint32_t>(c) << shift;
      }
      d[x] = out;
    }
  }
}

}  // namespace tsumugi
