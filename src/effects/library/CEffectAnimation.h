// Effect 137: plays the numbered background pictures "bg\bganime<n>" through a ring of preloaded frame
// buffers, cross-fading from the previous animation when restarted over it. Words: 0 frames (20), 1 pictures,
// at least 1 (4), 2 first picture number (0), 3 loop (1), 4 frames per picture, at least 1 (1), 5 cross-fade
// frames after a restart (5), 6 frame-buffer offset (0), 7 preload only, draw nothing (0), 8-10, 12, 16 kept;
// running state: 11 preload counter, 13 restarted over a running animation, 14 copy of word 2, 15 the picture
// the previous run showed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CPicture;

// The game's animation settings, filled from "animeEffectEnable", "animeBufferMax" and "animeBufferDepth"
// before the effect manager is built; stop is the configuration screen's switch (nonzero: show only the
// first picture of every animation).
struct SAnimeSettings {
  int32_t enable = 0;
  int32_t bufferMax = 60;
  int32_t bufferDepth = 32;
  int32_t stop = 0;
};
SAnimeSettings& AnimeSettings();

class CEffectAnimation : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 137;
  // The most frame buffers kept, whatever the setting asks.
  static constexpr int32_t kMaxBuffers = 256;

  // With the settings' enable switch on: the frame buffers and the cross-fade
  // buffer, screen-sized, of the settings' depth.
  explicit CEffectAnimation(CAllEffect* owner);
  ~CEffectAnimation() override;
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

  // Frame buffer i (other screens show them too); null outside the ring.
  CPicture* Buffer(int32_t i) const;
  int32_t BufferCount() const { return static_cast<int32_t>(buffers_.size()); }

  // The number of the picture shown last, shared by all layers.
  int32_t lastShown = 0;

 private:
  bool enabled_ = false;
  bool deep_ = true;
  std::vector<std::unique_ptr<CPicture>> buffers_;
  std::unique_ptr<CPicture> crossFade_;
};

}  // namespace tsumugi
