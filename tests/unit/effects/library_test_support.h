// Pictures drawn pixel by pixel for the layer-effect library's tests, on the
// small screen of the effect fixture.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/CCommonEffect.h"
#include "graphics/CPicture.h"
#include "unit/effects/EffectFixture.h"

namespace tsumugi::testing {

using PixelAt = std::function<uint32_t(int32_t x, int32_t y)>;
using MaskAt = std::function<int(int32_t x, int32_t y)>;

class CLibraryFixture : public CEffectFixture {
 protected:
  using CEffectFixture::CEffectFixture;

  // Layer n shows a w x h picture at (x, y) with the given pixels and, when
  // mask is given, a mask plane.
  CPicture* Paint(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, const PixelAt& pixel,
                  const MaskAt& mask = nullptr) {
    ShowPicture(n, 0, x, y, w, h, mask ? 0 : -1);
    CPicture* p = manager_->GetLayerPicture(n);
    for (int32_t j = 0; j < h; ++j) {
      for (int32_t i = 0; i < w; ++i) {
        p->WritePixels32()[j * w + i] = pixel(i, j);
        if (mask) p->mask[j * w + i] = static_cast<uint8_t>(mask(i, j));
      }
    }
    return p;
  }
  // A screen-sized picture of one colour on layer n with a uniform mask (or none: maskValue -1).
  CPicture* Solid(int32_t n, uint32_t colour, int maskValue = 255) {
    return Paint(n, 0, 0, screen_.Width(), screen_.Height(), [colour](int32_t, int32_t) { return colour; },
                 maskValue < 0 ? MaskAt() : MaskAt([maskValue](int32_t, int32_t) { return maskValue; }));
  }
  // Draws layer n alone over a screen of one colour (the frame the record stands at).
  void DrawOver(int32_t n, uint32_t background) {
    screen_.Fill(background);
    manager_->PrintLayer(n);
  }
  uint32_t At(int32_t x, int32_t y) { return screen_.At(x, y) & 0xFFFFFF; }
  // The colour of (x, y) after layer n alone is drawn at the given frame over
  // a screen of one colour.
  uint32_t DrawAt(int32_t n, int32_t frame, int32_t x = 4, int32_t y = 4, uint32_t background = 0) {
    Record(n).frame = frame;
    DrawOver(n, background);
    return At(x, y);
  }
  // Runs an effect on a layer of the scene already set up through its start,
  // three frames, an advance past its end, End and Restore; wildPlace first
  // sets layer 5's places to extremes. Nothing may be drawn outside the screen.
  void RunThroughToEnd(int32_t number, const std::vector<int32_t>& params, int32_t layer, bool wildPlace) {
    if (wildPlace) {
      Record(5).currentDest = {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
      Record(5).currentSource = {INT32_MAX, INT32_MIN, 0, 0};
      Record(5).startDest = {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX};
      Record(5).endDest = {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN};
    }
    Seed(3);
    Start(layer, number, params);
    for (int i = 0; i < 3; ++i) {
      DrawFrame();
      manager_->Advance(1);
    }
    manager_->Advance(INT32_MAX);
    DrawFrame();
    manager_->GetEffect(number)->End(Record(layer), layer);
    manager_->RestoreAll();
    DrawFrame();
    ASSERT_TRUE(screen_.SpareRowsUntouched()) << number << " on layer " << layer;
  }
  void Seed(uint32_t seed = 12345) { SystemRandom().Seed(seed); }
};

}  // namespace tsumugi::testing
