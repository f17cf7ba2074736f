/*
 * Fills the pointers through which the filters are reached and empties them again in exactly the
 * opposite order. The constructor assigns without looking at the old value, so one set must be
 * gone before the next is built, or the earlier filters can no longer be deleted.
 */
#include "graphics/CAllGraphics.h"

#include "base/Ownership.h"
#include "graphics/filters/CAddSub.h"
#include "graphics/filters/CFade.h"
#include "graphics/filters/CFillScreen.h"
#include "graphics/filters/CGrey.h"
#include "graphics/filters/CLayerGrey.h"
#include "graphics/filters/CLayerSepia.h"
#include "graphics/filters/CMulti.h"
#include "graphics/filters/CNega.h"

namespace tsumugi {

CAllGraphics::CAllGraphics() {
  TheFade = new CFade();
  TheFillScreen = new CFillScreen();
  TheMulti = new CMulti();
  TheAddSub = new CAddSub();
  TheGrey = new CGrey();
  TheNega = new CNega();
  TheLayerSepia = new CLayerSepia();
  TheLayerGrey = new CLayerGrey();
}

CAllGraphics::~CAllGraphics() {
  DeleteAndClear(TheLayerGrey);
  DeleteAndClear(TheLayerSepia);
  DeleteAndClear(TheNega);
  DeleteAndClear(TheGrey);
  DeleteAndClear(TheAddSub);
  DeleteAndClear(TheMulti);
  DeleteAndClear(TheFillScreen);
  DeleteAndClear(TheFade);
}

}  // namespace tsumugi
