/*
 * Owns the effect manager and stands between the script and its layers, refusing layer numbers the
 * game has not opened. After Release the manager is null and the calls here do nothing.
 */
#include "effects/CAllEffectHolder.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/wipes/CEffectSimpleWipe.h"
#include "effects/wipes/WipeKinds.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

// A request for 40 layers gives 32, and 0 gives 1, so an accepted script layer is always a valid
// record index.
CAllEffectHolder::CAllEffectHolder(int32_t layerCount)
    : manager(new CAllEffect()), scriptLayerCount(std::clamp(layerCount, 1, CAllEffect::kLayerCount)) {}

CAllEffectHolder::~CAllEffectHolder() { Release(); }

void CAllEffectHolder::Release() {
  if (!manager) return;
  manager->Release();
  delete manager;
  manager = nullptr;
}

int CAllEffectHolder::StartEffect(int32_t layer, int32_t number, int32_t count, const int32_t* params) {
  if (!manager || !IsScriptLayer(layer)) return 0;
  return manager->StartEffect(layer, number, count, params);
}

void CAllEffectHolder::ClearLayer(int32_t layer) {
  if (manager && IsScriptLayer(layer)) manager->ClearLayer(layer);
}

void CAllEffectHolder::WipeStep(int32_t kind, CPicture* from, CPicture* to, int32_t frame, int32_t total) {
  if (!manager || kind < 0 || kind > 255 || !from || !to) return;
  // The kinds of this manager's simple wipe.
  auto* wipe = static_cast<CEffectSimpleWipe*>(manager->GetEffect(CEffectSimpleWipe::kNumber));
  // The kind set belongs to the simple wipe effect, so without that effect there is nothing to
  // draw.
  CWipeKindSet* kinds = wipe ? wipe->KindSet() : nullptr;
  if (!kinds || !kinds->Kind(kind)) return;
  if (from->width < ScreenPixels.width || from->height < ScreenPixels.height) return;
  if (to->width < ScreenPixels.width || to->height < ScreenPixels.height) return;
  // A total of 0 counts as 1, so the step count passed on is never 0; frame 12 of 10 is drawn as
  // 10.
  const int32_t steps = std::max(total, 1);
  kinds->DrawKind(kind, from, to, std::clamp(frame, 0, steps), steps, nullptr, nullptr);
}

}  // namespace tsumugi
