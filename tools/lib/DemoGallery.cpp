#include "lib/DemoGallery.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"
#include "lib/DwqWriter.h"
#include "lib/JpegFixtures.h"

namespace tsumugi::tools {
namespace {

using namespace demo;
namespace fs = std::filesystem;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
// The grids' cells (the default cell of the CG and scene grids).
constexpr int kThumbW = 133;
constexpr int kThumbH = 100;

struct SPixels {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

SPixels Scene(int w, uint32_t top, uint32_t bottom, int discX, int discY, int discR, uint32_t disc) {
  return SPixels{w, kScreenH, Sky(w, kScreenH, top, bottom, discX, discY, discR, disc)};
}

// A figure seen from behind on the hill: head and shoulders as ellipses.
void Figure(SPixels& p, int cx, uint32_t coat, uint32_t hair) {
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const double head = std::hypot((x - cx) / 46.0, (y - 300) / 54.0);
      const double body = std::hypot((x - cx) / 110.0, (y - 520) / 170.0);
      if (head < 1.0) p.At(x, y) = hair;
      else if (body < 1.0) p.At(x, y) = coat;
    }
  }
}

// Small bright discs (fireflies, stars) at the given places.
void Lights(SPixels& p, const std::vector<std::pair<int, int>>& places, int radius, uint32_t colour) {
  for (const auto& [lx, ly] : places) {
    for (int y = ly - radius; y <= ly + radius; ++y) {
      for (int x = lx - radius; x <= lx + radius; ++x) {
        if (x < 0 || y < 0 || x >= p.w || y >= p.h || std::hypot(x - lx, y - ly) > radius) continue;
        p.At(x, y) = colour;
      }
    }
  }
}

// --- scenery ------------------------------------------------------------------
// The CGs are also the mini-games' pictures, cut into a 4 x 4 grid by the swap
// and ring puzzles and into nine pieces round the grid's inner corners by the
// jigsaw: every scene spreads clouds, birds, stars, trees and houses over the
// sky and the hills, so that no two pieces look alike and every jigsaw piece
// shows something (a plain sky would make pieces that cannot be told apart).
// Those puzzles also move whole columns, so the two outer edges must not run
// on into each other: each scene cuts a cloud with its left edge and another,
// at another height, with its right edge (the screen's right edge; the evening
// walk's cloud there runs on into its second screen), and with the columns
// turned round the halves stand cut off in the middle of the picture.

using Inside = std::function<bool(double, double)>;

// The shape over the box at (x0, y0), blended in the colour at alpha.
void Paint(SPixels& p, int x0, int y0, int w, int h, uint32_t colour, int alpha, const Inside& inside) {
  SoftShape(p.px.data(), nullptr, p.w, p.h, x0, y0, w, h, colour, alpha, inside);
}

// The top of the hill line the sky draws at column x.
int HillTop(int x) { return kScreenH - 90 + static_cast<int>(30 * std::sin(x / 90.0)); }

// A cloud about w wide centred on (cx, cy): puffs over a flat base, its
// underside in the shade colour.
void Cloud(SPixels& p, int cx, int cy, int w, uint32_t colour, uint32_t shade, int alpha = 230) {
  const double r = w / 2.0;
  auto puffs = [r](double x, double y) {
    const double u = x / r - 1, v = y / r - 0.6;
    return std::hypot((u + 0.45) / 0.42, (v - 0.05) / 0.3) < 1 || std::hypot(u / 0.45, (v + 0.08) / 0.4) < 1 ||
           std::hypot((u - 0.45) / 0.4, (v - 0.02) / 0.3) < 1 || std::hypot(u / 0.95, (v - 0.12) / 0.2) < 1;
  };
  const int x0 = cx - static_cast<int>(r), y0 = cy - static_cast<int>(0.6 * r);
  Paint(p, x0, y0 + 4, w, static_cast<int>(1.2 * r), shade, alpha, puffs);
  Paint(p, x0, y0, w, static_cast<int>(1.2 * r), colour, alpha, puffs);
}

// A bird in flight, size wide: two curved wings meeting at (x, y).
void Bird(SPixels& p, int x, int y, int size, uint32_t colour) {
  const double s = size / 2.0;
  Paint(p, x - size / 2, y - size / 2, size, size, colour, 255, [s](double px, double py) {
    const double u = (px - s) / s, v = (py - s) / s;
    const double wing = -0.5 * std::sin(std::abs(u) * 3.1) + 0.15 * std::abs(u);
    return std::abs(u) < 1 && std::abs(v - wing) < 0.18;
  });
}

// A star: a four-pointed sparkle of radius r.
void Star(SPixels& p, int x, int y, int r, uint32_t colour) {
  Paint(p, x - r, y - r, 2 * r + 1, 2 * r + 1, colour, 255, [r](double px, double py) {
    const double u = std::abs(px - r - 0.5) / r, v = std::abs(py - r - 0.5) / r;
    return std::sqrt(u) + std::sqrt(v) < 1 || std::hypot(u, v) < 0.22;
  });
}

// A tree standing on the hill at column x, height tall: a trunk under a round crown.
void Tree(SPixels& p, int x, int height, uint32_t trunk, uint32_t crown) {
  const int ground = HillTop(x) + 8;
  const int r = height / 3;
  Paint(p, x - r / 6, ground - height + r, r / 3, height - r, trunk, 255, [](double, double) { return true; });
  Paint(p, x - r - r / 2, ground - height - r / 3, 3 * r, 2 * r, crown, 255, [r](double px, double py) {
    return std::hypot(px - 1.5 * r, py - r) < r || std::hypot(px - 0.8 * r, py - 1.25 * r) < 0.7 * r ||
           std::hypot(px - 2.2 * r, py - 1.25 * r) < 0.7 * r;
  });
}

// A house on the hill at column x, its walls h high (two thirds of w unless
// given): walls, a roof and two lit windows.
void House(SPixels& p, int x, int w, uint32_t wall, uint32_t roof, uint32_t window, int h = 0) {
  const int ground = HillTop(x) + 12;
  if (h <= 0) h = w * 2 / 3;
  Paint(p, x - w / 2, ground - h, w, h, wall, 255, [](double, double) { return true; });
  Paint(p, x - w / 2 - 8, ground - h - w / 2, w + 16, w / 2, roof, 255, [w](double px, double py) {
    return std::abs(px - w / 2.0 - 8) < (py + 1) * (w / 2.0 + 8) / (w / 2.0);
  });
  Paint(p, x - w / 4 - 8, ground - h + h / 4, w / 4, w / 4, window, 255, [](double, double) { return true; });
  Paint(p, x + 8, ground - h + h / 4, w / 4, w / 4, window, 255, [](double, double) { return true; });
}

// A lamp on a post at column x, its light glowing round the head.
void Lamp(SPixels& p, int x, int height, uint32_t post, uint32_t light) {
  const int ground = HillTop(x) + 8;
  Paint(p, x - 3, ground - height, 6, height, post, 255, [](double, double) { return true; });
  Paint(p, x - 30, ground - height - 30, 60, 60, light, 110, [](double px, double py) { return std::hypot(px - 30, py - 30) < 30; });
  Paint(p, x - 10, ground - height - 10, 20, 20, light, 255, [](double px, double py) { return std::hypot(px - 10, py - 10) < 10; });
}

// Blades of reed or grass from the hill at columns x0 to x0 + w.
void Reeds(SPixels& p, int x0, int w, int height, uint32_t colour) {
  for (int k = 0; k * 9 < w; ++k) {
    const int x = x0 + k * 9, tall = height - (k * 37) % (height / 2);
    const int ground = HillTop(x) + 6;
    const double lean = ((k * 13) % 7 - 3) / 3.0;
    Paint(p, x - 20, ground - tall, 40, tall, colour, 255, [tall, lean](double px, double py) {
      const double t = 1 - py / tall;  // 0 at the foot, 1 at the tip
      return std::abs(px - 20 - lean * 18 * t * t) < 2.2 * (1 - t) + 0.5;
    });
  }
}

// Her hair, long down her back below the head of Figure at column cx.
void LongHair(SPixels& p, int cx, uint32_t hair) {
  Paint(p, cx - 40, 300, 80, 170, hair, 255, [](double x, double y) {
    const double half = 34 - y * 0.1;  // narrower towards the ends
    return std::abs(x - 40) < half && (y < 150 || std::hypot((x - 40) / half, (y - 150) / 20) < 1);
  });
}

// The morning on the hill: clouds, birds and a kite over a tree and a house.
void MorningScenery(SPixels& p) {
  const uint32_t white = Rgb(255, 255, 255), shade = Rgb(200, 210, 230), ink = Rgb(40, 50, 80);
  Cloud(p, 190, 150, 150, white, shade);
  Cloud(p, 215, 290, 180, white, shade);
  Cloud(p, 430, 168, 110, white, shade, 210);
  Cloud(p, 110, 420, 90, white, shade, 180);
  Cloud(p, 0, 240, 150, white, shade, 220);
  Cloud(p, kScreenW, 120, 130, white, shade, 220);
  for (const auto& [x, y, size] : {std::tuple{70, 60, 22}, {330, 95, 26}, {372, 78, 22}, {520, 95, 24}, {740, 380, 22}}) {
    Bird(p, x, y, size, ink);
  }
  // A red kite with its tail running down to the left.
  Paint(p, 585, 270, 50, 60, Rgb(220, 50, 50), 255,
        [](double x, double y) { return std::abs(x - 25) / 25 + std::abs(y - 25) / (y < 25 ? 25 : 35) < 1; });
  for (int k = 0; k < 6; ++k) {
    const int x = 600 - k * 11, y = 332 + k * 16 + static_cast<int>(6 * std::sin(k * 1.7));
    Paint(p, x - 5, y - 4, 10, 8, k % 2 ? Rgb(250, 220, 60) : Rgb(60, 120, 220), 255,
          [](double u, double v) { return std::hypot((u - 5) / 5, (v - 4) / 4) < 1; });
  }
  Tree(p, 200, 150, Rgb(100, 70, 40), Rgb(60, 140, 60));
  House(p, 600, 90, Rgb(240, 230, 210), Rgb(180, 70, 50), Rgb(90, 140, 200));
  Reeds(p, 20, 120, 36, Rgb(70, 120, 60));
  Reeds(p, 690, 100, 30, Rgb(70, 120, 60));
}

// The evening walk, two screens wide: lit clouds, birds, a balloon, the new
// moon, a village with its windows lit and trees.
void EveningScenery(SPixels& p) {
  const uint32_t lit = Rgb(250, 175, 150), shade = Rgb(170, 90, 120), dark = Rgb(35, 25, 45);
  Cloud(p, 70, 70, 90, lit, shade, 200);
  Cloud(p, 215, 172, 120, lit, shade, 220);
  Cloud(p, 400, 140, 160, lit, shade);
  Cloud(p, 620, 300, 140, Rgb(220, 150, 180), shade);
  Cloud(p, 900, 180, 170, lit, shade);
  Cloud(p, 1420, 250, 150, lit, shade);
  Cloud(p, 0, 235, 130, lit, shade, 220);
  Cloud(p, kScreenW, 330, 120, lit, shade, 220);
  // A long thin cloud across the first screen.
  Paint(p, 100, 290, 220, 22, Rgb(240, 160, 170), 200,
        [](double x, double y) { return std::hypot((x - 110) / 110, (y - 11) / 11) < 1; });
  for (const auto& [x, y, size] : {std::tuple{160, 118, 20}, {190, 104, 24}, {222, 120, 18}, {250, 100, 16},
                                   {300, 352, 22}, {332, 372, 18}, {1380, 140, 20}, {1410, 160, 16}}) {
    Bird(p, x, y, size, dark);
  }
  // A balloon drifting in the evening: a striped envelope over its basket.
  Paint(p, 368, 254, 64, 74, Rgb(230, 60, 50), 255,
        [](double x, double y) { return std::hypot((x - 32) / 32, (y - 36) / 36) < 1 || (y > 50 && std::abs(x - 32) < 72 - y); });
  Paint(p, 368, 254, 64, 74, Rgb(255, 210, 70), 255, [](double x, double y) {
    const bool inside = std::hypot((x - 32) / 32, (y - 36) / 36) < 1 || (y > 50 && std::abs(x - 32) < 72 - y);
    return inside && static_cast<int>(x / 10.7) % 2 == 1;
  });
  Paint(p, 391, 332, 18, 14, Rgb(120, 70, 40), 255, [](double, double) { return true; });
  // The new moon and two early stars.
  Paint(p, 574, 124, 52, 52, Rgb(255, 245, 200), 255,
        [](double x, double y) { return std::hypot(x - 26, y - 26) < 26 && std::hypot(x - 38, y - 20) > 21; });
  Star(p, 740, 60, 7, Rgb(255, 250, 220));
  Star(p, 520, 230, 6, Rgb(255, 250, 220));
  Tree(p, 200, 140, dark, Rgb(40, 35, 55));
  for (const int x : {360, 410, 458}) House(p, x, 44, Rgb(60, 45, 70), Rgb(45, 30, 50), Rgb(255, 210, 110));
  Tree(p, 612, 150, dark, Rgb(40, 35, 55));
  Tree(p, 1500, 170, dark, Rgb(40, 35, 55));
  Reeds(p, 0, 130, 40, dark);
  Reeds(p, 680, 120, 34, dark);
}

// Dusk by the brook (the fireflies' frames): a moonlit cloud, stars, two
// trees, a lantern and reeds.
void DuskScenery(SPixels& p) {
  const uint32_t silhouette = Rgb(15, 22, 30);
  Cloud(p, 200, 150, 150, Rgb(90, 100, 130), Rgb(50, 60, 90), 210);
  Paint(p, 340, 278, 140, 24, Rgb(80, 95, 120), 170,
        [](double x, double y) { return std::hypot((x - 70) / 70, (y - 12) / 12) < 1; });
  for (const auto& [x, y, r] : {std::tuple{380, 130, 6}, {420, 165, 5}, {445, 118, 4}, {560, 170, 5}, {585, 135, 6},
                                {612, 160, 4}, {640, 128, 6}, {668, 150, 5}, {730, 60, 5}, {700, 250, 4}}) {
    Star(p, x, y, r, Rgb(230, 235, 255));
  }
  Tree(p, 170, 250, silhouette, Rgb(25, 38, 45));
  Tree(p, 620, 220, silhouette, Rgb(25, 38, 45));
  Lamp(p, 400, 80, silhouette, Rgb(255, 190, 110));
  Reeds(p, 170, 90, 70, silhouette);
  Reeds(p, 500, 60, 50, silhouette);
}

// A winter night the story never shows: snow on the hills, moonlit clouds,
// stars and a shooting star, a ringed planet, a house with its lights on, a
// snowman, pines and a lamp.
void NightScenery(SPixels& p) {
  const uint32_t starlight = Rgb(240, 240, 255), pine = Rgb(20, 55, 45), snow = Rgb(235, 240, 250);
  for (int x = 0; x < p.w; ++x) {
    for (int y = HillTop(x) + 1; y < p.h; ++y) p.At(x, y) = Rgb(170 - (y - HillTop(x)) / 3, 180 - (y - HillTop(x)) / 3, 210);
  }
  Cloud(p, 70, 60, 100, Rgb(100, 105, 150), Rgb(55, 55, 95), 220);
  Cloud(p, 190, 150, 150, Rgb(115, 120, 165), Rgb(60, 60, 100), 230);
  Cloud(p, 200, 272, 170, Rgb(105, 110, 155), Rgb(55, 55, 95), 230);
  Cloud(p, 0, 400, 140, Rgb(100, 105, 150), Rgb(55, 55, 95), 220);
  Cloud(p, kScreenW, 150, 130, Rgb(115, 120, 165), Rgb(60, 60, 100), 220);
  for (const auto& [x, y, r] : {std::tuple{300, 55, 7}, {250, 90, 5}, {740, 40, 8}, {480, 215, 6}, {700, 250, 7},
                                {110, 220, 5}, {520, 40, 5}}) {
    Star(p, x, y, r, starlight);
  }
  // The shooting star: a streak widening to its bright head.
  Paint(p, 340, 100, 120, 80, starlight, 255, [](double x, double y) {
    const double t = x / 110, line = 10 + t * 55;
    return t > 0 && t < 1 && std::abs(y - line) < 0.8 + 4 * t;
  });
  Star(p, 452, 166, 16, starlight);
  Star(p, 378, 134, 5, starlight);
  Star(p, 428, 126, 4, starlight);
  // A ringed planet.
  Paint(p, 382, 282, 36, 36, Rgb(240, 205, 140), 255, [](double x, double y) { return std::hypot(x - 18, y - 18) < 18; });
  Paint(p, 362, 288, 76, 24, Rgb(230, 220, 190), 255, [](double x, double y) {
    const double d = std::hypot((x - 38) / 38, (y - 12) / 9);
    return d < 1 && d > 0.72 && !(y < 12 && std::hypot(x - 38, (y - 12) * 2) < 36);
  });
  Paint(p, 588, 263, 64, 64, Rgb(200, 200, 240), 110, [](double x, double y) { return std::hypot(x - 32, y - 32) < 32; });
  Star(p, 620, 295, 24, Rgb(255, 250, 220));
  House(p, 200, 110, Rgb(70, 60, 95), snow, Rgb(255, 220, 120), 110);
  // The snowman on the hill at column 400: body, head, eyes, a red scarf.
  const int ground = HillTop(400) + 6;
  Paint(p, 372, ground - 56, 56, 56, snow, 255, [](double x, double y) { return std::hypot(x - 28, y - 28) < 28; });
  Paint(p, 382, ground - 86, 36, 36, snow, 255, [](double x, double y) { return std::hypot(x - 18, y - 18) < 18; });
  Paint(p, 384, ground - 58, 32, 8, Rgb(210, 40, 50), 255, [](double, double) { return true; });
  for (const int ex : {393, 407}) Paint(p, ex - 2, ground - 74, 4, 4, Rgb(20, 20, 30), 255, [](double, double) { return true; });
  for (const auto& [x, height] : {std::pair{520, 120}, {745, 140}}) {
    const int tall = height;  // a plain copy: clang 14 cannot capture a structured binding
    const int foot = HillTop(x) + 8;
    Paint(p, x - tall / 3, foot - tall, 2 * (tall / 3), tall, pine, 255, [tall](double px, double py) {
      const double third = tall / 3.0, tier = std::fmod(py, tall / 3.0);
      return std::abs(px - third) < (tier + py / 3) * third / tall * 2.2 && py < tall - 10;
    });
    Paint(p, x - 4, foot - 14, 8, 14, Rgb(70, 50, 40), 255, [](double, double) { return true; });
  }
  Lamp(p, 600, 100, Rgb(30, 30, 45), Rgb(255, 230, 160));
}

SDwqPicture Jpeg(const SPixels& p, int x0, int w) {
  std::vector<uint32_t> part(static_cast<size_t>(w) * p.h);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < w; ++x) part[static_cast<size_t>(y) * w + x] = p.px[static_cast<size_t>(y) * p.w + x0 + x];
  SDwqPicture picture;
  picture.kind = '5';
  picture.width = w;
  picture.height = p.h;
  SJpegFixtureOptions options;
  options.quality = 90;
  picture.stream = EncodeJpeg(w, p.h, part.data(), options);
  return picture;
}

// A thumbnail of a kThumbW x kThumbH cell: the picture's left screen scaled
// down, in a thin light frame. With a band, the top band rows are a dark strip
// and the frame and the picture stand below it, the picture a little flatter
// and its top and bottom 40 rows left out.
SDwqPicture Thumbnail(const SPixels& p, int band = 0) {
  const int from = band > 0 ? 40 : 0, rows = kScreenH - 2 * from;
  SDwqPicture t = Blank(kThumbW, kThumbH);
  for (int y = 0; y < kThumbH; ++y) {
    for (int x = 0; x < kThumbW; ++x) {
      if (y < band) {
        Set(t, x, y, Rgb(25, 35, 60));
        continue;
      }
      const bool frame = x < 2 || y < band + 2 || x >= kThumbW - 2 || y >= kThumbH - 2;
      const int sourceY = from + (y - band) * rows / (kThumbH - band);
      const uint32_t c = p.px[static_cast<size_t>(sourceY) * p.w + x * kScreenW / kThumbW];
      Set(t, x, y, frame ? Rgb(240, 240, 240) : c);
    }
  }
  return t;
}

// A scene's thumbnail: the band takes the caption the scene grid prints there
// ("SelectScene": one line of 16 pixels at (2, 2) in the cell), so the frame
// runs clear of it.
constexpr int kSceneBand = 22;
SDwqPicture SceneThumbnail(const SPixels& p) { return Thumbnail(p, kSceneBand); }

// The cover of every cell that holds an item: a dark card with a keyhole,
// which a seen item's thumbnail hides.
SDwqPicture Cover() {
  SDwqPicture c = Blank(kThumbW, kThumbH);
  for (int y = 0; y < kThumbH; ++y) {
    for (int x = 0; x < kThumbW; ++x) {
      const bool frame = x < 2 || y < 2 || x >= kThumbW - 2 || y >= kThumbH - 2;
      const bool hole = std::hypot(x - kThumbW / 2, y - 42) < 9 || (std::abs(x - kThumbW / 2) < 4 && y > 42 && y < 66);
      Set(c, x, y, frame ? Rgb(120, 120, 140) : hole ? Rgb(20, 20, 30) : Rgb(50, 50, 70));
    }
  }
  return c;
}

// A gallery screen's backdrop with its heading.
SDwqPicture GalleryBackdrop(uint32_t from, uint32_t to, const char* heading) {
  SDwqPicture p = RingBackdrop(from, to, 400, 90);
  SLabelStyle style;
  style.pixelSize = 36;
  style.bold = true;
  DrawLabel(p, 0, 40, kScreenW, 60, heading, style);
  return p;
}

struct SCharaCell {
  uint32_t colour;
  const char* name;
};

// A character sheet: one w x h cell per character side by side, a panel in
// the character's colour (darkened as far as its white name needs) with a
// round portrait and the name under it.
SDwqPicture CharacterSheet(const std::vector<SCharaCell>& cells, int w, int h) {
  SDwqPicture s = Blank(w * static_cast<int>(cells.size()), h);
  SLabelStyle style;
  style.pixelSize = 22;
  for (size_t i = 0; i < cells.size(); ++i) {
    const uint32_t colour = DarkenedUnder(Rgb(255, 255, 255), cells[i].colour);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
        const double d = std::hypot(x - w / 2, y - h / 2 + 8) / (h / 3.0);
        const uint32_t c = frame ? Rgb(255, 255, 255) : d < 1.0 ? Scale(colour, 160) : colour;
        Set(s, static_cast<int>(i) * w + x, y, c, frame || d < 1.0 ? 255 : 210);
      }
    }
    DrawLabel(s, static_cast<int>(i) * w, h - 40, w, 30, cells[i].name, style);
  }
  return s;
}

// The scene gallery's hearts, four cells of 24 x 24: an outline (no marked
// scene seen), half filled (some), a star (no marked scenes, all seen), filled
// (all marked scenes seen).
SDwqPicture Hearts() {
  constexpr int kCell = 24;
  SDwqPicture p = Blank(4 * kCell, kCell);
  for (int cell = 0; cell < 4; ++cell) {
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const double u = (x - 11.5) / 10.0, v = (11.5 - y) / 10.0 + 0.25;
        const double f = std::pow(u * u + v * v - 1, 3) - u * u * v * v * v;
        const bool inside = f <= 0;
        const bool edge = inside && std::pow(u * u * 1.2 + v * v * 1.2 - 1, 3) - 1.728 * u * u * v * v * v > 0;
        if (cell == 2) {
          const double r = std::hypot(x - 11.5, y - 11.5), a = std::atan2(y - 11.5, x - 11.5);
          if (r < 5 + 5 * std::pow(std::abs(std::cos(2.5 * a)), 3)) Set(p, cell * kCell + x, y, Rgb(255, 230, 120));
          continue;
        }
        const bool filled = cell == 3 || (cell == 1 && x < kCell / 2);
        if (edge) Set(p, cell * kCell + x, y, Rgb(255, 255, 255));
        else if (inside && filled) Set(p, cell * kCell + x, y, Rgb(240, 70, 110));
      }
    }
  }
  return p;
}

bool WriteJpeg(const fs::path& path, const SPixels& p, std::string* error) {
  const SDwqPicture picture = Jpeg(p, 0, p.w);
  if (picture.stream.empty()) {
    if (error) *error = path.string() + ": the JPEG encoder gave nothing";
    return false;
  }
  return Write(path, picture, error);
}

// The digit strip on an opaque dark ground: the CG grid draws its variant
// counts ("2/2") over the thumbnails' bright corner, where white strokes alone
// sink into the sky. The cells abut, so the drawn cells make one plate.
SDwqPicture OnDarkGround(SDwqPicture strip) {
  for (size_t i = 0; i < strip.pixels.size(); ++i) {
    if (strip.mask[i] == 255) continue;
    strip.pixels[i] = Rgb(24, 28, 48);
    strip.mask[i] = 255;
  }
  return strip;
}

}  // namespace

SDwqPicture GalleryThumbnail(const SDwqPicture& picture) {
  if (picture.width != kScreenW || picture.height != kScreenH || picture.pixels.size() != size_t(kScreenW) * kScreenH) {
    return Blank(kThumbW, kThumbH);
  }
  return Thumbnail(SPixels{kScreenW, kScreenH, picture.pixels});
}

bool WriteDemoGallery(const fs::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const fs::path dwq = gameFolder / "dwq";
  // The morning meeting and its variant: she turns to the sun.
  SPixels morning = Scene(kScreenW, Rgb(120, 170, 240), Rgb(230, 240, 255), 640, 130, 50, Rgb(255, 250, 210));
  // The chilly morning's scene thumbnail: her on the hill under a clear sky.
  SPixels chilly = morning;
  Figure(chilly, 360, Rgb(70, 90, 170), Rgb(90, 50, 30));
  MorningScenery(morning);
  SPixels turned = morning;
  Figure(morning, 360, Rgb(70, 90, 170), Rgb(90, 50, 30));
  Figure(turned, 440, Rgb(200, 90, 120), Rgb(90, 50, 30));
  LongHair(morning, 360, Rgb(90, 50, 30));
  LongHair(turned, 440, Rgb(90, 50, 30));
  // The evening walk, wider than the screen: two tiles.
  SPixels walk = Scene(2 * kScreenW, Rgb(70, 40, 120), Rgb(250, 160, 90), 1250, 400, 70, Rgb(255, 210, 130));
  EveningScenery(walk);
  Figure(walk, 1000, Rgb(40, 30, 60), Rgb(30, 20, 20));
  // Fireflies over the brook, four frames.
  SPixels dusk = Scene(kScreenW, Rgb(20, 30, 60), Rgb(60, 80, 90), 120, 90, 30, Rgb(230, 230, 200));
  DuskScenery(dusk);
  // A night the story never shows.
  SPixels night = Scene(kScreenW, Rgb(5, 5, 30), Rgb(30, 30, 70), 600, 120, 40, Rgb(240, 240, 255));
  Lights(night, {{100, 80}, {220, 150}, {380, 60}, {480, 200}, {700, 260}}, 2, Rgb(255, 255, 255));
  NightScenery(night);

  struct SCG {
    const char* file;
    const SPixels* pixels;
  };
  for (const SCG& cg : {SCG{"cg/cg01a", &morning}, SCG{"cg/cg01b", &turned}, SCG{"cg/cg04", &night}}) {
    if (!WriteJpeg(dwq / (std::string(cg.file) + ".dwq"), *cg.pixels, error)) return false;
  }
  if (!Write(dwq / "cg" / "cg02.dwq", Jpeg(walk, 0, kScreenW), error) ||
      !Write(dwq / "cg" / "cg02_2.dwq", Jpeg(walk, kScreenW, kScreenW), error)) {
    return false;
  }
  for (int frame = 0; frame < 4; ++frame) {
    SPixels p = dusk;
    std::vector<std::pair<int, int>> flies;
    for (int k = 0; k < 6; ++k) flies.emplace_back(130 * k + 60 + 25 * frame, 380 - 40 * ((k + frame) % 3));
    Lights(p, flies, 5, Rgb(220, 255, 120));
    if (!WriteJpeg(dwq / "bg" / ("bganime" + std::to_string(frame + 1) + ".dwq"), p, error)) return false;
  }

  // Thumbnails: the CGs', the story's two skies (the scenery list) and the scenes'.
  const SPixels sky1 = Scene(kScreenW, Rgb(90, 150, 230), Rgb(200, 230, 255), 620, 140, 60, Rgb(255, 250, 220));
  const SPixels sky2 = Scene(kScreenW, Rgb(60, 40, 110), Rgb(250, 150, 90), 200, 420, 80, Rgb(255, 200, 120));
  SPixels firefly = dusk;
  Lights(firefly, {{200, 380}, {330, 340}, {460, 300}}, 5, Rgb(220, 255, 120));
  struct SThumb {
    const char* file;
    const SPixels* pixels;
  };
  for (const SThumb& t : {SThumb{"sys/sm/smcg01a", &morning}, SThumb{"sys/sm/smcg01b", &turned},
                          SThumb{"sys/sm/smcg02", &walk}, SThumb{"sys/sm/smcg03", &firefly},
                          SThumb{"sys/sm/smcg04", &night}, SThumb{"sys/sm/smbg01", &sky1},
                          SThumb{"sys/sm/smbg02", &sky2}}) {
    if (!Write(dwq / (std::string(t.file) + ".dwq"), Thumbnail(*t.pixels), error)) return false;
  }
  for (const SThumb& t : {SThumb{"sys/sc/sc01", &sky1}, SThumb{"sys/sc/sc02", &sky2}, SThumb{"sys/sc/sc03", &chilly}}) {
    if (!Write(dwq / (std::string(t.file) + ".dwq"), SceneThumbnail(*t.pixels), error)) return false;
  }

  const fs::path sys = dwq / "sys";
  const SNamedPicture screens[] = {
      {"cgm_bg", GalleryBackdrop(Rgb(60, 30, 70), Rgb(150, 100, 160), "CGギャラリー")},
      {"cg_bg", GalleryBackdrop(Rgb(40, 30, 70), Rgb(120, 100, 170), "CGギャラリー")},
      {"scenem_bg", GalleryBackdrop(Rgb(30, 50, 60), Rgb(100, 150, 150), "シーン回想")},
      {"scene_bg", GalleryBackdrop(Rgb(30, 40, 60), Rgb(100, 130, 170), "シーン回想")},
      {"ta_futa1", Cover()},
      {"ta_heart", Hearts()},
      {"ta_cgm_bt", CharacterSheet({{Rgb(200, 90, 120), "ひかり"}, {Rgb(80, 140, 200), "風景"}}, 240, 180)},
      {"ta_scenem_bt", CharacterSheet({{Rgb(200, 90, 120), "ひかり"}}, 240, 180)},
      {"ta_cg_cur", PointerFrame(kThumbW, kThumbH)},
      {"ta_scene_cur", PointerFrame(kThumbW, kThumbH, kSceneBand)},
      {"ta_cgm_cur", PointerFrame(240, 180)},
      {"ta_font_cg1", DigitStrip(16, 22, true)},
      {"ta_font_cgm1", DigitStrip(16, 22, true)},
      {"ta_sl_font3", OnDarkGround(DigitStrip(14, 18))},
  };
  return WriteNamed(sys, screens, error);
}

}  // namespace tsumugi::tools
