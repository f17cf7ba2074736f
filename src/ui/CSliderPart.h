// A horizontal slider (a filled bar and an optional knob) driven by the mouse:
// a click on the bar sets the value and starts a drag that keeps the slider
// captured until the left button is released, wherever the pointer goes. The
// owner fills the fields; there is no loading step.
#pragma once

#include <cstdint>

namespace tsumugi {

class CMouseState;
class CPicture;

class CSliderPart {
 public:
  // The value while the slider is being set (every frame of a drag, the
  // release frame included), else -1. A null record gives -1.
  int32_t Calcu(const CMouseState* mouse);
  // Draws the slider; with dim the bar is drawn at half strength.
  void Print(int32_t dim);
  // The value a pointer x stands for, 0 .. maximum.
  int32_t PosToValue(int32_t x) const;
  // x of the knob for value v.
  int32_t KnobX(int32_t v) const;

  CPicture* barPicture = nullptr;   // not owned, or none
  CPicture* knobPicture = nullptr;  // not owned, or none
  CPicture* backPicture = nullptr;  // not owned, or none
  int32_t maximum = 1;              // at least 1
  int32_t printX = 0;
  int32_t printY = 0;
  int32_t width = 1;  // at least 1
  int32_t height = 1;
  int32_t barSourceX = 0;
  int32_t barSourceY = 0;
  int32_t barTransFlag = 1;
  int32_t knobFlag = 0;
  int32_t knobDeltaX = 0;
  int32_t knobDeltaY = 0;
  int32_t knobWidth = 0;
  int32_t knobHeight = 0;
  int32_t value = -1;
  int32_t previousValue = -1;
  int32_t dragging = 0;
  int32_t bucketFlag = 0;
};

}  // namespace tsumugi
