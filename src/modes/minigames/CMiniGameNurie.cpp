/*
 * Lets the mouse paint one picture into another on a canvas, the left button bringing in first_
 * and the right one second_. Calcu turns clicks and movement into dabs, Paint blends each dab into
 * work_ and widens the rectangle of changed pixels, and Print shows that rectangle once. Init only
 * marks the canvas as not ready; the next Calcu fills it before any painting.
 */
#include "modes/minigames/CMiniGameNurie.h"

#include <algorithm>
#include <cmath>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {
namespace {

constexpr int32_t kCentre = 32;
constexpr int32_t kRadius = 48;

}  // namespace

CMiniGameNurie::CMiniGameNurie(CAllMiniGame* set, int32_t count, const SMiniGameParam* params)
    : CMiniGameBase(set, count, params), brush(new uint8_t[kBrushSide * kBrushSide]) {
  for (int32_t i = 0; i < kBrushSide; ++i) {
    for (int32_t j = 0; j < kBrushSide; ++j) {
      const int32_t d2 = (i - kCentre) * (i - kCentre) + (j - kCentre) * (j - kCentre);
      // The weight falls with the distance from the centre, with a little random grain. At the
      // centre it is 50 plus the grain; 20 pixels to the side v is 24, which leaves 26 plus the
      // grain.
      const int32_t v = static_cast<int32_t>(std::sqrt(1.5 * d2));
      brush[i * kBrushSide + j] = static_cast<uint8_t>(v < kRadius ? 50 - v + Random() % 5 : 0);
    }
  }
}

// BrushWeight and Paint both check for the missing brush, so later calls give 0 or paint nothing.
void CMiniGameNurie::Release() { brush.reset(); }

int32_t CMiniGameNurie::BrushWeight(int32_t i, int32_t j) const {
  if (!brush || i < 0 || j < 0 || i >= kBrushSide || j >= kBrushSide) return 0;
  return brush[i * kBrushSide + j];
}

int CMiniGameNurie::Init() {
  canvasReady = 0;
  // -1 stands for no earlier point, so the first movement cannot draw a stroke from an old
  // position.
  lastMouseX = lastMouseY = -1;
  lastHeld = 0;
  RequestFullRedraw();
  return -1;
}

int CMiniGameNurie::Calcu() {
  if (!canvasReady) {
    canvasReady = 1;
    // The canvas is taken from the screen, so the second picture has to be put there first.
    if (second_) second_->PutAll(0, 0, 0);
    if (work_) {
      work_->GetScreen();
      work_->name[0] = '\0';
      work_->path[0] = '\0';
    }
  }
  const int32_t x = MouseX();
  const int32_t y = MouseY();
  const bool moved = x != lastMouseX || y != lastMouseY;
  // A held button paints only while the pointer moves. Each dab blends further, so a resting
  // pointer would otherwise keep strengthening the same spot.
  const bool rightPaint = RightClicked() || (RightHeld() && moved);
  const bool paint = LeftClicked() || rightPaint || (LeftHeld() && moved);
  const int32_t held = LeftHeld() ? 1 : RightHeld() ? 2 : 0;
  // A stroke goes on from the last frame's point while its button stays down.
  const bool stroke = moved && lastMouseX >= 0 && held != 0 && held == lastHeld && (held == 2) == rightPaint;
  // A right click while the left button is held sets held to 1 but rightPaint to true; stroke is
  // then false, and a single dab of the second picture is made.
  if (paint && stroke) {
    PaintStroke(lastMouseX, lastMouseY, x, y, rightPaint ? second_ : first_);
  } else if (paint) {
    Paint(x, y, rightPaint ? second_ : first_);
  }
  lastMouseX = x;
  lastMouseY = y;
  lastHeld = held;
  return -1;
}

void CMiniGameNurie::PaintStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const CPicture* source) {
  const int64_t dx = int64_t{x1} - x0;
  const int64_t dy = int64_t{y1} - y0;
  const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  const int64_t dabs = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(length / kStrokeStep)));
  // Starts at 1 because the starting point belongs to the previous frame, and ends exactly on the
  // new point. Three dabs over 30 pixels fall at 10, 20 and 30.
  for (int64_t k = 1; k <= dabs; ++k) {
    Paint(static_cast<int32_t>(x0 + dx * k / dabs), static_cast<int32_t>(y0 + dy * k / dabs), source);
  }
}

// Each byte of a canvas pixel moves towards the source's by weight / 256. A
// source smaller than the screen paints only where it has pixels.
void CMiniGameNurie::Paint(int32_t x, int32_t y, const CPicture* source) {
  if (!brush || !work_ || work_->indexed || !work_->HasPixels()) return;
  // Clips the dab to the screen and the canvas; right and bottom are exclusive.
  const int32_t left = std::max({x - kCentre, 0});
  const int32_t top = std::max({y - kCentre, 0});
  const int32_t right = std::min({x + kCentre, ScreenWidth(), work_->width});
  const int32_t bottom = std::min({y + kCentre, ScreenHeight(), work_->height});
  if (left >= right || top >= bottom) return;
  if (paintPending) {
    // Another dab of this frame's stroke: the rectangle round both.
    const int32_t x1 = std::max(paintedX + paintedWidth, right);
    const int32_t y1 = std::max(paintedY + paintedHeight, bottom);
    // The far edges were worked out above from the old corner, so it may move only now. Spans
    // 10-74 and 30-94 become 10 with width 84.
    paintedX = std::min(paintedX, left);
    paintedY = std::min(paintedY, top);
    paintedWidth = x1 - paintedX;
    paintedHeight = y1 - paintedY;
  } else {
    paintedX = left;
    paintedY = top;
    paintedWidth = right - left;
    paintedHeight = bottom - top;
  }
  paintPending = true;
  if (!source || source->indexed || !source->HasPixels()) return;
  uint32_t* canvas = work_->WritePixels32();
  const uint32_t* from = source->Pixels32();
  for (int32_t py = top; py < bottom; ++py) {
    if (py >= source->height) break;
    for (int32_t px = left; px < right && px < source->width; ++px) {
      // The brush's centre entry lies on the pointer, so clipping the dab cuts the brush without
      // shifting it.
      const uint32_t m = brush[(py - y + kCentre) * kBrushSide + (px - x + kCentre)];
      if (m == 0) continue;
      const uint32_t s = from[static_cast<size_t>(py) * source->width + px];
      uint32_t& c = canvas[static_cast<size_t>(py) * work_->width + px];
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sb = (s >> shift) & 0xFF;
        const uint32_t cb = (c >> shift) & 0xFF;
        // The weights add up to 256, so the result stays within a byte: source 200, canvas 100 and
        // weight 50 give 30600 >> 8 = 119.
        out |= ((sb * m + cb * (256 - m)) >> 8) << shift;
      }
      c = out;
    }
  }
}

int CMiniGameNurie::Print() {
  if (!work_) return -1;
  // The whole canvas already contains the pending dabs, so clearing paintPending afterwards loses
  // none of them.
  if (FullRedrawPending()) {
    work_->PutAll(0, 0, 0);
  } else if (paintPending && paintedWidth > 0 && paintedHeight > 0) {
    work_->Put(paintedX, paintedY, paintedX, paintedY, paintedWidth, paintedHeight, 0);
    AddDirtyRect(paintedX, paintedY, paintedWidth, paintedHeight);
  }
  // A dab is shown once; the frames after it, with no new dab, draw nothing.
  paintPending = false;
  return -1;
}

}  // namespace tsumugi
