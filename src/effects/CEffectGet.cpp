/*
 * Owns the one saved screen, shared through globals, and copies the current screen into it at each
 * Print. The newest instance owns the picture; workBuffer remembers which one this instance made.
 */
#include "effects/CEffectGet.h"

#include <algorithm>

#include "effects/SavedScreen.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

CEffectGet::CEffectGet(CAllEffect* owner) : CCommonEffect(owner) {
  // One saved screen for the whole program: a later manager takes it over.
  if (SavedScreenPicture) {
    SavedScreenPicture->Release();
    delete SavedScreenPicture;
  }
  SavedScreenPicture = new CPicture(ScreenPixels.width, ScreenPixels.height, 0, 0);
  if (uint32_t* plane = SavedScreenPicture->WritePixels32()) {
    std::fill(plane, plane + size_t(SavedScreenPicture->width) * SavedScreenPicture->height, 0u);
  }
  // Points into the picture's own memory, so both globals must change together.
  SavedScreenPixels = SavedScreenPicture->Pixels32();
  workBuffer = SavedScreenPicture;
}

CEffectGet::~CEffectGet() {
  // Only the saved screen this effect made.
  if (SavedScreenPicture && SavedScreenPicture == workBuffer) {
    SavedScreenPicture->Release();
    delete SavedScreenPicture;
    SavedScreenPicture = nullptr;
    SavedScreenPixels = nullptr;
  }
  workBuffer = nullptr;
}

int CEffectGet::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  for (int32_t k = 0; k < 16; ++k) record.area[k] = Param(count, params, k, 0);
  // The loop has just put 0 in word 0; an empty call needs the default of 20.
  if (count < 1) record.area[0] = 20;
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

void CEffectGet::Print(CLayerRecord&, int32_t) { SaveScreen(); }

}  // namespace tsumugi
