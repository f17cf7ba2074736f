// The colouring toy (type 2): the screen starts as the second picture, and the
// left button paints the first picture into it through a soft round brush; the
// right button paints the second picture back. It has no goal and no sounds;
// the player leaves through the exit button. A button held from one frame to
// the next paints the whole way the pointer went, dabs close enough together
// that a fast drag leaves an unbroken stroke.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CMiniGameNurie : public CMiniGameBase {
 public:
  static constexpr int32_t kBrushSide = 64;

  // Builds the brush, drawing one random number per pixel inside its circle.
  CMiniGameNurie(CAllMiniGame* set, int32_t count, const SMiniGameParam* params);

  void Release() override;
  int Init() override;
  int Calcu() override;
  int Print() override;

  // The brush weight (of 256) at row i, column j; 0 outside the brush.
  int32_t BrushWeight(int32_t i, int32_t j) const;
  // Dabs are at most this far apart along a stroke.
  static constexpr int32_t kStrokeStep = 8;

  // One dab of the source picture centred on (x, y) into the canvas; the
  // frame's painted rectangle grows to hold it.
  void Paint(int32_t x, int32_t y, const class CPicture* source);
  // Dabs from just past (x0, y0) to (x1, y1), the last one on (x1, y1).
  void PaintStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const class CPicture* source);

  int32_t paintedX = 0;
  int32_t paintedY = 0;
  int32_t paintedWidth = 0;
  int32_t paintedHeight = 0;
  int32_t brushWidth = kBrushSide;
  int32_t brushHeight = kBrushSide;
  int32_t lastMouseX = -1;
  int32_t lastMouseY = -1;
  // The button held at the last frame: 0 none, 1 left, 2 right (with the left
  // the left counts), so a stroke goes on only while its button stays down.
  int32_t lastHeld = 0;
  std::unique_ptr<uint8_t[]> brush;  // kBrushSide x kBrushSide weights, row-major
  int32_t canvasReady = 0;
  bool paintPending = false;  // the last dab is not shown yet
};

}  // namespace tsumugi
