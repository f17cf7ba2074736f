/*
 * Turns mouse positions into a value from 0 to maximum and paints it as a bar and knob. Calcu
 * keeps the value from before the step in previousValue, and Print uses it to wipe the old knob,
 * so Calcu has to run once before each Print.
 */
#include "ui/CSliderPart.h"

#include <algorithm>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "ui/CMouseState.h"

namespace tsumugi {

int32_t CSliderPart::PosToValue(int32_t x) const {
  const int64_t w = std::max<int32_t>(1, width);
  const int64_t m = std::max<int32_t>(1, maximum);
  const int64_t c = std::clamp<int64_t>(static_cast<int64_t>(x) - printX, 0, w);
  // Plain mode rounds to the nearest step; bucket mode cuts the width into maximum + 1 equal
  // zones. With width 100 and maximum 10, offset 95 gives (950 + 50) / 100 = 10; in buckets 91
  // already gives 1001 / 100 = 10, and the clamp turns the 11 of offset 100 into 10.
  const int64_t v = bucketFlag ? c * (m + 1) / w : (m * c + w / 2) / w;
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, m));
}

int32_t CSliderPart::KnobX(int32_t v) const {
  const int64_t m = std::max<int32_t>(1, maximum);
  return static_cast<int32_t>(static_cast<int64_t>(width) * v / m + knobDeltaX + printX);
}

int32_t CSliderPart::Calcu(const CMouseState* mouse) {
  previousValue = value;
  if (!mouse) return -1;
  if (dragging) {
    value = PosToValue(mouse->x);
    if (!mouse->leftDown) dragging = 0;
    return value;
  }
  if (!mouse->leftClicked) return -1;
  int64_t top = printY;
  int64_t bottom = static_cast<int64_t>(printY) + height;
  if (knobFlag) {
    // A knob taller than the bar can be grabbed too: a bar at 100 of height 8 with knobDeltaY -6
    // and knobHeight 20 answers from 94 to 114.
    top = std::min<int64_t>(top, static_cast<int64_t>(printY) + knobDeltaY);
    bottom = std::max<int64_t>(bottom, static_cast<int64_t>(printY) + knobDeltaY + knobHeight);
  }
  const int64_t dx = static_cast<int64_t>(mouse->x) - printX;
  if (dx < 0 || dx > std::max<int32_t>(1, width) || mouse->y < top || mouse->y > bottom) return -1;
  value = PosToValue(mouse->x);
  dragging = 1;
  return value;
}

void CSliderPart::Print(int32_t dim) {
  const int32_t m = std::max<int32_t>(1, maximum);
  const int32_t w = std::max<int32_t>(1, width);
  const int32_t knobY = knobDeltaY + printY;
  if (backPicture) {
    backPicture->Put(printX, printY, printX, printY, w, height, 0);
    AddDirtyRect(printX, printY, w, height);
    if (knobFlag) {
      // The background is put back at the old and the new knob place; -1 means no value, hence no
      // knob there.
      for (const int32_t v : {previousValue, value}) {
        if (v == -1) continue;
        const int32_t kx = KnobX(v);
        backPicture->Put(kx, knobY, kx, knobY, knobWidth, knobHeight, 0);
        AddDirtyRect(kx, knobY, knobWidth, knobHeight);
      }
    }
  }
  if (barPicture) {
    // With width 100 and maximum 4, value 0 fills 20 pixels in buckets but none in plain mode;
    // value -1 fills nothing in either.
    const int64_t filled = bucketFlag ? (static_cast<int64_t>(value) + 1) * w / (m + 1)
                                      : static_cast<int64_t>(w) * value / m;
    if (filled > 0) {
      const int32_t fw = static_cast<int32_t>(std::min<int64_t>(filled, w));
      if (!dim) {
        barPicture->Put(printX, printY, barSourceX, barSourceY, fw, height, barTransFlag ? 1 : 0);
      } else if (!barTransFlag) {
        barPicture->TransPut0(printX, printY, barSourceX, barSourceY, fw, height, 50);
      } else {
        barPicture->TransMaskPut(printX, printY, barSourceX, barSourceY, fw, height, 50);
      }
    }
  }
  if (knobFlag && knobPicture && value >= 0) {
    knobPicture->Put(KnobX(value), knobY, 0, 0, knobWidth, knobHeight, 1);
  }
}

}  // namespace tsumugi
