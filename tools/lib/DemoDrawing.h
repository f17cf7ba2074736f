// Small drawing helpers shared by the demo game's picture writers: colours,
// blank masked pictures, pixels and boxes, a backdrop, and writing a picture
// into the game folder (its folders made as needed).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "lib/DwqWriter.h"

namespace tsumugi::tools::demo {

// 0x00RRGGBB with each channel held to 0-255.
inline uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// The colour with every channel at percent of its value.
inline uint32_t Scale(uint32_t colour, int percent) {
  return Rgb(static_cast<int>((colour >> 16 & 0xFF) * percent / 100),
             static_cast<int>((colour >> 8 & 0xFF) * percent / 100), static_cast<int>((colour & 0xFF) * percent / 100));
}

// A picture of w x h, every pixel transparent black.
inline SDwqPicture Blank(int w, int h) {
  SDwqPicture p;
  p.kind = '2';
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * h, 0);
  p.mask.assign(p.pixels.size(), 0);
  return p;
}

// One pixel with its mask value; outside the picture nothing.
inline void Set(SDwqPicture& p, int x, int y, uint32_t colour, int alpha = 255) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  const size_t i = static_cast<size_t>(y) * p.width + x;
  p.pixels[i] = colour;
  p.mask[i] = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
}

inline void Box(SDwqPicture& p, int x, int y, int w, int h, uint32_t colour, int alpha = 255) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(p, i, j, colour, alpha);
}

// A full-screen picture of 800 x 600: a diagonal blend between two colours
// with rings around a centre.
inline SDwqPicture RingBackdrop(uint32_t from, uint32_t to, int cx, int cy) {
  constexpr int w = 800, h = 600;
  SDwqPicture p = Blank(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int t = (x + y) * 100 / (w + h);
      auto mix = [&](int shift) {
        const int a = static_cast<int>(from >> shift & 0xFF), b = static_cast<int>(to >> shift & 0xFF);
        return a + (b - a) * t / 100;
      };
      const double d = std::hypot(x - cx, y - cy);
      const int ring = static_cast<int>(d) % 60 < 4 ? 30 : 0;
      Set(p, x, y, Rgb(mix(16) + ring, mix(8) + ring, mix(0) + ring));
    }
  }
  return p;
}

// Writes the picture, making its folders; the error names the file.
inline bool Write(const std::filesystem::path& path, const SDwqPicture& picture, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (WriteDwq(path.string(), picture, error)) return true;
  if (error) *error = path.string() + ": " + *error;
  return false;
}

}  // namespace tsumugi::tools::demo
