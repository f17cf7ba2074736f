/*
 * Reveals a picture as a grid of cells, working out the whole state from the record's frame at
 * every print. The curve gives a count of small steps; dividing it by the steps per cell separates
 * the finished cells, copied as two rectangles, from the one cell still appearing. That last cell
 * is then drawn by the mode in word 4.
 */
#include "effects/library/CEffectSentence.h"

#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace screenfx;

int CEffectSentence::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[8] = {{20}, {32}, {32}, {0}, {0}, {1}, {0}, {0}};
  int32_t* w = record.area;
  ApplyDefaults(w, count, params, kDefaults, 8);
  // At least one step per cell, because Print divides by it.
  w[5] = std::max(w[5], 1);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectSentence::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectSentence::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  const int32_t* w = record.area;
  const int32_t cw = w[1], ch = w[2], steps = std::max(w[5], 1);
  if (!p || cw <= 0 || ch <= 0) return;
  const int32_t cols = p->width / cw, rows = p->height / ch;
  if (cols == 0 || rows == 0) return;
  const bool vertical = w[3] != 0;
  const int64_t cells = int64_t{rows} * cols;
  const int64_t all = std::min<int64_t>(cells * steps, INT32_MAX);
  // With 10 columns, 3 rows and 4 steps per cell the range is 0..120. A value of 50 gives t = 50
  // percent and 12 finished cells, so v = 1 full line and c = 2 cells of the next. The clamp keeps
  // v and c on the grid whatever the curve returns.
  int64_t r = std::clamp<int64_t>(GetCurveValue(record.frame, record.total, 0, static_cast<int32_t>(all), w[7], w[6]),
                                  0, all);
  const int64_t t = (r % steps) * 100 / steps;
  r /= steps;
  const int64_t u = vertical ? rows : cols;
  const int64_t v = r / u, c = r % u;
  const int32_t x0 = record.currentDest.x, y0 = record.currentDest.y;
  auto put = [&](int64_t sx, int64_t sy, int64_t pw, int64_t ph) {
    if (pw > 0 && ph > 0) {
      p->Put(SaturateInt32(x0 + sx), SaturateInt32(y0 + sy), static_cast<int32_t>(sx), static_cast<int32_t>(sy),
             static_cast<int32_t>(pw), static_cast<int32_t>(ph), 1);
    }
  };
  int64_t cellX = 0, cellY = 0;
  if (!vertical) {
    put(0, 0, p->width, v * ch);
    put(0, v * ch, c * cw, ch);
    cellX = c * cw;
    cellY = v * ch;
  } else {
    // Columns fill from the right: with 10 columns and v = 1 the finished one starts at 9 * cw,
    // and the column being written at 8 * cw.
    put((cols - v) * cw, 0, v * cw, p->height);
    put((cols - v - 1) * cw, 0, cw, c * ch);
    cellX = (cols - v - 1) * cw;
    cellY = c * ch;
  }
  // Once every cell is finished v equals the number of lines and no cell is left to draw. With one
  // step per cell t stays 0, so cells only appear whole.
  if (t <= 0 || v >= (vertical ? cols : rows)) return;
  const int32_t X = SaturateInt32(x0 + cellX), Y = SaturateInt32(y0 + cellY);
  const int32_t sx = static_cast<int32_t>(cellX), sy = static_cast<int32_t>(cellY);
  const int32_t pct = static_cast<int32_t>(t);
  // A cell scaled to s percent about its own centre.
  auto scaled = [&](int64_t s, int percent) {
    const int64_t dw = cw * s / 100, dh = ch * s / 100;
    if (dw <= 0 || dh <= 0) return;
    p->StretchPut(SaturateInt32(X + (cw - dw) / 2), SaturateInt32(Y + (ch - dh) / 2), static_cast<int32_t>(dw),
                  static_cast<int32_t>(dh), sx, sy, cw, ch, percent, 1);
  };
  switch (w[4]) {
    case 0: p->Put(X, Y, sx, sy, cw, ch, 1); break;
    case 1: p->TransMaskPut(X, Y, sx, sy, cw, ch, pct); break;
    case 2: scaled(t, 100); break;
    case 3: {
      // The visible window opens from the cell's centre at full size; source and destination move
      // by the same dx and dy, so the text stays in place.
      const int32_t pw = static_cast<int32_t>(cw * t / 100), ph = static_cast<int32_t>(ch * t / 100);
      const int32_t dx = (cw - pw) / 2, dy = (ch - ph) / 2;
      if (pw > 0 && ph > 0) p->Put(X + dx, Y + dy, sx + dx, sy + dy, pw, ph, 1);
      break;
    }
    case 4:
      if (!vertical) put(cellX, cellY, cw * t / 100, ch);
      else put(cellX, cellY, cw, ch * t / 100);
      break;
    // The cell shrinks onto its place: at t = 50 it is drawn at 150 percent. Mode 6 does the same
    // while fading in.
    case 5: scaled(200 - t, 100); break;
    case 6: scaled(200 - t, pct); break;
    default: break;
  }
}

}  // namespace tsumugi
