// The music room's spectrum bars: one bar per band, its height the band's
// level (100 = full height), and over it a peak mark that holds a new peak for
// a while and then falls faster and faster until it meets the level again.
// Given what lies under the bars, it puts back the area they covered and cover
// now and lists it as changed, so that it shows right on frames drawn by their
// changes; without, it draws over whatever the frame holds. Keys from the
// music room's list ("spectrumPrintType", "spectrumMaxWaitTime",
// "spectrumMaxGrav", "spectrumPrintX" ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsumugi {

class CNameList;
class CPicture;

class CSpectrumPrint {
 public:
  // Nothing drawn, bars, bars and peak marks.
  static constexpr int32_t kPrintNothing = 0;
  static constexpr int32_t kPrintBars = 1;
  static constexpr int32_t kPrintBarsAndPeaks = 2;

  CSpectrumPrint(int32_t bands, const CNameList* setupList);
  ~CSpectrumPrint();
  CSpectrumPrint(const CSpectrumPrint&) = delete;
  CSpectrumPrint& operator=(const CSpectrumPrint&) = delete;

  // Every peak, fall speed, level and hold counter back to 0.
  void Reset();
  // One frame: the peaks stepped by the band levels (bands values), then the
  // bars and marks drawn; over what under holds at the same place when given.
  void Print(const int32_t* levels, CPicture* under = nullptr);
  void Release();

  int32_t Bands() const { return bands_; }
  int32_t Peak(int32_t band) const { return peak_[static_cast<size_t>(band)]; }
  int32_t Fall(int32_t band) const { return fall_[static_cast<size_t>(band)]; }
  int32_t Hold(int32_t band) const { return hold_[static_cast<size_t>(band)]; }
  // The bar's height for a level, and the screen x of a band's bar.
  int32_t BarHeight(int32_t level) const;
  int32_t BandX(int32_t band) const;

  const CNameList* setupList = nullptr;  // not owned
  int32_t printType = kPrintBarsAndPeaks;
  int32_t fallAcceleration = 1;
  int32_t holdTime = 15;
  int32_t printX = 0;
  int32_t printY = 600;
  int32_t pitch = 5;
  int32_t barWidth = 4;
  int32_t barHeight = 60;
  int32_t peakHeight = 2;
  int32_t barColour[3] = {128, 255, 192};
  int32_t barPercent = 100;
  int32_t peakColour[3] = {255, 0, 0};
  int32_t peakPercent = 100;

 private:
  int32_t bands_ = 0;
  std::vector<int32_t> peak_;
  std::vector<int32_t> fall_;
  std::vector<int32_t> level_;
  std::vector<int32_t> hold_;
  // The area the last frame's bars and marks covered (right and bottom
  // exclusive; empty when left >= right).
  int64_t drawnLeft_ = 0, drawnTop_ = 0, drawnRight_ = 0, drawnBottom_ = 0;
};

}  // namespace tsumugi
