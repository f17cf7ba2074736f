#include "lib/DemoConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "lib/DemoDrawing.h"
#include "lib/DwqWriter.h"

namespace tsumugi::tools {
namespace {

using namespace demo;

namespace fs = std::filesystem;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// The configuration backdrop: a dark blue blend, a panel behind the controls
// and a groove where each slider's bar fills in. Every row has a small mark
// of its own at the left (1 to 6 dots: message speed, auto speed, music,
// sound, voice, window opacity) in place of a label.
SDwqPicture Backdrop() {
  SDwqPicture p = Blank(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) Set(p, x, y, Rgb(20 + y / 20, 30 + y / 16, 70 + y / 10));
  Box(p, 220, 80, 480, 380, Rgb(30, 40, 80));
  const int rows[] = {110, 150, 210, 250, 290, 350};
  for (int r = 0; r < 6; ++r) {
    Box(p, 358, rows[r] - 2, kDemoSliderW + 4, kDemoSliderH + 4, Rgb(70, 80, 120));
    Box(p, 360, rows[r], kDemoSliderW, kDemoSliderH, Rgb(10, 12, 30));
    for (int d = 0; d <= r; ++d) Box(p, 240 + d * 8, rows[r] + 7, 5, 5, Rgb(220, 220, 240));
  }
  return p;
}

// The slider bar: a warm blend from left to right, lighter along its top.
SDwqPicture SliderBar() {
  SDwqPicture p = Blank(kDemoSliderW, kDemoSliderH);
  for (int y = 0; y < kDemoSliderH; ++y)
    for (int x = 0; x < kDemoSliderW; ++x) {
      const int light = y < 4 ? 40 : 0;
      Set(p, x, y, Rgb(200 + light, 110 + x * 100 / kDemoSliderW + light, 40 + light));
    }
  return p;
}

// A button sheet of four cells side by side (normal, pointed at, clicked,
// disabled): a rounded bar with `marks` white squares on its left; a lit
// button (on) has a bright rim.
SDwqPicture ButtonSheet(int w, int h, uint32_t colour, int marks, bool lit) {
  SDwqPicture p = Blank(w * 4, h);
  const uint32_t looks[4] = {colour, Scale(colour, 135), Scale(colour, 70), Rgb(110, 110, 110)};
  const double radius = h / 2.0;
  for (int cell = 0; cell < 4; ++cell) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const double cx = x < radius ? radius : (x > w - radius ? w - radius : x);
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - radius) - (radius - 1);
        const int m = d <= 0 ? 255 : (d >= 1 ? 0 : static_cast<int>((1 - d) * 255));
        uint32_t c = looks[cell];
        if (lit && d > -2.5) c = Rgb(255, 230, 140);
        const int markX = x - static_cast<int>(radius);
        if (y >= h / 3 && y < h - h / 3 && markX >= 0 && markX < marks * 10 && markX % 10 < 6) c = Rgb(255, 255, 255);
        Set(p, cell * w + x, y, c, m);
      }
    }
  }
  return p;
}

// The name entry's dialog: a translucent card with a border and the field
// where the typed name stands.
SDwqPicture Dialog() {
  SDwqPicture p = Blank(kDemoDialogW, kDemoDialogH);
  for (int y = 0; y < kDemoDialogH; ++y)
    for (int x = 0; x < kDemoDialogW; ++x) {
      const bool border = x < 3 || y < 3 || x >= kDemoDialogW - 3 || y >= kDemoDialogH - 3;
      Set(p, x, y, border ? Rgb(200, 210, 250) : Rgb(30, 40, 90), border ? 255 : 220);
    }
  Box(p, 40, 40, kDemoDialogW - 80, 40, Rgb(10, 10, 30), 255);
  return p;
}

}  // namespace

bool WriteDemoConfigPictures(const fs::path& gameFolder, std::string* error) {
  const fs::path sys = gameFolder / "dwq" / "sys";
  const uint32_t off = Rgb(90, 90, 110), on = Rgb(60, 140, 90), mode = Rgb(60, 90, 150);
  struct {
    const char* name;
    SDwqPicture picture;
  } pictures[] = {
      {"cf_bg", Backdrop()},
      {"ta_opt_bar", SliderBar()},
      {"cf_off", ButtonSheet(60, 20, off, 0, false)},
      {"cf_on", ButtonSheet(60, 20, on, 1, true)},
      {"cf_window", ButtonSheet(140, 30, mode, 1, false)},
      {"cf_window_on", ButtonSheet(140, 30, mode, 1, true)},
      {"cf_full", ButtonSheet(140, 30, mode, 2, false)},
      {"cf_full_on", ButtonSheet(140, 30, mode, 2, true)},
      {"cf_back", ButtonSheet(120, 36, Rgb(150, 60, 60), 1, false)},
      {"ni_dialog", Dialog()},
      {"ni_ok", ButtonSheet(100, 30, Rgb(60, 140, 90), 1, false)},
  };
  for (const auto& p : pictures) {
    if (!Write(sys / (std::string(p.name) + ".dwq"), p.picture, error)) return false;
  }
  return true;
}

}  // namespace tsumugi::tools
