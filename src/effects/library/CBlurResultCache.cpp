#include "effects/library/CBlurResultCache.h"

#include <algorithm>
#include <cstring>

namespace tsumugi {

CBlurResultCache::EUse CBlurResultCache::Decide(int32_t layer, const std::vector<int64_t>& key, const SInput& input) {
  SEntry& e = entries_[layer & (kLayers - 1)];
  if (e.key != key) {
    e = SEntry{};
    e.key = key;
    return EUse::kDraw;
  }
  switch (e.state) {
    case EState::kNew:
      KeepInput(e, input);
      e.state = EState::kKept;
      return EUse::kFill;
    case EState::kKept:
      if (SameInput(e, input)) return EUse::kReplay;
      KeepInput(e, input);
      e.state = EState::kInputOnly;
      return EUse::kDraw;
    case EState::kInputOnly:
      if (SameInput(e, input)) {
        e.state = EState::kKept;
        return EUse::kFill;
      }
      KeepInput(e, input);
      return EUse::kDraw;
  }
  return EUse::kDraw;
}

uint32_t* CBlurResultCache::Result(int32_t layer, size_t count) {
  std::vector<uint32_t>& r = entries_[layer & (kLayers - 1)].result;
  if (r.size() != count) r.assign(count, 0);
  return r.data();
}

void CBlurResultCache::Forget(int32_t layer) {
  if (layer < 0) {
    for (SEntry& e : entries_) e = SEntry{};
    return;
  }
  entries_[layer & (kLayers - 1)] = SEntry{};
}

bool CBlurResultCache::SameInput(const SEntry& e, const SInput& in) {
  const int64_t w = std::max<int64_t>(in.right - in.left, 0), h = std::max<int64_t>(in.bottom - in.top, 0);
  if (e.pixels.size() != size_t(w * h)) return false;
  for (int64_t y = 0; y < h; ++y) {
    const int64_t at = (in.top + y) * in.pitch + in.left;
    if (std::memcmp(e.pixels.data() + y * w, in.pixels + at, size_t(w) * 4) != 0) return false;
  }
  return true;
}

void CBlurResultCache::KeepInput(SEntry& e, const SInput& in) {
  const int64_t w = std::max<int64_t>(in.right - in.left, 0), h = std::max<int64_t>(in.bottom - in.top, 0);
  e.pixels.resize(size_t(w * h));
  for (int64_t y = 0; y < h; ++y) {
    std::memcpy(e.pixels.data() + y * w, in.pixels + (in.top + y) * in.pitch + in.left, size_t(w) * 4);
  }
}

}  // namespace tsumugi
