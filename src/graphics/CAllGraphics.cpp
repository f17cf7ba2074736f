#include "graphics/CAllGraphics.h"

#include "graphics/filters/CAddSub.h"
#include "graphics/filters/CFade.h"
#include "graphics/filters/CFillScreen.h"
#include "graphics/filters/CGrey.h"
#include "graphics/filters/CLayerGrey.h"
#include "graphics/filters/CLayerSepia.h"
#include "graphics/filters/CMulti.h"
#include "graphics/filters/CNega.h"

namespace tsumugi {

namespace {

template <class T>
void Free(T*& instance) {
  delete instance;
  instance = nullptr;
}

}  // namespace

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
  Free(TheLayerGrey);
  Free(TheLayerSepia);
  Free(TheNega);
  Free(TheGrey);
  Free(TheAddSub);
  Free(TheMulti);
  Free(TheFillScreen);
  Free(TheFade);
}

}  // namespace tsumugi
