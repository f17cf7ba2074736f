// The one software frame every drawing routine draws into, its clip window and
// the frame's list of changed rectangles.
#pragma once

#include <cstdint>

namespace tsumugi {

// 0x00RRGGBB pixels, pitch = width, top row first, two spare rows below the
// visible height that are never presented.
struct SScreenPixels {
  int32_t width = 800;
  int32_t height = 600;
  uint32_t* pixels = nullptr;
  // One 32-byte record per screen row for the span-based shape fills.
  uint8_t* spanTable = nullptr;
};
extern SScreenPixels ScreenPixels;

// Picture puts clip their destination to it; right and bottom exclusive.
struct SClipWindow {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 800;
  int32_t bottom = 600;
};
extern SClipWindow ClipWindow;

// A clip window narrowed to the rectangle x, y, w, h; empty (left not below
// right, or top not below bottom) when the two do not meet.
inline SClipWindow ClipWithin(const SClipWindow& clip, int32_t x, int32_t y, int32_t w, int32_t h) {
  return {clip.left > x ? clip.left : x, clip.top > y ? clip.top : y, clip.right < x + w ? clip.right : x + w,
          clip.bottom < y + h ? clip.bottom : y + h};
}

struct SDirtyRect {
  int32_t x, y, w, h;
};

struct SDirtyRectList {
  static constexpr int32_t kCapacity = 255;
  int32_t count = 0;
  SDirtyRect rects[kCapacity] = {};
  int32_t area = 0;
  // The whole screen is presented this frame; set at start so the first frame is whole.
  int32_t fullRedraw = 1;

  void Clear() {
    count = 0;
    area = 0;
  }
};
extern SDirtyRectList DirtyRectList;

// Lists a changed screen rectangle, clipped to the screen. A rectangle inside
// one already listed is dropped; a full list or a summed area of the whole
// screen turns the frame into a full redraw.
void AddDirtyRect(int32_t x, int32_t y, int32_t w, int32_t h);

// Clips a rectangle to the screen in place: 1 when something is left, else 0
// (the values are then unchanged).
int ClipRectToScreen(int32_t* x, int32_t* y, int32_t* w, int32_t* h);

}  // namespace tsumugi
