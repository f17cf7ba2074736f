/*
 * Draws one sheet cell per frame at a point interpolated between the start and end words. Calcu
 * wraps the frame when a loop length is set; Print turns the frame into one step count c, which
 * drives position, cell choice and opacity alike. StandsStill ties Print to IsMoving: a cell that
 * passes it is reported as not moving and adds its own dirty rectangle.
 */
#include "effects/library/CEffectKomaAnime.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

namespace {

// The cell stands still and is drawn plainly.
bool StandsStill(const int32_t* w) {
  return w[4] == w[6] && w[5] == w[7] && w[8] == 0 && w[11] == 100 && w[12] == 100 && w[13] == 0;
}

}  // namespace

int CEffectKomaAnime::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  p(1, 64);
  p(2, 64);
  p(3, 1);
  p(4, 0);
  p(5, 0);
  // Words 6 and 7 default to 4 and 5, so those must be stored first; with no start point given the
  // cell stays in place.
  p(6, w[4]);
  p(7, w[5]);
  p(8, 0);
  p(9, 0);
  p(10, 100);
  p(11, 100);
  for (int k = 12; k <= 15; ++k) p(k, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectKomaAnime::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

int CEffectKomaAnime::IsMoving(CLayerRecord& record, int32_t) { return StandsStill(record.area) ? 0 : 1; }

void CEffectKomaAnime::Calcu(CLayerRecord& record, int32_t) {
  if (record.area[14] > 0) record.frame %= record.area[14];
}

void CEffectKomaAnime::Print(CLayerRecord& record, int32_t layer) {
  if (record.frame >= record.total) return;
  CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::kAny);
  if (!pic) return;
  const int32_t* w = record.area;
  const int64_t e = std::max(int64_t{record.total} - 1, int64_t{1});
  // With 20 frames e is 19, and frames 18 and 19 both give c = 18.
  const int64_t c = record.total <= 1 ? 0 : (record.frame < e ? record.frame : e - 1);
  const int32_t x = SaturateInt32(w[6] + (int64_t{w[4]} - w[6]) * c / e);
  const int32_t y = SaturateInt32(w[7] + (int64_t{w[5]} - w[7]) * c / e);
  const int32_t cw = w[1], ch = w[2];
  if (cw < 1 || ch < 1) return;
  const int64_t cols = pic->width / cw, rows = pic->height / ch;
  if (cols < 1 || rows < 1) return;
  int64_t v = c / std::max(w[3], 1);
  if (w[9] > 0) v %= w[9];
  // Cells count along a row first: with 4 columns, cell 5 is column 1 of row 1.
  const int64_t sx = (v % cols) * cw, sy = (v / cols) * ch;
  // A cell that would start below the sheet draws nothing.
  if (sy >= pic->height) return;
  const int32_t srcX = static_cast<int32_t>(sx), srcY = static_cast<int32_t>(sy);
  if (w[8] == 0) {
    pic->Put(x, y, srcX, srcY, cw, ch, 0);
  } else if (w[8] == 2) {
    const int32_t o = SaturateInt32(w[11] + (int64_t{w[10]} - w[11]) * c / e);
    if (o == 100) {
      pic->Put(x, y, srcX, srcY, cw, ch, 1);
    } else {
      pic->TransMaskPut(x, y, srcX, srcY, cw, ch, o);
    }
  } else {
    pic->Put(x, y, srcX, srcY, cw, ch, 1);
  }
  if (StandsStill(w)) AddDirtyRect(x, y, cw, ch);
}

}  // namespace tsumugi
