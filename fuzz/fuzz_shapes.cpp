// The shape fills and the whole-screen filters with whatever arguments scripts
// may hand them: the bytes choose a small screen and then a sequence of
// operations with their arguments (from small values around the screen to the
// int32 limits, floats including infinities and NaNs). The screen is an exact
// heap block, so a write beyond it is seen, and the two spare rows below the
// screen must come out untouched.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/CAllGeo.h"
#include "graphics/CAllGraphics.h"
#include "graphics/ScreenPixels.h"
#include "graphics/fills/CAddBoxFill.h"
#include "graphics/fills/CAddCircleFill.h"
#include "graphics/fills/CAddTorusFill.h"
#include "graphics/fills/CBoxFill.h"
#include "graphics/fills/CLine.h"
#include "graphics/fills/CTransBoxFill.h"
#include "graphics/fills/CTransCircleFill.h"
#include "graphics/fills/CTransTorusFill.h"
#include "graphics/filters/CAddSub.h"
#include "graphics/filters/CFade.h"
#include "graphics/filters/CFillScreen.h"
#include "graphics/filters/CGrey.h"
#include "graphics/filters/CLayerGrey.h"
#include "graphics/filters/CLayerSepia.h"
#include "graphics/filters/CMulti.h"
#include "graphics/filters/CNega.h"

namespace {

using namespace tsumugi;

constexpr uint32_t kSpare = 0xA5C3E1F0u;

class CBytes {
 public:
  CBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t Raw32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{Byte()} << (8 * i);
    return v;
  }
  // Mostly values near the screen, sometimes any int32.
  int32_t Int() {
    const uint8_t b = Byte();
    if (b < 0xF0) return static_cast<int32_t>(b) - 100;
    const uint32_t raw = Raw32();
    int32_t v;
    std::memcpy(&v, &raw, sizeof v);
    return v;
  }
  float Float() {
    const uint8_t b = Byte();
    if (b < 0xF0) return static_cast<float>(b) / 2.0f - 60.0f;
    const uint32_t raw = Raw32();
    float v;
    std::memcpy(&v, &raw, sizeof v);
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

// Undefined behaviour (an overflow in a weight, say) stops the run like a crash.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBytes in(data, size);
  const int32_t w = 1 + in.Byte() % 40;
  const int32_t h = 1 + in.Byte() % 24;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * (h + 2), kSpare);
  std::vector<uint8_t> spans(static_cast<size_t>(h) * 32);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u);
  ScreenPixels.width = w;
  ScreenPixels.height = h;
  ScreenPixels.pixels = pixels.data();
  ScreenPixels.spanTable = spans.data();
  ClipWindow = {0, 0, w, h};
  auto* graphics = new CAllGraphics();
  auto* geo = new CAllGeo(spans.data());

  for (int ops = 0; ops < 64 && !in.Empty(); ++ops) {
    switch (in.Byte() % 20) {
      case 0: TheBoxFill->Fill(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 1: TheTransBoxFill->Fill(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 2: TheAddBoxFill->Fill(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 3: TheTransCircleFill->Fill(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 4: TheAddCircleFill->Fill(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 5:
        TheTransTorusFill->Fill(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(),
                               in.Int(), in.Int(), in.Int());
        break;
      case 6:
        TheAddTorusFill->Fill(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(),
                             in.Int(), in.Int(), in.Int());
        break;
      case 7: TheLine->Draw(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 8: TheLine->DrawPercent(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 9: TheLine->DrawAA(in.Float(), in.Float(), in.Float(), in.Float(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 10: TheAddSub->ApplyRect(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 11: TheGrey->ApplyRect(in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 12: TheNega->ApplyRect(in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 13: TheMulti->ApplyRect(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 14: TheFade->Apply(in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 15: TheLayerSepia->Apply(in.Int(), in.Int(), in.Int(), in.Int()); break;
      case 16: TheLayerGrey->Apply(in.Int()); break;
      case 17: TheFillScreen->Apply(in.Int(), in.Int(), in.Int()); break;
      case 18: TheAddSub->Apply(in.Int(), in.Int(), in.Int()); break;
      default: TheMulti->Apply(in.Int(), in.Int(), in.Int()); break;
    }
  }

  for (size_t i = static_cast<size_t>(w) * h; i < pixels.size(); ++i) {
    if (pixels[i] != kSpare) std::abort();  // a spare row was drawn on
  }
  delete geo;
  delete graphics;
  ScreenPixels = SScreenPixels();
  ClipWindow = SClipWindow();
  return 0;
}
