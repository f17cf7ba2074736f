/*
 * Remembers for each layer the key of its last drawing and, once that key repeats, the pixels and
 * mask it read. Drawn updates the entry after a drawing, Same compares a coming one with it, and
 * Forget empties it. The kept flag tells whether the entry can vouch for a drawing yet.
 */
#include "effects/library/CLayerDrawMemo.h"

#include <cstring>

namespace tsumugi {

void CLayerDrawMemo::Drawn(int32_t layer, const std::vector<int64_t>& key, const SRead& read) {
  // The mask wraps the number into the table, 33 to 1, and needs kLayers to be a power of two.
  SEntry& e = entries_[layer & (kLayers - 1)];
  if (e.key != key) {
    e.key = key;
    // A drawing that reads no pixels is known by its key alone.
    e.kept = read.pixels == nullptr || read.width <= 0 || read.height <= 0;
    e.pixels.clear();
    e.mask.clear();
    return;
  }
  // The key is the same but the picture's contents may have changed, so the copy is renewed when
  // it differs.
  if (!e.kept || !SameRead(e, read)) Keep(e, read);
  e.kept = true;
}

void CLayerDrawMemo::Drawn(int32_t layer, bool knowable, const std::vector<int64_t>& key, const SRead& read) {
  if (knowable) {
    Drawn(layer, key, read);
  } else {
    Forget(layer);
  }
}

bool CLayerDrawMemo::Same(int32_t layer, const std::vector<int64_t>& key, const SRead& read) const {
  const SEntry& e = entries_[layer & (kLayers - 1)];
  return e.kept && e.key == key && SameRead(e, read);
}

void CLayerDrawMemo::Forget(int32_t layer) { entries_[layer & (kLayers - 1)] = SEntry{}; }

bool CLayerDrawMemo::SameRead(const SEntry& e, const SRead& in) {
  const int64_t w = in.width > 0 ? in.width : 0, h = in.height > 0 ? in.height : 0;
  // Comparing sizes first keeps memcmp within the stored copy and makes a mask that came or went
  // count as a change.
  if (e.pixels.size() != size_t(w * h) || e.mask.size() != (in.mask ? size_t(w * h) : 0)) return false;
  for (int64_t y = 0; y < h; ++y) {
    const int64_t at = (in.top + y) * in.pitch + in.left;
    if (std::memcmp(e.pixels.data() + y * w, in.pixels + at, size_t(w) * 4) != 0) return false;
    if (in.mask && std::memcmp(e.mask.data() + y * w, in.mask + at, size_t(w)) != 0) return false;
  }
  return true;
}

void CLayerDrawMemo::Keep(SEntry& e, const SRead& in) {
  const int64_t w = in.width > 0 ? in.width : 0, h = in.height > 0 ? in.height : 0;
  e.pixels.resize(size_t(w * h));
  e.mask.resize(in.mask ? size_t(w * h) : 0);
  for (int64_t y = 0; y < h; ++y) {
    const int64_t at = (in.top + y) * in.pitch + in.left;
    std::memcpy(e.pixels.data() + y * w, in.pixels + at, size_t(w) * 4);
    if (in.mask) std::memcpy(e.mask.data() + y * w, in.mask + at, size_t(w));
  }
}

}  // namespace tsumugi
