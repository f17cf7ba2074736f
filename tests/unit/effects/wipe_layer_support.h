// A manager on a test screen with the three wipe effects built over it, and
// helpers to put side pictures on layers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "effects/wipes/CEffectMaskWipe.h"
#include "effects/wipes/CEffectMoveMaskWipe.h"
#include "effects/wipes/CEffectSimpleWipe.h"
#include "unit/effects/EffectFixture.h"
#include "unit/effects/wipe_test_support.h"

namespace tsumugi::wipetest {

// Tests place pictures on layers, start an effect on one of them, draw chosen frames and compare
// the screen with the expected pixels. The layer records of the shared manager carry the state
// between these steps, so a layer can be repainted after the start and the next drawing step works
// on the new record.
class CWipeLayers : public testing::CEffectFixture {
 protected:
  explicit CWipeLayers(int32_t w = 32, int32_t h = 16) : CEffectFixture(w, h) {}

  // Layer n shows a copy of `content` standing at (x, y).
  void Show(int32_t n, const CPicture& content, int32_t x = 0, int32_t y = 0) {
    CPicture* p = manager_->GetLayerPicture(n);
    p->Release();
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(p->Resize(content.width, content.height));
    std::memcpy(p->WritePixels32(), content.Pixels32(), static_cast<size_t>(content.width) * content.height * 4);
    p->loaded = 1;
    CLayerRecord& r = Record(n);
    r.active = 1;
    r.picture = n;
    const SLayerRect src{0, 0, content.width, content.height};
    const SLayerRect dst{x, y, content.width, content.height};
    // Start, current and end are equal, so the layer has no distance to move. At x = -2, picture
    // column 2 stands on screen column 0.
    r.currentSource = r.startSource = r.endSource = src;
    r.currentDest = r.startDest = r.endDest = dst;
  }
  void ShowCoded(int32_t n, uint32_t tag, int32_t x = 0, int32_t y = 0, int32_t w = -1, int32_t h = -1) {
    Show(n, *CodedPicture(w < 0 ? screen_.Width() : w, h < 0 ? screen_.Height() : h, tag), x, y);
  }
  void ShowPlain(int32_t n, uint32_t colour) { Show(n, *PlainPicture(screen_.Width(), screen_.Height(), colour)); }

  int StartOn(CCommonEffect& e, int32_t layer, std::vector<int32_t> params) {
    return e.Start(Record(layer), static_cast<int32_t>(params.size()), params.data(), layer);
  }
  // The layer's drawing step at a frame, on a fresh screen.
  void PrintAt(CCommonEffect& e, int32_t layer, int32_t frame) {
    screen_.Fill(kBack);
    // Set directly rather than stepped, so frames can be drawn in any order.
    Record(layer).frame = frame;
    e.Print(Record(layer), layer);
  }
  bool Shows(uint32_t tag, int32_t dx = 0, int32_t dy = 0) const {
    // With dx = 2 and dy = 1, screen pixel (0, 0) must hold the code of picture pixel (2, 1).
    for (int32_t y = 0; y < screen_.Height(); ++y)
      for (int32_t x = 0; x < screen_.Width(); ++x)
        if (screen_.At(x, y) != Coded(tag, x + dx, y + dy)) return false;
    return true;
  }
  // Meaningful after PrintAt, whose kBack fill survives only where nothing else was drawn.
  bool Untouched() const { return screen_.Visible() == std::vector<uint32_t>(screen_.Visible().size(), kBack); }

  // Built right after the base class, so its constructor must already have made manager_;
  // destroyed before it.
  std::unique_ptr<CEffectSimpleWipe> wipe_ = std::make_unique<CEffectSimpleWipe>(manager_.get());
  std::unique_ptr<CEffectMaskWipe> maskWipe_ = std::make_unique<CEffectMaskWipe>(manager_.get());
  std::unique_ptr<CEffectMoveMaskWipe> moveMaskWipe_ = std::make_unique<CEffectMoveMaskWipe>(manager_.get());
};

}  // namespace tsumugi::wipetest
