// Effect 69: a circular ripple spreading from a centre over the whole screen.
// Behind the wave front the picture is displaced along the radius by a cosine
// wave that rises over 10 pixels, falls off over p12 pixels and weakens with
// time, while the picture can cross-fade into a second one. The effect redraws
// every screen pixel itself.
//
// Record words 0..31 hold the start parameters (17..31 kept, unused): 0 frames
// (20), 1 layer of the second picture, -1 the first again (0), 2, 3 centre
// (screen centre), 4 amplitude in pixels (20), 5 wavelength (30, at least 1),
// 6 front speed (10, at least 1), 7 phase speed (8), 8 amplitude loss in
// hundredths per curved frame (100, 0..100), 9 kept (100, at least 1), 10 one
// of the field's cache keys (0, 0..h-1), 11 curved frame where the cross-fade
// starts (0), 12 fall-off length (100), 13 curve type (0), 14 curve period (0),
// 15 first picture is the saved screen (0), 16 second picture is the saved
// screen (0).
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectHamon : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 69;
  static constexpr int32_t kWords = 32;

  explicit CEffectHamon(CAllEffect* owner);

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // Radial displacement at each distance from the centre for the frame last
  // drawn, in 1/256 pixel.
  const std::vector<int16_t>& WaveTable() const { return wave_; }
  // 1 while the displacement field matches the last start's centre and key.
  int FieldValid() const { return fieldValid_; }
  // How many times the displacement field has been built.
  int32_t FieldBuilds() const { return fieldBuilds_; }

 private:
  void BuildField(int32_t cx, int32_t cy);
  void BuildWaveTable(const int32_t* w, int64_t u);

  std::vector<int16_t> wave_;
  // Per screen pixel: its unit vector from the centre times 256 (x low, y high
  // 16 bits) and its wave-table index.
  std::vector<int32_t> unit_;
  std::vector<uint16_t> index_;
  int32_t fieldW_ = 0;
  int32_t fieldH_ = 0;
  int32_t keyX_ = 0;
  int32_t keyY_ = 0;
  int32_t keyP10_ = 0;
  int fieldValid_ = 0;
  int32_t fieldBuilds_ = 0;
};

}  // namespace tsumugi
