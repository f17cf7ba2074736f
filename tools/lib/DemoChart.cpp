#include "lib/DemoChart.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"
#include "lib/DwqWriter.h"

namespace tsumugi::tools {
namespace {

using namespace demo;

constexpr int kScreenW = 800, kScreenH = 600;

// A box with rounded corners and a border of 2 pixels.
void RoundBox(SDwqPicture& p, int x, int y, int w, int h, uint32_t fill, uint32_t border, int alpha = 255) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const int cx = std::min(i, w - 1 - i), cy = std::min(j, h - 1 - j);
      if (cx + cy < 4) continue;  // the corners cut off
      const bool edge = cx < 2 || cy < 2 || cx + cy < 6;
      Set(p, x + i, y + j, edge ? border : fill, edge ? 255 : alpha);
    }
  }
}

// A night sky from top to bottom colour, with a few stars.
SDwqPicture Sky(uint32_t top, uint32_t bottom, int seed) {
  SDwqPicture p = Blank(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      auto mix = [&](int shift) {
        const int a = static_cast<int>(top >> shift & 0xFF), b = static_cast<int>(bottom >> shift & 0xFF);
        return a + (b - a) * y / kScreenH;
      };
      Set(p, x, y, Rgb(mix(16), mix(8), mix(0)));
    }
  uint32_t s = static_cast<uint32_t>(seed);
  for (int i = 0; i < 90; ++i) {
    s = s * 1103515245u + 12345u;
    const int x = static_cast<int>(s >> 8) % kScreenW;
    s = s * 1103515245u + 12345u;
    const int y = static_cast<int>(s >> 8) % kScreenH;
    Set(p, x, y, Rgb(220, 225, 255));
  }
  return p;
}

// The centre tile: faint dots over a transparent square, drifting sideways.
SDwqPicture CentreTile() {
  constexpr int s = 100;
  SDwqPicture p = Blank(s, s);
  for (int k = 0; k < 6; ++k) {
    const int cx = 10 + k * 37 % 90, cy = 8 + k * 53 % 86;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) Set(p, cx + dx, cy + dy, Rgb(160, 200, 255), dx == 0 && dy == 0 ? 150 : 60);
  }
  return p;
}

// The block cells: four to a row, two rows, cell L for block L of chart 1.
SDwqPicture BlockSheet() {
  constexpr int w = kDemoChartCellW, h = kDemoChartCellH;
  SDwqPicture p = Blank(4 * w, 2 * h);
  struct SCell {
    int id;
    const char* name;
    uint32_t colour;
  } cells[] = {{1, "朝の空", Rgb(70, 120, 200)},
               {2, "散歩へ", Rgb(60, 150, 110)},
               {3, "上着を取りに", Rgb(150, 110, 60)},
               {4, "帰り道", Rgb(190, 90, 70)}};
  SLabelStyle style;
  style.pixelSize = 20;
  for (const SCell& c : cells) {
    const int x = c.id % 4 * w, y = c.id / 4 * h;
    RoundBox(p, x + 2, y + 2, w - 4, h - 4, c.colour, Scale(c.colour, 150));
    DrawLabel(p, x, y, w, h, c.name, style);
  }
  return p;
}

SDwqPicture UnseenCell() {
  SDwqPicture p = Blank(kDemoChartCellW, kDemoChartCellH);
  RoundBox(p, 2, 2, kDemoChartCellW - 4, kDemoChartCellH - 4, Rgb(50, 55, 70), Rgb(110, 115, 130), 220);
  SLabelStyle style;
  style.pixelSize = 20;
  style.colour = Rgb(160, 165, 180);
  DrawLabel(p, 0, 0, kDemoChartCellW, kDemoChartCellH, "？？？", style);
  return p;
}

// A frame of the cell's size, transparent inside.
SDwqPicture Frame(int w, int h, int thickness, uint32_t colour) {
  SDwqPicture p = Blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < thickness || y < thickness || x >= w - thickness || y >= h - thickness) Set(p, x, y, colour);
  return p;
}

SDwqPicture PartMark() {
  SDwqPicture p = Blank(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (std::abs(x - 6) + std::abs(y - 6) <= 5) Set(p, x, y, Rgb(255, 215, 80));
  return p;
}

SDwqPicture Panel(int w, int h, uint32_t colour, int alpha) {
  SDwqPicture p = Blank(w, h);
  RoundBox(p, 0, 0, w, h, colour, Scale(colour, 200), alpha);
  return p;
}

// The mini map's dots: other, complete, current, next.
SDwqPicture Dots() {
  SDwqPicture p = Blank(48, 4);
  const uint32_t colours[4] = {Rgb(130, 140, 160), Rgb(120, 220, 140), Rgb(255, 230, 90), Rgb(255, 255, 255)};
  for (int k = 0; k < 4; ++k) Box(p, k * 12, 0, 12, 4, colours[k]);
  return p;
}

SDwqPicture MiniMapBase() {
  SDwqPicture p = Panel(140, 230, Rgb(20, 30, 60), 200);
  SLabelStyle style;
  style.pixelSize = 16;
  DrawLabel(p, 0, 4, 140, 22, "全体図", style);
  return p;
}

SDwqPicture AchievementLabel() {
  SDwqPicture p = Panel(170, 80, Rgb(30, 40, 80), 200);
  SLabelStyle head;
  head.pixelSize = 18;
  DrawLabel(p, 0, 2, 170, 24, "達成度", head);
  SLabelStyle row;
  row.pixelSize = 15;
  DrawLabelLeft(p, 10, 28, 20, "全体", row);
  DrawLabelLeft(p, 10, 52, 20, "この章", row);
  DrawLabelLeft(p, 140, 28, 20, "%", row);
  DrawLabelLeft(p, 140, 52, 20, "%", row);
  return p;
}

// Digits 0-9 in cells of 11 x 18, a blank cell, a slash and a percent sign.
SDwqPicture ChartDigits() {
  SDwqPicture p = Blank(13 * 11, 18);
  SLabelStyle style;
  style.pixelSize = 16;
  style.shadow = false;
  const char* glyphs[13] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "", "/", "%"};
  for (int k = 0; k < 13; ++k)
    if (glyphs[k][0]) DrawLabel(p, k * 11, 0, 11, 18, glyphs[k], style);
  return p;
}

SDwqPicture Marker() {
  SDwqPicture p = Blank(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x <= y / 2; ++x) Set(p, x, y, Rgb(255, 230, 90));
  return p;
}

SDwqPicture DragCross() {
  SDwqPicture p = Blank(24, 24);
  for (int i = 2; i < 22; ++i) {
    Box(p, 11, i, 2, 1, Rgb(255, 255, 255));
    Box(p, i, 11, 1, 2, Rgb(255, 255, 255));
  }
  return p;
}

SDwqPicture Dialog() {
  SDwqPicture p = Panel(340, 150, Rgb(40, 45, 90), 235);
  SLabelStyle style;
  style.pixelSize = 20;
  DrawLabel(p, 0, 20, 340, 50, "この場面からやり直しますか？", style);
  return p;
}

}  // namespace

bool WriteDemoChartPictures(const std::filesystem::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const std::filesystem::path sys = gameFolder / "dwq" / "sys";
  struct {
    const char* name;
    SDwqPicture picture;
  } pictures[] = {
      {"chart_back1_1", Sky(Rgb(10, 14, 40), Rgb(30, 40, 90), 7)},
      {"chart_back1_2", Sky(Rgb(30, 40, 90), Rgb(60, 50, 100), 11)},
      {"ta_chart_center1", CentreTile()},
      {"ta_chart_button1_1", BlockSheet()},
      {"ta_chart_button0", UnseenCell()},
      {"ta_chart_buttoncur", Frame(kDemoChartCellW, kDemoChartCellH, 4, Rgb(255, 230, 90))},
      {"ta_compmark", PartMark()},
      {"ta_chart_meswin1", Panel(520, 110, Rgb(20, 25, 60), 215)},
      {"ta_chart_minimap01", Dots()},
      {"ta_chart_minimap02", MiniMapBase()},
      {"ta_chart_minimap03", Frame(120, 44, 2, Rgb(255, 255, 255))},
      {"ta_chart_comp", AchievementLabel()},
      {"ta_chart_font01", ChartDigits()},
      {"ta_chartmap_cur01", Marker()},
      {"chart_tab", ButtonSheet(120, 32, Rgb(70, 90, 150), "第一章", true, 16)},
      {"ta_capture", DragCross()},
      {"ta_dialog_4", Dialog()},
      {"chart_yes", ButtonSheet(120, 36, Rgb(60, 130, 90), "はい")},
      {"chart_no", ButtonSheet(120, 36, Rgb(150, 60, 60), "いいえ")},
  };
  for (const auto& p : pictures) {
    if (!Write(sys / (std::string(p.name) + ".dwq"), p.picture, error)) return false;
  }
  return true;
}

}  // namespace tsumugi::tools
