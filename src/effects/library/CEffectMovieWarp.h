// Effect 105: the layer's masked picture twisted into a swirl about a screen point, the twist growing with the
// distance from it and unwinding as the progress runs from 0 to 10000. Words: 0 frames (20), 1, 2 swirl centre
// on the screen (screen centre), 3 twist in degrees at progress 0 (180), 4 kept (0), 5, 6 progress curve type
// and period, 7 opacity % at the end (100), 8 at the start (= 7), 9, 10 opacity curve, 11 scale % at the end
// (100), 12 at the start (= 11), 13, 14 scale curve, 15 kept.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CPicture;

class CEffectMovieWarp : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 105;

  explicit CEffectMovieWarp(CAllEffect* owner);
  ~CEffectMovieWarp() override;
  CEffectMovieWarp(const CEffectMovieWarp&) = delete;
  CEffectMovieWarp& operator=(const CEffectMovieWarp&) = delete;
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

  // The twisted draw of a masked picture for the given progress values; a
  // large screen is split into bands of rows drawn side by side by workers
  // started once, four pixels at a time where the processor has AVX2.
  struct SWarp {
    const CPicture* picture = nullptr;
    int64_t centreX = 0, centreY = 0;  // swirl centre on the screen
    int64_t originX = 0, originY = 0;  // picture point under the centre
    int64_t twist = 0;                 // degrees
    int64_t unit = 10;                 // size unit
    int32_t scale = 1000;              // thousandths
    int32_t opacity = 100;             // percent
  };
  void Draw(const SWarp& warp);

 private:
  struct SBandPool;
  // Rows y0..y1 of the swirl.
  void DrawBand(const SWarp& warp, int64_t y0, int64_t y1) const;
  void DrawRows(const SWarp& warp, int64_t y0, int64_t y1) const;
  void DrawRowsAvx2(const SWarp& warp, int64_t y0, int64_t y1) const;
  // The one pixel (x, y) of the swirl.
  void DrawPixel(const SWarp& warp, int64_t x, int64_t y, uint32_t* row) const;
  // The whole-degree twist, -359..359, of a distance in whole tenths.
  static int64_t Turn(int64_t tenths, const SWarp& warp);

  static constexpr double kMaxTurnTable = 1 << 18;

  // Cosine and sine of the whole-degree twist angles -359..359.
  std::array<double, 719> cos_{};
  std::array<double, 719> sin_{};
  // The twist of every tenth of distance the current draw meets (refilled per
  // draw; it only grows, so a steady swirl allocates nothing per frame).
  std::vector<int16_t> turns_;
  // The band workers, made at the first large draw and kept until the effect goes.
  std::unique_ptr<SBandPool> pool_;
};

}  // namespace tsumugi
