// A small test screen with the filters and blitters and one effect manager on
// it, plus helpers to put synthetic pictures on layers and start effects.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "effects/CAllEffect.h"
#include "effects/CCommonEffect.h"
#include "effects/CLayerRecord.h"
#include "graphics/CAllGraphics.h"
#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "support/TestScreen.h"

namespace tsumugi::testing {

inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

class CEffectFixture : public ::testing::Test {
 protected:
  explicit CEffectFixture(int32_t width = 32, int32_t height = 24) : screen_(width, height) {
    graphics_ = std::make_unique<CAllGraphics>();
    blitters_ = std::make_unique<CAllPicture>();
    manager_ = std::make_unique<CAllEffect>();
  }
  ~CEffectFixture() override {
    manager_.reset();
    blitters_.reset();
    graphics_.reset();
  }

  CLayerRecord& Record(int32_t layer) { return manager_->records[layer]; }

  // Layer n shows a solid w x h picture of colour at (x, y); with maskValue >= 0
  // the picture has a mask plane of that value.
  void ShowPicture(int32_t n, uint32_t colour, int32_t x = 0, int32_t y = 0, int32_t w = -1, int32_t h = -1,
                   int maskValue = -1) {
    if (w < 0) w = screen_.Width();
    if (h < 0) h = screen_.Height();
    CPicture* picture = manager_->GetLayerPicture(n);
    picture->Release();
    picture->Resize(w, h);
    uint32_t* plane = picture->WritePixels32();
    std::fill(plane, plane + size_t(w) * h, colour);
    if (maskValue >= 0 && picture->AllocMask(int64_t{w} * h)) {
      picture->hasMask = 1;
      std::fill(picture->mask, picture->mask + size_t(w) * h, static_cast<uint8_t>(maskValue));
    }
    picture->loaded = 1;
    picture->opaqueLeft = picture->opaqueTop = 0;
    picture->opaqueRight = w;
    picture->opaqueBottom = h;
    CLayerRecord& r = Record(n);
    r.active = 1;
    r.picture = n;
    const SLayerRect src{0, 0, w, h};
    const SLayerRect dst{x, y, w, h};
    r.currentSource = r.startSource = r.endSource = src;
    r.currentDest = r.startDest = r.endDest = dst;
  }

  int Start(int32_t layer, int32_t number, std::vector<int32_t> params) {
    return manager_->StartEffect(layer, number, static_cast<int32_t>(params.size()), params.data());
  }

  // One frame of a story mode: logic, drawing (full pass and top pass), then
  // the frame counters one step on.
  void DrawFrame() {
    manager_->Calcu();
    manager_->Print(0, 1);
    manager_->Print(1, 1);
  }

  // The full pass drawn after the records of the given layers were saved byte
  // for byte, every layer reset, the screen filled with a colour no layer
  // draws, the bytes read back and the effects restored.
  std::vector<uint32_t> FrameFromSavedRecords(std::initializer_list<int32_t> layers) {
    std::vector<std::array<uint8_t, CLayerRecord::kByteSize>> bytes(layers.size());
    size_t k = 0;
    for (int32_t n : layers) WriteLayerRecord(Record(n), bytes[k++].data());
    manager_->ResetAll();
    screen_.Fill(0x123456);
    k = 0;
    for (int32_t n : layers) ReadLayerRecord(bytes[k++].data(), &Record(n));
    manager_->RestoreAll();
    manager_->Print(0, 1);
    return screen_.Visible();
  }

  CTestScreen screen_;
  std::unique_ptr<CAllGraphics> graphics_;
  std::unique_ptr<CAllPicture> blitters_;
  std::unique_ptr<CAllEffect> manager_;
};

}  // namespace tsumugi::testing
