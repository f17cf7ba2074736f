/*
 * Fills the shape pointers on construction, empties them on destruction, and offers three free
 * functions that draw through those pointers. The constructor overwrites each pointer without
 * looking at its old value, so one set must be destroyed before another is built. The free
 * functions read the pointer anew on each call, so their callers need no reference to the set.
 */
#include "graphics/CAllGeo.h"

#include "base/Ownership.h"
#include "graphics/fills/CAddBoxFill.h"
#include "graphics/fills/CAddCircleFill.h"
#include "graphics/fills/CAddTorusFill.h"
#include "graphics/fills/CBoxFill.h"
#include "graphics/fills/CDaikei.h"
#include "graphics/fills/CLine.h"
#include "graphics/fills/CTransBoxFill.h"
#include "graphics/fills/CTransCircleFill.h"
#include "graphics/fills/CTransGradationBoxV.h"
#include "graphics/fills/CTransTorusFill.h"

namespace tsumugi {

CAllGeo::CAllGeo(uint8_t* spanTable) {
  TheBoxFill = new CBoxFill();
  TheDaikei = new CDaikei();
  TheTransBoxFill = new CTransBoxFill();
  // The four circle and torus fills receive the same table pointer, which is passed on here
  // without a null check.
  TheTransCircleFill = new CTransCircleFill(spanTable);
  TheTransGradationBoxV = new CTransGradationBoxV();
  TheTransTorusFill = new CTransTorusFill(spanTable);
  TheAddCircleFill = new CAddCircleFill(spanTable);
  TheAddTorusFill = new CAddTorusFill(spanTable);
  TheLine = new CLine();
  TheAddBoxFill = new CAddBoxFill();
}

CAllGeo::~CAllGeo() {
  DeleteAndClear(TheAddBoxFill);
  DeleteAndClear(TheLine);
  DeleteAndClear(TheAddTorusFill);
  DeleteAndClear(TheAddCircleFill);
  DeleteAndClear(TheTransTorusFill);
  DeleteAndClear(TheTransGradationBoxV);
  DeleteAndClear(TheTransCircleFill);
  DeleteAndClear(TheTransBoxFill);
  DeleteAndClear(TheDaikei);
  DeleteAndClear(TheBoxFill);
}

void BoxFill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
  if (TheBoxFill) TheBoxFill->Fill(x, y, w, h, r, g, b);
}

void TransBoxFill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b, int32_t percent) {
  if (TheTransBoxFill) TheTransBoxFill->Fill(x, y, w, h, r, g, b, percent);
}

void DrawLine(float x0, float y0, float x1, float y1, int32_t r, int32_t g, int32_t b, int32_t percent) {
  // Percent is tested here before the call, whereas TransBoxFill hands its percent on as it is.
  if (TheLine && percent > 0) TheLine->DrawAA(x0, y0, x1, y1, r, g, b, percent);
}

}  // namespace tsumugi
