/*
 * Tells a blur, frame by frame and layer by layer, whether to draw straight, fill a kept result or
 * put that result again. Decide checks the key, grows the entry's planes, then moves the entry's
 * state on by whether the input still matches its copy. The entry counts as kept from the moment
 * kFill is returned, before the caller has written anything, so a caller told to fill must
 * complete Result before the next Decide for that layer.
 */
#include "effects/library/CBlurResultCache.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace tsumugi {

namespace {

int64_t InputCount(const CBlurResultCache::SInput& in) {
  return std::max<int64_t>(in.right - in.left, 0) * std::max<int64_t>(in.bottom - in.top, 0);
}

}  // namespace

CBlurResultCache::EUse CBlurResultCache::Decide(int32_t layer, const std::vector<int64_t>& key, const SInput& input,
                                                size_t resultCount) {
  // The layer number is masked to 0..31, so layer 32 would share the entry of layer 0.
  SEntry& e = entries_[layer & (kLayers - 1)];
  if (e.key != key) {
    Reset(e);
    e.key = key;
    return EUse::kDraw;
  }
  // While a plane is still short the state does not move, so filling starts only once both planes
  // have their size.
  if (!Grown(e, size_t(InputCount(input)), resultCount)) return EUse::kDraw;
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
      // Changed pixels must hold for one more frame before a result is computed: a change in frame
      // 5 draws, the same pixels in frame 6 fill, and frame 7 replays.
      if (SameInput(e, input)) {
        e.state = EState::kKept;
        return EUse::kFill;
      }
      KeepInput(e, input);
      return EUse::kDraw;
  }
  return EUse::kDraw;
}

bool CBlurResultCache::WouldReplay(int32_t layer, const std::vector<int64_t>& key, const SInput& input) const {
  const SEntry& e = entries_[layer & (kLayers - 1)];
  bool compared = false;
  // This form of SameInput leaves the entry's stamp alone, so asking does not alter what Decide
  // will do.
  return e.key == key && e.state == EState::kKept && SameInput(e, input, &compared);
}

uint32_t* CBlurResultCache::Result(int32_t layer, size_t count) {
  std::vector<uint32_t>& r = entries_[layer & (kLayers - 1)].result;
  if (r.size() != count) r.resize(count);
  return r.data();
}

void CBlurResultCache::Forget(int32_t layer) {
  if (layer < 0) {
    for (SEntry& e : entries_) Reset(e);
    return;
  }
  Reset(entries_[layer & (kLayers - 1)]);
}

void CBlurResultCache::Reset(SEntry& e) {
  e.key.clear();
  e.state = EState::kNew;
  e.from = {};
}

bool CBlurResultCache::Grown(SEntry& e, size_t inputCount, size_t resultCount) {
  size_t budget = kGrowthPerFrame / sizeof(uint32_t);
  // A plane is made as large as it must be at once, untouched; its pixels are
  // then written a slice a frame.
  auto grow = [&budget](std::vector<uint32_t>& plane, size_t count) {
    if (plane.size() >= count) return true;
    if (plane.capacity() < count) {
      plane.clear();
      plane.reserve(count);
    }
    // Both planes draw on one budget of 262144 pixels a frame, the input first. A 1920 x 1080
    // plane of 2073600 pixels takes 8 frames by itself.
    const size_t to = std::min(count, plane.size() + budget);
    budget -= to - plane.size();
    plane.resize(to);
    return to >= count;
  };
  const bool input = grow(e.pixels, inputCount);
  const bool result = grow(e.result, resultCount);
  return input && result;
}

bool CBlurResultCache::SameInput(SEntry& e, const SInput& in) {
  bool compared = false;
  const bool same = SameInput(e, in, &compared);
  // Taking over the new stamp after an equal comparison lets the next frame with that stamp skip
  // the memcmp.
  if (same && compared) e.from = in;
  return same;
}

bool CBlurResultCache::SameInput(const SEntry& e, const SInput& in, bool* compared) {
  const int64_t w = std::max<int64_t>(in.right - in.left, 0), h = std::max<int64_t>(in.bottom - in.top, 0);
  if (e.pixels.size() != size_t(w * h)) return false;
  auto comparedSame = [&] {
    for (int64_t y = 0; y < h; ++y) {
      const int64_t at = (in.top + y) * in.pitch + in.left;
      if (std::memcmp(e.pixels.data() + y * w, in.pixels + at, size_t(w) * 4) != 0) return false;
    }
    return true;
  };
  const SInput& f = e.from;
  if (in.stamp != 0 && in.stamp == f.stamp && in.pixels == f.pixels && in.pitch == f.pitch && in.left == f.left &&
      in.top == f.top && in.right == f.right && in.bottom == f.bottom) {
    // A stamp that stands while the pixels moved is a writer that took no
    // writable pointer: a fault the checked builds stop at.
    assert(comparedSame() && "picture pixels changed under a pixel stamp that did not move");
    return true;
  }
  *compared = true;
  return comparedSame();
}

void CBlurResultCache::KeepInput(SEntry& e, const SInput& in) {
  const int64_t w = std::max<int64_t>(in.right - in.left, 0), h = std::max<int64_t>(in.bottom - in.top, 0);
  // The size must be exactly w x h, because SameInput takes any other size for a change. Shrinking
  // a vector keeps its capacity, so a larger input later can reuse the memory.
  e.pixels.resize(size_t(w * h));
  e.from = in;
  for (int64_t y = 0; y < h; ++y) {
    std::memcpy(e.pixels.data() + y * w, in.pixels + (in.top + y) * in.pitch + in.left, size_t(w) * 4);
  }
}

}  // namespace tsumugi
