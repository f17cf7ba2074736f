#include "lib/DemoTitle.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DwqWriter.h"

namespace tsumugi::tools {
namespace {

using namespace demo;

constexpr int32_t kScreenW = 800;
constexpr int32_t kScreenH = 600;

// A full-screen picture: a diagonal blend between two colours with rings
// around a centre.
SDwqPicture Backdrop(uint32_t from, uint32_t to, int cx, int cy) {
  SDwqPicture p;
  p.kind = '2';
  p.width = kScreenW;
  p.height = kScreenH;
  p.pixels.resize(static_cast<size_t>(kScreenW) * kScreenH);
  p.mask.assign(p.pixels.size(), 255);
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const int t = (x + y) * 100 / (kScreenW + kScreenH);
      auto mix = [&](int shift) {
        const int a = static_cast<int>(from >> shift & 0xFF), b = static_cast<int>(to >> shift & 0xFF);
        return a + (b - a) * t / 100;
      };
      const double d = std::hypot(x - cx, y - cy);
      const int ring = static_cast<int>(d) % 60 < 4 ? 30 : 0;
      p.pixels[static_cast<size_t>(y) * kScreenW + x] = Rgb(mix(16) + ring, mix(8) + ring, mix(0) + ring);
    }
  }
  return p;
}

// A button sheet of four cells of w x h: a rounded bar in the colour, lighter
// when pointed at, darker when clicked, grey when disabled, with `marks`
// small squares on its left so the buttons can be told apart.
SDwqPicture ButtonSheet(int w, int h, uint32_t colour, int marks) {
  SDwqPicture p;
  p.kind = '2';
  p.width = w * 4;
  p.height = h;
  p.pixels.resize(static_cast<size_t>(p.width) * h);
  p.mask.resize(p.pixels.size());
  const uint32_t looks[4] = {colour, Scale(colour, 130), Scale(colour, 70), Rgb(110, 110, 110)};
  const double radius = h / 2.0;
  for (int cell = 0; cell < 4; ++cell) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Distance outside the rounded bar (negative inside).
        const double cx = x < radius ? radius : (x > w - radius ? w - radius : x);
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - radius) - (radius - 1);
        const int m = d <= 0 ? 255 : (d >= 1 ? 0 : static_cast<int>((1 - d) * 255));
        uint32_t c = looks[cell];
        const int markX = x - static_cast<int>(radius);
        if (y >= h / 3 && y < h - h / 3 && markX >= 0 && markX < marks * 10 && markX % 10 < 6) c = Rgb(255, 255, 255);
        const size_t i = static_cast<size_t>(y) * p.width + cell * w + x;
        p.pixels[i] = c;
        p.mask[i] = static_cast<uint8_t>(m);
      }
    }
  }
  return p;
}

// A translucent panel with a lighter border.
SDwqPicture Panel(int w, int h, uint32_t colour, int opacity) {
  SDwqPicture p;
  p.kind = '2';
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<size_t>(w) * h);
  p.mask.resize(p.pixels.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      const size_t i = static_cast<size_t>(y) * w + x;
      p.pixels[i] = border ? Scale(colour, 160) : colour;
      p.mask[i] = static_cast<uint8_t>(border ? 255 : opacity);
    }
  }
  return p;
}

}  // namespace

bool WriteDemoTitlePictures(const std::string& gameFolder, std::string* error) {
  const std::filesystem::path sys = std::filesystem::path(gameFolder) / "dwq" / "sys";
  if (!Write(sys / "logo1.dwq", Backdrop(Rgb(250, 250, 250), Rgb(200, 220, 250), 400, 300), error)) return false;
  if (!Write(sys / "title_bg.dwq", Backdrop(Rgb(30, 40, 90), Rgb(160, 90, 140), 400, 200), error)) return false;
  const struct {
    const char* name;
    uint32_t colour;
    int marks;
  } titleButtons[] = {{"title_start", Rgb(60, 140, 90), 1},
                      {"title_load", Rgb(60, 100, 160), 2},
                      {"title_config", Rgb(150, 110, 50), 3},
                      {"title_quit", Rgb(150, 60, 60), 4}};
  for (const auto& b : titleButtons) {
    if (!Write(sys / (std::string(b.name) + ".dwq"), ButtonSheet(200, 40, b.colour, b.marks), error)) return false;
  }
  // The system menu: its base, nine items and the yes/no dialog.
  if (!Write(sys / "ta_menulistbase.dwq", Panel(205, 300, Rgb(20, 30, 60), 190), error)) return false;
  for (int i = 1; i <= 9; ++i) {
    const uint32_t colour = Rgb(40 + 20 * i, 90, 200 - 12 * i);
    const std::string name = "sm_item" + std::to_string(i) + ".dwq";
    if (!Write(sys / name, ButtonSheet(180, 26, colour, i), error)) return false;
  }
  if (!Write(sys / "ta_dialog3.dwq", Panel(340, 145, Rgb(30, 30, 50), 220), error)) return false;
  if (!Write(sys / "sm_yes.dwq", ButtonSheet(100, 30, Rgb(60, 140, 90), 1), error)) return false;
  if (!Write(sys / "sm_no.dwq", ButtonSheet(100, 30, Rgb(150, 60, 60), 2), error)) return false;
  return true;
}

}  // namespace tsumugi::tools
