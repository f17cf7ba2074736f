#include "lib/DemoConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"
#include "lib/DwqWriter.h"

namespace tsumugi::tools {
namespace {

using namespace demo;

namespace fs = std::filesystem;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// The configuration backdrop: a dark blue blend with the screen's name, a
// panel behind the controls and, on every row, the setting's name and a
// groove where its slider's bar fills in.
SDwqPicture Backdrop() {
  SDwqPicture p = Blank(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) Set(p, x, y, Rgb(20 + y / 20, 30 + y / 16, 70 + y / 10));
  SLabelStyle heading;
  heading.pixelSize = 32;
  heading.bold = true;
  DrawLabelLeft(p, 40, 14, 48, "設定", heading);
  Box(p, 220, 80, 480, 380, Rgb(30, 40, 80));
  const int rows[] = {110, 150, 210, 250, 290, 350};
  const char* const names[] = {"文字の速さ", "オートの速さ", "音楽", "効果音", "音声", "窓の濃さ"};
  SLabelStyle name;
  name.pixelSize = 18;
  for (int r = 0; r < 6; ++r) {
    Box(p, 358, rows[r] - 2, kDemoSliderW + 4, kDemoSliderH + 4, Rgb(70, 80, 120));
    Box(p, 360, rows[r], kDemoSliderW, kDemoSliderH, Rgb(10, 12, 30));
    DrawLabelLeft(p, 236, rows[r], kDemoSliderH, names[r], name);
  }
  DrawLabelLeft(p, 236, 410, 30, "画面", name);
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

// The name entry's dialog: an opaque card with a border, the question above
// the field where the typed name stands; nothing of the screen behind shows
// through it.
SDwqPicture Dialog() {
  SDwqPicture p = Blank(kDemoDialogW, kDemoDialogH);
  for (int y = 0; y < kDemoDialogH; ++y)
    for (int x = 0; x < kDemoDialogW; ++x) {
      const bool border = x < 3 || y < 3 || x >= kDemoDialogW - 3 || y >= kDemoDialogH - 3;
      Set(p, x, y, border ? Rgb(200, 210, 250) : Rgb(30, 40, 90));
    }
  SLabelStyle ask;
  ask.pixelSize = 18;
  DrawLabel(p, 0, 10, kDemoDialogW, 26, "あなたの名前を入れてください", ask);
  Box(p, 40, 40, kDemoDialogW - 80, 40, Rgb(10, 10, 30), 255);
  return p;
}

}  // namespace

bool WriteDemoConfigPictures(const fs::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const fs::path sys = gameFolder / "dwq" / "sys";
  const uint32_t off = Rgb(90, 90, 110), on = Rgb(60, 140, 90), mode = Rgb(60, 90, 150);
  const SNamedPicture pictures[] = {
      {"cf_bg", Backdrop()},
      {"ta_opt_bar", SliderBar()},
      {"cf_off", ButtonSheet(60, 20, off, "OFF", false, 14)},
      {"cf_on", ButtonSheet(60, 20, on, "ON", true, 14)},
      {"cf_window", ButtonSheet(140, 30, mode, "ウィンドウ", false, 16)},
      {"cf_window_on", ButtonSheet(140, 30, mode, "ウィンドウ", true, 16)},
      {"cf_full", ButtonSheet(140, 30, mode, "フルスクリーン", false, 16)},
      {"cf_full_on", ButtonSheet(140, 30, mode, "フルスクリーン", true, 16)},
      {"cf_back", ButtonSheet(120, 36, Rgb(150, 60, 60), "戻る")},
      {"ni_dialog", Dialog()},
      {"ni_ok", ButtonSheet(100, 30, Rgb(60, 140, 90), "決定")},
  };
  return WriteNamed(sys, pictures, error);
}

}  // namespace tsumugi::tools
