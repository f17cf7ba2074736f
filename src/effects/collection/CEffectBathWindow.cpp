/*
 * Keeps a fogged window in the mask plane of the layer's picture. The constructor builds random
 * stamp patterns once; each Calcu adds drop stamps to the mask and, when the mouse has moved,
 * subtracts a brush stamp under it. Print then draws the chosen region through that mask. The mask
 * carries over from call to call, so fog builds up where the mouse does not pass. Mouse positions
 * serve directly as mask positions, which fits because Print hands Put the same x and y twice.
 */
#include "effects/collection/CEffectBathWindow.h"

#include <algorithm>
#include <cmath>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

namespace {

// The signed 64-bit result lets the drop formula go below zero: remainder 0 at distance 22 gives 0
// - 22 + 9 = -13, which the constructor lifts to 1.
int64_t Random() { return SystemRandom().Next(); }

int32_t Distance(int32_t i, int32_t j) { return static_cast<int32_t>(std::trunc(std::sqrt(double(i * i + j * j)))); }

constexpr int32_t kDropPatterns = 4;
constexpr int32_t kWipePatterns = 2;

}  // namespace

CEffectBathWindow::CEffectBathWindow(CAllEffect* owner) : CCommonEffect(owner) {
  constexpr size_t kDropBytes = kDropPatterns * kDropSide * kDropSide;
  constexpr size_t kWipeBytes = kWipePatterns * kWipeSide * kWipeSide;
  // Allocating whole uint64_t words gives the byte patterns their 8-byte alignment; drops and
  // wipes only point into these blocks, which own the memory.
  dropBlock_ = std::make_unique<uint64_t[]>(kDropBytes / 8);
  wipeBlock_ = std::make_unique<uint64_t[]>(kWipeBytes / 8);
  drops = reinterpret_cast<uint8_t*>(dropBlock_.get());
  wipes = reinterpret_cast<uint8_t*>(wipeBlock_.get());
  uint8_t* d = drops;
  // The offsets run from -16 to 15, so the peak is at row and column 16. With r = Random() % 8 the
  // peak byte is r + 9, and from distance 16 outwards it is 1, so even the corners of a stamp add
  // a little fog.
  for (int32_t p = 0; p < kDropPatterns; ++p) {
    for (int32_t i = -kDropSide / 2; i < kDropSide / 2; ++i) {
      for (int32_t j = -kDropSide / 2; j < kDropSide / 2; ++j) {
        *d++ = static_cast<uint8_t>(std::max<int64_t>(1, Random() % 8 - Distance(i, j) + 9));
      }
    }
  }
  uint8_t* e = wipes;
  // The strength falls off in a straight line to 0 at distance 64, which makes the brush round.
  // With a remainder of 12 the centre is 32 and a cell at distance 32 is 32 * 32 / 64 = 16.
  for (int32_t p = 0; p < kWipePatterns; ++p) {
    for (int32_t i = -kWipeSide / 2; i < kWipeSide / 2; ++i) {
      for (int32_t j = -kWipeSide / 2; j < kWipeSide / 2; ++j) {
        *e++ = static_cast<uint8_t>((Random() % 32 + 20) * std::max(0, 64 - Distance(i, j)) / 64);
      }
    }
  }
}

int CEffectBathWindow::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 20);
  int32_t brush = Param(count, params, 1, 20);
  // Sizes 8 to 64 are kept as given, while 65 already jumps to 128.
  if (brush < 8) brush = 8;
  if (brush > 64) brush = 128;
  p[1] = brush;
  p[2] = 1;
  p[3] = std::clamp(Param(count, params, 3, 5), 0, 32);
  p[4] = std::clamp(Param(count, params, 4, 0), 0, std::max(w - 1, 0));
  // The inner max keeps the upper bound from falling below the lower one on an empty screen, which
  // std::clamp does not allow.
  p[5] = std::clamp(Param(count, params, 5, 0), 0, std::max(h - 1, 0));
  p[6] = std::clamp(Param(count, params, 6, w), 1, std::max(w, 1));
  p[7] = std::clamp(Param(count, params, 7, h), 1, std::max(h, 1));
  p[8] = Param(count, params, 8, 0);
  StartRecord(record, kNumber, kTotal);
  return 1;
}

int CEffectBathWindow::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectBathWindow::Calcu(CLayerRecord& record, int32_t layer) {
  // Setting the frame back on every call keeps the count from building up towards kTotal.
  record.frame = 0;
  CPicture* picture = LayerPicture(owner, record, layer, EPictureKind::kMasked);
  if (!picture) return;
  const int32_t* p = record.area;
  if (p[8] != 0) {
    picture->name[0] = 0;
    picture->path[0] = 0;
  }
  const int32_t pw = picture->width, ph = picture->height;
  uint8_t* mask = picture->mask;

  // Drops: the places first, then the first pattern; the patterns follow in turn.
  // A drop fogs whole groups of 8 pixels: a last group cut short by the
  // picture's edge is left clear.
  const int32_t dropCount = std::clamp(p[3], 0, 32);
  const int32_t fogWidth = pw / 8 * 8;
  int32_t columns[32], rows[32];
  const int64_t groups = std::max(1, pw / 8);
  // The draws come in a fixed order, column and row for each drop and then one pattern number;
  // changing it changes what the same random sequence produces.
  for (int32_t k = 0; k < dropCount; ++k) {
    columns[k] = static_cast<int32_t>(Random() % groups);
    rows[k] = static_cast<int32_t>(Random() % std::max(1, ph));
  }
  const int32_t firstPattern = static_cast<int32_t>(Random() % kDropPatterns);
  for (int32_t k = 0; k < dropCount; ++k) {
    const int32_t pattern = (firstPattern + k) % kDropPatterns;
    // Drops start on a multiple of 8: group 5 gives left 24, so the stamp covers 24 to 55 with its
    // peak at 40. Groups 0 and 1 start left of the picture and are cut by the test on x.
    const int32_t left = 8 * (columns[k] - 2), top = rows[k] - kDropSide / 2;
    for (int32_t i = 0; i < kDropSide; ++i) {
      const int32_t y = top + i;
      if (y < 0 || y >= ph) continue;
      for (int32_t j = 0; j < kDropSide; ++j) {
        const int32_t x = left + j;
        if (x < 0 || x >= fogWidth) continue;
        uint8_t& m = mask[static_cast<size_t>(y) * pw + x];
        m = static_cast<uint8_t>(std::min(255, m + DropByte(pattern, i, j)));
      }
    }
  }

  // Wipe under the mouse when it moved and is on the screen.
  const int32_t mx = owner->mouseX, my = owner->mouseY;
  const bool moved = mx != lastMouseX || my != lastMouseY;
  // The position is stored before the tests below, so a move off the screen is remembered as well.
  lastMouseX = mx;
  lastMouseY = my;
  if (!moved || mx < 0 || my < 0 || mx >= ScreenPixels.width || my >= ScreenPixels.height) return;
  const int32_t pattern = static_cast<int32_t>(Random() % kWipePatterns);
  // The brush size stays within what Start allows even for a record read back with odd words.
  const int32_t size = std::clamp(p[1], 8, kWipeSide);
  const int32_t left = mx - size / 2, top = my - size / 2;
  for (int32_t dy = 0; dy < size; ++dy) {
    const int32_t y = top + dy;
    if (y < 0 || y >= ph) continue;
    for (int32_t dx = 0; dx < size; ++dx) {
      const int32_t x = left + dx;
      if (x < 0 || x >= pw) continue;
      uint8_t& m = mask[static_cast<size_t>(y) * pw + x];
      // Scales the brush cell to the 128-cell pattern: at size 20, row 10 reads pattern row 64,
      // the centre, and row 19 reads 121. The max stops the mask at 0 instead of letting the byte
      // wrap.
      m = static_cast<uint8_t>(std::max(0, m - WipeByte(pattern, dy * kWipeSide / size, dx * kWipeSide / size)));
    }
  }
}

void CEffectBathWindow::Print(CLayerRecord& record, int32_t layer) {
  CPicture* picture = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (!picture) return;
  const int32_t* p = record.area;
  picture->Put(p[4], p[5], p[4], p[5], p[6], p[7], 1);
}

}  // namespace tsumugi
