/*
 * Tells whether a filter layer would draw the same as last time by comparing lists of numbers. Key
 * gathers the picture's identity and size, its placement, the screen size and the subclass's own
 * values. NoteDrawn stores that list when the layer prints, and DrawsAsBefore builds a fresh one
 * to compare with it.
 */
#include "effects/CScreenFilterEffect.h"

#include "effects/CAllEffect.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

bool CScreenFilterEffect::Key(const CLayerRecord& record, int32_t layer, std::vector<int64_t>* key) {
  key->clear();
  // The picture the manager puts before the filter, where and how.
  const CPicture* p = owner && layer >= 0 && layer < CAllEffect::kLayerCount ? owner->pictures[layer] : nullptr;
  const SLayerRect& d = record.currentDest;
  const SLayerRect& s = record.currentSource;
  key->insert(key->end(), {record.picture, int64_t(reinterpret_cast<intptr_t>(p)),
                           p ? int64_t(reinterpret_cast<intptr_t>(p->Pixels32())) : 0, p ? p->width : 0,
                           p ? p->height : 0, p && p->hasMask ? 1 : 0, p && p->loaded ? 1 : 0, d.x, d.y, d.w, d.h,
                           s.x, s.y, ScreenPixels.width, ScreenPixels.height});
  return FilterValues(record, key);
}

int CScreenFilterEffect::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  std::vector<int64_t> key;
  return Key(record, layer, &key) && drawn_.Same(layer, key, {}) ? 1 : 0;
}

void CScreenFilterEffect::NoteDrawn(const CLayerRecord& record, int32_t layer) {
  std::vector<int64_t> key;
  if (Key(record, layer, &key)) {
    drawn_.Drawn(layer, key, {});
  } else {
    // With no fixed values the old key must go, or a later frame could match a drawing since
    // replaced.
    drawn_.Forget(layer);
  }
}

}  // namespace tsumugi
