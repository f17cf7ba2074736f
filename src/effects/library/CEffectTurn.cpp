/*
 * Rotates and zooms a layer's picture by walking the screen and stepping through the picture
 * backwards. Start fills the words; Drawing turns them and the record's frame into an STurnDraw,
 * which holds the source position of the first screen pixel and the steps per column and row.
 * Print and DrawsAsBefore both go through Drawing, so the memo compares the same values that fix
 * the picture on the screen. Curves with a random factor are kept out of that comparison.
 */
#include "effects/library/CEffectTurn.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/PictureTransform.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectTurn::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  // The calls below must stay in order, since some defaults read words set before them: with only
  // word 1 given as 90, word 2 also becomes 90 and the angle stays constant.
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  p(1, 0);
  p(2, w[1]);
  p(3, 0);
  p(4, 0);
  p(5, 100);
  p(6, w[5]);
  p(7, 0);
  p(8, 100);
  p(9, w[8]);
  for (int k = 10; k <= 16; ++k) p(k, 0);
  p(17, 0);
  p(18, w[17]);
  p(19, w[18]);
  for (int k = 20; k <= 22; ++k) p(k, w[k - 3]);
  p(23, 0);
  p(24, 0);
  p(25, 0);
  p(26, 0);
  p(27, 0);
  p(28, 200);
  p(29, -100);
  p(30, 300);
  p(31, -200);
  p(32, 400);
  p(33, 100);
  p(34, 0);
  p(35, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

namespace {

// The draw at the record's frame, its picture null when it draws nothing.
STurnDraw Drawing(CAllEffect* owner, const CLayerRecord& record, int32_t layer) {
  STurnDraw draw;
  CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32);
  if (!pic || !ScreenPixels.pixels) return draw;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  // Angle in tenths of a degree, brought into 0..3599.
  int64_t theta = GetCurveValue(f, t, SaturateInt32(int64_t{w[2]} * 10),
                                SaturateInt32(int64_t{w[1]} * 10), w[11], w[10]);
  // An angle of -450 becomes 3150. A whole negative turn such as -3600 gives 3600 here, which the
  // next line brings to 0.
  if (theta < 0) theta = 3600 - (-theta % 3600);
  theta %= 3600;
  // At least 1, because the steps below divide by zoom.
  const int32_t zoom =
      std::max(GetCurveValue(f, t, SaturateInt32(int64_t{w[6]} * 10), SaturateInt32(int64_t{w[5]} * 10), w[13], w[12]) / 10,
               1);
  const int32_t opacity = GetCurveValue(f, t, w[9], w[8], w[15], w[14]);
  const SColourShift shift = w[16] ? CurveColourShift(f, t, w + 20, w + 17, w[24], w[23]) : SColourShift{};

  double pivotX = ScreenPixels.width / 2 + static_cast<double>(record.currentDest.x);
  double pivotY = ScreenPixels.height / 2 + static_cast<double>(record.currentDest.y);
  if (w[25] == 2 || w[25] == 3) {
    const double s = GetCurveValue(f, t, 0, 10000, w[35], w[34]) * 0.0001;
    const SPathPoint point = w[25] == 2 ? QuadraticPoint(s, w + 26) : CubicPoint(s, w + 26);
    pivotX += point.x;
    pivotY += point.y;
  }
  const double picX = static_cast<double>(w[3]) + pic->width / 2, picY = static_cast<double>(w[4]) + pic->height / 2;
  const double radians = static_cast<double>(theta) * 0.0017453277777777778;
  // The steps run from screen to picture, so they shrink as the zoom grows: at 200 % and angle 0,
  // a is 0.5 and a picture pixel spans two screen columns.
  const double a = std::cos(radians) * 100 / zoom, b = std::sin(radians) * 100 / zoom;

  draw.picture = pic;
  // Source of screen pixel (0, 0) and its steps per column and per row.
  draw.originX = picX + (-pivotX) * a - (-pivotY) * b + 0.5;
  draw.originY = picY + (-pivotX) * b + (-pivotY) * a + 0.5;
  draw.columnX = a;
  draw.columnY = b;
  draw.rowX = -b;
  draw.rowY = a;
  draw.mode = w[7];
  // 256 stands for full opacity, so 50 % gives 128.
  draw.alphaScale = SaturateInt32(int64_t{opacity} * 256 / 100);
  draw.shift = shift;
  return draw;
}

// A curve with a random factor among those that reach the drawing: its draw
// cannot be known before it is made.
bool DrawsRandomly(CAllEffect* owner, const CLayerRecord& record, int32_t layer) {
  // Only curves that affect the result count: opacity matters in masked mode, the colour curve
  // with the shift on, the path curve with a path chosen.
  const int32_t* w = record.area;
  const CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32);
  const bool masked = pic && DrawMode(w[7], pic->hasMask) == 2;
  return CurveIsRandom(w[10]) || CurveIsRandom(w[12]) || (masked && CurveIsRandom(w[14])) ||
         (w[16] != 0 && CurveIsRandom(w[23])) || ((w[25] == 2 || w[25] == 3) && CurveIsRandom(w[34]));
}

}  // namespace

int CEffectTurn::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  // Asked first, since a random curve evaluated here need not give the value that Print would get.
  if (DrawsRandomly(owner, record, layer)) return 0;
  const STurnDraw draw = Drawing(owner, record, layer);
  return drawn_.Same(layer, AffineKey(draw), WholeRead(draw.picture)) ? 1 : 0;
}

void CEffectTurn::Print(CLayerRecord& record, int32_t layer) {
  const STurnDraw draw = Drawing(owner, record, layer);
  // The memo gets the very draw that is put on the screen. With no picture the read is empty, so
  // that case too can be recognised by its key.
  drawn_.Drawn(layer, !DrawsRandomly(owner, record, layer), AffineKey(draw), WholeRead(draw.picture));
  if (draw.picture) DrawAffine(draw);
}

}  // namespace tsumugi
