/*
 * Draws a spectrum as one bar per band with a peak mark that holds, then falls faster and faster.
 * Print first advances the peaks, then measures the area the new frame covers, restores the
 * background under the old and new areas together, and draws last. The peak state and the last
 * drawn area carry over between calls, so the fall runs at the pace of the Print calls.
 */
#include "modes/extras/CSpectrumPrint.h"

#include <algorithm>
#include <cstdint>

#include "data/CNameList.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

int32_t Held(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

CSpectrumPrint::CSpectrumPrint(int32_t bands, const CNameList* list) : setupList(list), bands_(std::max(bands, 0)) {
  printType = ReadSetupInt(list, "spectrumPrintType", printType);
  holdTime = ReadSetupInt(list, "spectrumMaxWaitTime", holdTime);
  fallAcceleration = ReadSetupInt(list, "spectrumMaxGrav", fallAcceleration);
  printX = ReadSetupInt(list, "spectrumPrintX", printX);
  printY = ReadSetupInt(list, "spectrumPrintY", printY);
  barWidth = ReadSetupInt(list, "spectrumSizeX", barWidth);
  barHeight = ReadSetupInt(list, "spectrumSizeY", barHeight);
  // Defaults to one pixel between bars, so the width has to be read first.
  pitch = ReadSetupInt(list, "spectrumNextX", Held(int64_t{barWidth} + 1));
  peakHeight = ReadSetupInt(list, "spectrumMaxSizeY", peakHeight);
  barColour[0] = ReadSetupInt(list, "spectrumColorR", barColour[0]);
  barColour[1] = ReadSetupInt(list, "spectrumColorG", barColour[1]);
  barColour[2] = ReadSetupInt(list, "spectrumColorB", barColour[2]);
  barPercent = ReadSetupInt(list, "spectrumPercent", barPercent);
  peakColour[0] = ReadSetupInt(list, "spectrumMaxColorR", peakColour[0]);
  peakColour[1] = ReadSetupInt(list, "spectrumMaxColorG", peakColour[1]);
  peakColour[2] = ReadSetupInt(list, "spectrumMaxColorB", peakColour[2]);
  peakPercent = ReadSetupInt(list, "spectrumMaxPercent", peakPercent);
  peak_.assign(static_cast<size_t>(bands_), 0);
  fall_.assign(static_cast<size_t>(bands_), 0);
  level_.assign(static_cast<size_t>(bands_), 0);
  hold_.assign(static_cast<size_t>(bands_), 0);
}

CSpectrumPrint::~CSpectrumPrint() { Release(); }

void CSpectrumPrint::Release() {
  peak_.clear();
  fall_.clear();
  level_.clear();
  hold_.clear();
  // With no bands left, the loops in Print do not touch the emptied lists.
  bands_ = 0;
}

// The last drawn area is kept, so the next Print with a background still clears the old bars.
void CSpectrumPrint::Reset() {
  std::fill(peak_.begin(), peak_.end(), 0);
  std::fill(fall_.begin(), fall_.end(), 0);
  std::fill(level_.begin(), level_.end(), 0);
  std::fill(hold_.begin(), hold_.end(), 0);
}

int32_t CSpectrumPrint::BarHeight(int32_t level) const {
  // Levels above 100 are drawn as 100; level 50 with a height of 80 gives 40.
  return Held(int64_t{std::min(level, 100)} * barHeight / 100);
}

int32_t CSpectrumPrint::BandX(int32_t band) const { return Held(printX + int64_t{band} * pitch); }

void CSpectrumPrint::Print(const int32_t* levels, CPicture* under) {
  if (!levels) return;
  for (int32_t i = 0; i < bands_; ++i) {
    const size_t b = static_cast<size_t>(i);
    // A new high restarts the hold and cancels any fall in progress. The hold already loses its
    // first count in this same call.
    if (levels[i] > peak_[b]) {
      peak_[b] = levels[i];
      hold_[b] = holdTime;
      fall_[b] = 0;
    }
    level_[b] = levels[i];
    if (hold_[b] > 0) {
      --hold_[b];
    } else if (int64_t{peak_[b]} - fall_[b] < level_[b]) {
      fall_[b] = 0;
      peak_[b] = level_[b];
      hold_[b] = holdTime;
    } else {
      // The step grows after use: from peak 50 with acceleration 2 and silence, the mark goes 50,
      // 48, 44, 38. Were the level 45, the step to 44 would pass below it, so the branch above
      // sets the peak to 45 and holds it again.
      peak_[b] = Held(int64_t{peak_[b]} - fall_[b]);
      fall_[b] = Held(int64_t{fall_[b]} + fallAcceleration);
    }
  }
  const int64_t width = std::max(barWidth, 0);
  auto peakTop = [&](int32_t i) {
    // printY is the bottom edge of the bars. The mark sits on top of the height its peak stands
    // for, so at the current level it rests on the bar without covering it.
    return printY - int64_t{barHeight} * std::min(peak_[static_cast<size_t>(i)], 100) / 100 - peakHeight;
  };
  // The area this frame covers.
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  auto cover = [&](int64_t x, int64_t y, int64_t h) {
    // Empty boxes are left out, so a frame of them keeps left above right, which is read below as
    // nothing drawn.
    if (width <= 0 || h <= 0) return;
    left = std::min(left, x);
    right = std::max(right, x + width);
    top = std::min(top, y);
    bottom = std::max(bottom, y + h);
  };
  for (int32_t i = 0; i < bands_; ++i) {
    if (printType >= kPrintBars) {
      const int32_t h = BarHeight(level_[static_cast<size_t>(i)]);
      cover(BandX(i), int64_t{printY} - h, h);
    }
    if (printType >= kPrintBarsAndPeaks) cover(BandX(i), peakTop(i), peakHeight);
  }
  if (under) {
    // What the last frame's bars covered and this frame's cover, put back.
    const bool had = drawnLeft_ < drawnRight_, has = left < right;
    // An absent area contributes the extreme values, which cannot win the comparison, so the other
    // area alone decides.
    const int64_t l = std::min(had ? drawnLeft_ : INT64_MAX, has ? left : INT64_MAX);
    const int64_t t = std::min(had ? drawnTop_ : INT64_MAX, has ? top : INT64_MAX);
    const int64_t r = std::max(had ? drawnRight_ : INT64_MIN, has ? right : INT64_MIN);
    const int64_t b = std::max(had ? drawnBottom_ : INT64_MIN, has ? bottom : INT64_MIN);
    if (l < r && t < b) {
      const int32_t x = Held(l), y = Held(t), w = Held(r - l), h = Held(b - t);
      // Source and target positions are the same, so the picture must be laid out in screen
      // coordinates.
      under->Put(x, y, x, y, w, h, 0);
      AddDirtyRect(x, y, w, h);
    }
  }
  // Equal left and right mark an empty area; its top and bottom are then not used by the next
  // call.
  drawnLeft_ = left < right ? left : 0;
  drawnRight_ = left < right ? right : 0;
  drawnTop_ = top;
  drawnBottom_ = bottom;
  if (printType >= kPrintBars) {
    for (int32_t i = 0; i < bands_; ++i) {
      const int32_t h = BarHeight(level_[static_cast<size_t>(i)]);
      TransBoxFill(BandX(i), Held(int64_t{printY} - h), barWidth, h, barColour[0], barColour[1], barColour[2],
                   barPercent);
    }
  }
  // A second loop, so that marks lie over the bars of neighbouring bands where the pitch is
  // smaller than the width.
  if (printType >= kPrintBarsAndPeaks) {
    for (int32_t i = 0; i < bands_; ++i) {
      TransBoxFill(BandX(i), Held(peakTop(i)), barWidth, peakHeight, peakColour[0], peakColour[1], peakColour[2],
                   peakPercent);
    }
  }
}

}  // namespace tsumugi
