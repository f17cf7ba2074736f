// Pictures drawn pixel by pixel for the layer-effect library's tests, on the
// small screen of the effect fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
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
        p->Pixels32()[j * w + i] = pixel(i, j);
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
  void Seed(uint32_t seed = 12345) { SystemRandom().Seed(seed); }
};

}  // namespace tsumugi::testing
