// Small drawing helpers shared by the demo game's picture writers: colours,
// blank masked pictures, pixels, boxes and outlines, a backdrop, and writing
// pictures into the game folder (its folders made as needed).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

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

// The colour taken percent of the way towards the other.
inline uint32_t Towards(uint32_t colour, uint32_t other, int percent) {
  auto mix = [&](int shift) {
    const int a = static_cast<int>(colour >> shift & 0xFF), b = static_cast<int>(other >> shift & 0xFF);
    return a + (b - a) * percent / 100;
  };
  return Rgb(mix(16), mix(8), mix(0));
}

// How light a colour looks: 0 (black) to 1 (white), its channels weighed as
// the eye weighs them after undoing the screen's gamma.
inline double RelativeLuminance(uint32_t c) {
  auto channel = [&](int shift) {
    const double v = static_cast<double>(c >> shift & 0xFF) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

// How far apart two colours stand for the eye: the ratio of their relative
// luminances (each plus 0.05), lighter over darker, from 1 (the same) to 21
// (black and white). Words need 4.5 to read easily.
inline double Contrast(uint32_t a, uint32_t b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline constexpr double kReadableContrast = 4.5;

// The colour darkened in steps, keeping its hue, until words of the ink on it
// read clearly (or it is black).
inline uint32_t DarkenedUnder(uint32_t ink, uint32_t colour) {
  while (Contrast(ink, colour) < kReadableContrast && colour != 0) colour = Scale(colour, 90);
  return colour;
}

// The grounds of a control's four cells (normal, pointed at, clicked,
// disabled) and the colours of their words. Normal: the colour, white words.
// Pointed at: the colour turned light, words dark in its own hue. Clicked:
// the colour darkened, white words. Disabled: grey, light grey words. The
// pointed-at and clicked words stand at a readable contrast with their ground
// whatever the colour.
struct SControlLooks {
  uint32_t ground[4];
  uint32_t ink[4];
};
inline SControlLooks ControlLooks(uint32_t colour, uint32_t disabled, uint32_t disabledInk) {
  const uint32_t white = Rgb(255, 255, 255);
  const uint32_t pointed = Towards(colour, white, 55);
  return {{colour, pointed, DarkenedUnder(white, Scale(colour, 70)), disabled},
          {white, DarkenedUnder(pointed, Scale(colour, 30)), white, disabledInk}};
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

// A frame of w x h: an outline of that thickness, transparent inside.
inline SDwqPicture Outline(int w, int h, int thickness, uint32_t colour) {
  SDwqPicture p = Blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < thickness || y < thickness || x >= w - thickness || y >= h - thickness) Set(p, x, y, colour);
  return p;
}

// The pointer's frame over a cell of w x h: a gold outline, below the first
// band rows when the cell has a caption band there, so that the caption keeps
// its own colours under the pointer.
inline SDwqPicture PointerFrame(int w, int h, int band = 0) {
  SDwqPicture p = Blank(w, h);
  for (int y = band; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < 3 || y < band + 3 || x >= w - 3 || y >= h - 3) Set(p, x, y, Rgb(255, 215, 80));
  return p;
}

// A shape given as "inside" (box coordinates, pixel centres at .5) over the
// box x0, y0, w, h of rows of pixels width wide and height high, blended in the
// colour at alpha (0-255) by its coverage, four samples a pixel so the edges
// are soft. With a mask, the mask becomes at least as opaque as the ink.
inline void SoftShape(uint32_t* pixels, uint8_t* mask, int width, int height, int x0, int y0, int w, int h,
                      uint32_t colour, int alpha, const std::function<bool(double, double)>& inside) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int px = x0 + x, py = y0 + y;
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      int hits = 0;
      for (int s = 0; s < 4; ++s) hits += inside(x + 0.25 + 0.5 * (s & 1), y + 0.25 + 0.5 * (s >> 1)) ? 1 : 0;
      if (hits == 0) continue;
      const size_t i = static_cast<size_t>(py) * width + px;
      const int a = hits * alpha / 4;
      auto mix = [&](int shift) {
        const int under = static_cast<int>(pixels[i] >> shift & 0xFF), over = static_cast<int>(colour >> shift & 0xFF);
        return under + (over - under) * a / 255;
      };
      pixels[i] = Rgb(mix(16), mix(8), mix(0));
      if (mask) mask[i] = static_cast<uint8_t>(std::max<int>(mask[i], a));
    }
  }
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

// A w x h vertical gradient from top to bottom colour with a soft disc (a sun
// or moon) and a dark hill line along the bottom, as pixels row by row.
inline std::vector<uint32_t> Sky(int w, int h, uint32_t top, uint32_t bottom, int discX, int discY, int discR,
                                 uint32_t disc) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto mix = [&](int shift) {
        int a = static_cast<int>((top >> shift) & 0xFF), b = static_cast<int>((bottom >> shift) & 0xFF);
        return a + (b - a) * y / (h - 1);
      };
      int r = mix(16), g = mix(8), b = mix(0);
      double d = std::hypot(x - discX, y - discY);
      if (d < discR + 20) {
        double k = d <= discR ? 1.0 : 1.0 - (d - discR) / 20.0;
        const int dr = static_cast<int>((disc >> 16) & 0xFF), dg = static_cast<int>((disc >> 8) & 0xFF),
                  db = static_cast<int>(disc & 0xFF);
        r += static_cast<int>((dr - r) * k);
        g += static_cast<int>((dg - g) * k);
        b += static_cast<int>((db - b) * k);
      }
      int hill = h - 90 + static_cast<int>(30 * std::sin(x / 90.0));
      if (y > hill) r /= 3, g /= 3, b /= 3;
      px[static_cast<size_t>(y) * w + x] = Rgb(r, g, b);
    }
  }
  return px;
}

// Seven-segment digits 0-9, then a colon (cell 10) and a slash (cell 11),
// each w x h, white on transparent; with percent also a percent sign (cell 12).
inline SDwqPicture DigitStrip(int w, int h, bool percent = false) {
  SDwqPicture p = Blank(w * (percent ? 13 : 12), h);
  // Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom
  // left), f (top left), g (middle), one bit each.
  const int segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const uint32_t ink = Rgb(255, 255, 255);
  for (int d = 0; d < 10; ++d) {
    const int x0 = d * w + 1, mid = h / 2;
    const int s = segments[d];
    if (d == 1) {
      // A one is its single upright, centred in the cell like the other digits.
      Box(p, d * w + w / 2 - 1, 1, 2, mid - 1, ink);
      Box(p, d * w + w / 2 - 1, mid, 2, mid - 1, ink);
      continue;
    }
    if (s & 0x01) Box(p, x0 + 1, 0, w - 4, 2, ink);
    if (s & 0x02) Box(p, x0 + w - 4, 1, 2, mid - 1, ink);
    if (s & 0x04) Box(p, x0 + w - 4, mid, 2, mid - 1, ink);
    if (s & 0x08) Box(p, x0 + 1, h - 2, w - 4, 2, ink);
    if (s & 0x10) Box(p, x0 - 1 + 1, mid, 2, mid - 1, ink);
    if (s & 0x20) Box(p, x0 - 1 + 1, 1, 2, mid - 1, ink);
    if (s & 0x40) Box(p, x0 + 1, mid - 1, w - 4, 2, ink);
  }
  Box(p, 10 * w + w / 2 - 1, h / 3 - 1, 2, 2, ink);
  Box(p, 10 * w + w / 2 - 1, h * 2 / 3, 2, 2, ink);
  for (int y = 0; y < h; ++y) Box(p, 11 * w + (h - 1 - y) * (w - 2) / h, y, 2, 1, ink);
  if (percent) {
    // The slash between a small ring above and one below.
    for (int y = 0; y < h; ++y) Box(p, 12 * w + (h - 1 - y) * (w - 2) / h, y, 2, 1, ink);
    Box(p, 12 * w + 1, 1, 4, 4, ink);
    Box(p, 12 * w + w - 5, h - 5, 4, 4, ink);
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

// A picture and the name of its file, "<name>.dwq".
struct SNamedPicture {
  const char* name;
  SDwqPicture picture;
};

// Writes every picture into the folder under its name; false at the first
// that fails.
inline bool WriteNamed(const std::filesystem::path& folder, std::span<const SNamedPicture> pictures,
                       std::string* error) {
  for (const SNamedPicture& p : pictures) {
    if (!Write(folder / (std::string(p.name) + ".dwq"), p.picture, error)) return false;
  }
  return true;
}

}  // namespace tsumugi::tools::demo
