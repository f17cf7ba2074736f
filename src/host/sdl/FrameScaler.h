// Scales a frame of 0x00RRGGBB pixels into a rectangle of a 32-bit picture (a
// window's own pixels): by the nearest pixel when the rectangle is a whole
// number of times the frame's size, else filtered linearly (each picture pixel
// weighs the four frame pixels around its centre, edges clamped). Any part of
// the rectangle can be drawn on its own, and comes out as the whole drawn at
// once would: a window draws again only what a frame changed.
#pragma once

#include <cstdint>

#include "host/Window.h"

namespace tsumugi {

class CFrameScaler {
 public:
  // The frame is width x height; it shows in target (picture coordinates,
  // right and bottom exclusive, not empty).
  CFrameScaler(int32_t width, int32_t height, const SRect& target);

  bool Linear() const { return linear_; }
  const SRect& Target() const { return target_; }

  // The picture pixels that show the frame rectangle changed (frame
  // coordinates), with a margin for the filter, cut to the target and to a
  // picture of pictureWidth x pictureHeight. Empty when none show.
  SRect AreaShowing(const SRect& changed, int32_t pictureWidth, int32_t pictureHeight) const;

  // Draws the picture pixels of area (inside the target) from the frame
  // (pitch in pixels); picture points at the picture's top-left pixel,
  // picturePitch in pixels. The top byte of each pixel written is 0.
  void Draw(const uint32_t* frame, int32_t pitch, const SRect& area, uint32_t* picture,
            int32_t picturePitch) const;

 private:
  int32_t width_;
  int32_t height_;
  SRect target_;
  bool linear_;
};

}  // namespace tsumugi
