/*
 * Start stores the words and arms the record, and Print does all the drawing, so IsPicturePrint
 * answers 0. On frame 0 Print puts the layer's picture at the record's current position, or fills
 * the whole screen with one colour when no usable picture is there. On later frames, or at once
 * when word 4 is set, it copies the saved screen back.
 */
#include "effects/CEffectPut.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/SavedScreen.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

int CEffectPut::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, w[1]);
  w[3] = Param(count, params, 3, w[2]);
  for (int32_t k = 4; k < 16; ++k) w[k] = Param(count, params, k, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectPut::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectPut::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  if (record.frame != 0 || w[4] != 0) {
    RestoreScreen();
    return;
  }
  CPicture* picture = owner ? owner->GetLayerPicture(std::clamp(layer, 0, CAllEffect::kLayerCount - 1)) : nullptr;
  if (record.picture != -1 && picture && picture->loaded && picture->HasPixels()) {
    picture->PutAll(record.currentDest.x, record.currentDest.y, 0);
    return;
  }
  const uint32_t red = static_cast<uint32_t>(w[1]);
  // A stored -1 is resolved here rather than in Start, in channel order: words 200, -1, -1 give
  // green 200, then blue 200.
  const uint32_t green = w[2] == -1 ? red : static_cast<uint32_t>(w[2]);
  const uint32_t blue = w[3] == -1 ? green : static_cast<uint32_t>(w[3]);
  const uint32_t colour = (red << 16) | (green << 8) | blue;
  if (ScreenPixels.pixels) {
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + size_t(ScreenPixels.width) * ScreenPixels.height, colour);
  }
}

}  // namespace tsumugi
