/*
 * Draws four bars that start from the screen's borders and close in on a target rectangle. Start
 * settles the rectangle, limits its size and the bar thickness, and starts the record; Print turns
 * the frame into a progress g and fills two upright and two level bars through the fill chosen by
 * word 9.
 */
#include "effects/library/CEffectTarget1.h"

#include "effects/library/ScreenEffectSupport.h"
#include "graphics/fills/CAddBoxFill.h"
#include "graphics/fills/CBoxFill.h"
#include "graphics/fills/CTransBoxFill.h"

namespace tsumugi {

using namespace screenfx;

int CEffectTarget1::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[14] = {{20}, {0}, {0}, {0}, {0}, {1}, {255}, {255}, {255}, {0}, {0}, {0}, {0}, {50}};
  int32_t* w = record.area;
  ApplyDefaults(w, count, params, kDefaults, 14);
  StartZoomRectangle(w, count, params);
  const int32_t W = ScreenW(), H = ScreenH();
  w[3] = std::max(w[3], 1);
  w[4] = std::max(w[4], 1);
  w[5] = Clamp32(w[5], 1, std::max(std::min(W, H), 1));
  StartRecord(record, kNumber, w[0]);
  return 1;
}

void CEffectTarget1::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const int64_t W = ScreenW(), H = ScreenH(), t = w[5];
  const int64_t g = Clamp32(GetCurveValue(record.frame, record.total, Times100(w[12]), 10000, w[11], w[10]), -10000,
                            10000);
  // At g 0 the bars lie on the screen's borders, at 10000 just inside the target's. With W 800,
  // target x 300, width 200 and t 1, right runs from 799 to 499.
  const int64_t left = w[1] * g / 10000, right = W + (w[3] - W + w[1]) * g / 10000 - t;
  const int64_t top = w[2] * g / 10000, bottom = H + (w[4] - H + w[2]) * g / 10000 - t;
  const int32_t r = w[6], gr = w[7], b = w[8];
  auto fill = [&](int64_t x, int64_t y, int64_t bw, int64_t bh) {
    // Limits taken from the screen size let the 64-bit positions fit 32 bits, while a bar far
    // outside stays outside.
    const int32_t X = Clamp32(x, -2 * W, 2 * W), Y = Clamp32(y, -2 * H, 2 * H);
    const int32_t BW = Clamp32(bw, 0, 4 * W), BH = Clamp32(bh, 0, 4 * H);
    if (w[9] == 0) {
      if (TheBoxFill) TheBoxFill->Fill(X, Y, BW, BH, r, gr, b);
    } else if (w[9] == 1) {
      if (TheTransBoxFill) TheTransBoxFill->Fill(X, Y, BW, BH, r, gr, b, w[13]);
    } else if (TheAddBoxFill) {
      TheAddBoxFill->Fill(X, Y, BW, BH, r, gr, b, 100);
    }
  };
  fill(left, 0, t, H);
  fill(right, 0, t, H);
  fill(0, top, W, t);
  fill(0, bottom, W, t);
}

}  // namespace tsumugi
