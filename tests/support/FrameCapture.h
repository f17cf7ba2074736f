// What the game window showed, on the headless host: the last presented frame
// as the client area held it, the rectangle the game picture covers in it, and
// the frame written as a PNG file for a person to look at.
#pragma once

#include <cstdint>
#include <string>

#include "host/headless/HeadlessHost.h"
#include "host/headless/HeadlessWindowSystem.h"

namespace tsumugi::testing {

// The last frame the game window showed; null without a window or a frame.
inline const SCapturedFrame* LastShownFrame(CHeadlessHost& host) {
  CHeadlessWindow* window = host.windows.Window();
  return window ? window->LastFrame() : nullptr;
}

// Writes the last shown frame as an RGB PNG at a host path (relative to the
// working folder, or absolute); false when there is no frame or no file.
inline bool SaveShownFrame(CHeadlessHost& host, const std::string& hostPath) {
  CHeadlessWindow* window = host.windows.Window();
  return window && window->SavePng(hostPath);
}

// The smallest rectangle (right and bottom exclusive) holding every pixel of the
// frame that is not in the border colour; empty when the frame shows only border.
inline SRect PictureBounds(const SCapturedFrame& frame) {
  SRect r{frame.width, frame.height, 0, 0};
  for (int32_t y = 0; y < frame.height; ++y) {
    for (int32_t x = 0; x < frame.width; ++x) {
      if (frame.At(x, y) == frame.border) continue;
      if (x < r.left) r.left = x;
      if (y < r.top) r.top = y;
      if (x + 1 > r.right) r.right = x + 1;
      if (y + 1 > r.bottom) r.bottom = y + 1;
    }
  }
  if (r.right <= r.left || r.bottom <= r.top) return SRect{};
  return r;
}

}  // namespace tsumugi::testing
