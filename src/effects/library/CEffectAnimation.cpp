/*
 * Plays a run of numbered pictures on a layer, with optional looping, movement, preloading and a
 * cross fade from the picture shown before. Start copies the parameters into record.area and keeps
 * working values beside them; Print turns the record's frame into a picture number and a buffer,
 * loads the picture and draws it. lastShown carries the last picture number from one run to the
 * next, and the cross fade starts from it. Depth and buffer count are read from the shared
 * settings in the constructor, so later changes to them do not reach an existing object.
 */
#include "effects/library/CEffectAnimation.h"

#include <algorithm>
#include <cstdio>

#include "effects/CAllEffect.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

SAnimeSettings& AnimeSettings() {
  static SAnimeSettings settings;
  return settings;
}

namespace {

constexpr const char* kFolder = "bg\\bganime";

// Loads "bg\bganime<n>" into picture (a picture already holding it is kept).
bool LoadNumbered(CPicture& picture, int32_t n, bool deep) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", kFolder, n);
  return picture.LoadDWQ(name, deep ? 0 : 1) != 0;
}

}  // namespace

CEffectAnimation::CEffectAnimation(CAllEffect* owner) : CCommonEffect(owner) {
  const SAnimeSettings& s = AnimeSettings();
  if (!s.enable) return;
  enabled_ = true;
  deep_ = s.bufferDepth == 32;
  const int32_t w = std::max(owner ? owner->screenWidth : ScreenPixels.width, 1);
  const int32_t h = std::max(owner ? owner->screenHeight : ScreenPixels.height, 1);
  const int32_t count = std::clamp(s.bufferMax, 1, kMaxBuffers);
  const auto make = [&] { return std::make_unique<CPicture>(w, h, deep_ ? 1 : 0, deep_ ? 0 : 1); };
  buffers_.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) buffers_.push_back(make());
  crossFade_ = make();
}

CEffectAnimation::~CEffectAnimation() {
  for (auto& b : buffers_) b->Release();
  if (crossFade_) crossFade_->Release();
}

CPicture* CEffectAnimation::Buffer(int32_t i) const {
  return i >= 0 && i < BufferCount() ? buffers_[static_cast<size_t>(i)].get() : nullptr;
}

int CEffectAnimation::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  static constexpr int32_t kDefaults[17] = {20, 4, 0, 1, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 17; ++k) w[k] = Param(count, params, k, kDefaults[k]);
  w[1] = std::max(w[1], 1);
  w[4] = std::max(w[4], 1);
  // Words 11 and 13 to 15 are working state, and parameters passed there are overwritten: the next
  // picture to preload, whether this same effect was on the record before, the first picture
  // number, and the picture to fade from.
  w[11] = 0;
  w[13] = record.scriptEffect == kNumber ? 1 : 0;
  w[14] = w[2];
  w[15] = 0;
  if (w[13]) {
    w[15] = lastShown;
    std::fputs("---- found old effect ----\n", stderr);
  }
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectAnimation::End(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  // An endless looping animation starts over.
  if (w[7] == 0 && w[3] && record.total >= 99999) record.frame = 0;
  return 0;
}

void CEffectAnimation::Calcu(CLayerRecord& record, int32_t) {
  // A preload does not count as a previous run.
  if (record.area[7]) record.scriptEffect = 0;
}

int CEffectAnimation::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectAnimation::Print(CLayerRecord& record, int32_t layer) {
  if (!enabled_ || buffers_.empty()) return;
  int32_t* w = record.area;
  // A record put back from a save holds whatever it held: counts below 1 count as 1.
  const int64_t pictures = std::max(w[1], 1);
  int64_t f = record.frame / std::max(w[4], 1);
  // With 4 pictures, step 5 shows picture 1 when looping and stays on picture 3 when not.
  f = w[3] ? f % pictures : std::min(f, pictures - 1);
  const bool preload = w[7] != 0;
  if (preload) {
    // A preload ignores the frame and takes one picture a call; w[11] goes back to 0 after the
    // last one.
    f = std::clamp<int64_t>(w[11], 0, pictures - 1);
    w[11] = static_cast<int32_t>((f + 1) % pictures);
  }
  if (AnimeSettings().stop) f = 0;
  f = std::max<int64_t>(f, 0);
  const int32_t n = SaturateInt32(int64_t{w[2]} + f);
  // Pictures beyond the last buffer all share it, each loaded over the one before.
  const int64_t slot = std::clamp<int64_t>(int64_t{w[6]} + f, 0, BufferCount() - 1);
  CPicture* buffer = buffers_[static_cast<size_t>(slot)].get();
  // A preload stops here, before lastShown is set, so a later cross fade does not start from a
  // picture that was never drawn.
  if (!LoadNumbered(*buffer, n, deep_) || preload) return;
  lastShown = n;

  const int32_t p = GetCurveValue(record.frame, record.total, 0, 10000, 0, 0);
  const int32_t x = SaturateInt32(record.startDest.x + (int64_t{record.endDest.x} - record.startDest.x) * p / 10000);
  const int32_t y = SaturateInt32(record.startDest.y + (int64_t{record.endDest.y} - record.startDest.y) * p / 10000);

  if (w[13] == 1 && w[5] > 0 && record.frame < w[5] && crossFade_ && LoadNumbered(*crossFade_, w[15], deep_)) {
    // The old picture's share falls from 100 towards 0: with w[5] = 5, frame 1 gives 80 old and 20
    // new.
    const int32_t old = static_cast<int32_t>(std::clamp<int64_t>(100 - int64_t{record.frame} * 100 / w[5], 0, 100));
    if (deep_) {
      crossFade_->ChangeTransPut(x, y, 0, 0, buffer->width, buffer->height, old, 100 - old, buffer, 0, 0);
    } else {
      crossFade_->ChangeTransPutNoMask(x, y, 0, 0, buffer->width, buffer->height, old, 100 - old, buffer, 0, 0);
    }
    return;
  }
  buffer->PutAll(x, y, CAllEffect::IsBaseLayer(layer) ? 0 : 1);
}

}  // namespace tsumugi
