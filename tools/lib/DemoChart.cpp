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

// A label style of that size.
SLabelStyle Sized(int pixelSize) {
  SLabelStyle style;
  style.pixelSize = pixelSize;
  return style;
}

// A block's seen mark stands at the left end of its cell ("selectchart":
// "compPrintX", "compPrintY"; "ta_compmark" is 12 x 12), and the cell's name
// is centred in the rest, so that the longest name keeps clear of the mark.
constexpr int kMarkX = 8, kMarkSize = 12, kNameLeft = kMarkX + kMarkSize + 2;

// A rounded cell at (x, y) of w x h with its name in the part right of the mark.
void NamedCell(SDwqPicture& p, int x, int y, int w, int h, uint32_t fill, uint32_t border, int alpha,
               const char* name, const SLabelStyle& style) {
  RoundBox(p, x + 2, y + 2, w - 4, h - 4, fill, border, alpha);
  DrawLabel(p, x + kNameLeft, y, w - kNameLeft - 4, h, name, style);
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
// Each colour is dark enough for its white name to read clearly, also when
// the pointer or the next block's pulse makes the cell larger.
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
  for (const SCell& c : cells) {
    const uint32_t fill = DarkenedUnder(Rgb(255, 255, 255), c.colour);
    NamedCell(p, c.id % 4 * w, c.id / 4 * h, w, h, fill, Scale(fill, 150), 255, c.name, Sized(20));
  }
  return p;
}

SDwqPicture UnseenCell() {
  SDwqPicture p = Blank(kDemoChartCellW, kDemoChartCellH);
  SLabelStyle style = Sized(20);
  style.colour = Rgb(160, 165, 180);
  NamedCell(p, 0, 0, kDemoChartCellW, kDemoChartCellH, Rgb(50, 55, 70), Rgb(110, 115, 130), 220, "？？？", style);
  return p;
}

SDwqPicture PartMark() {
  SDwqPicture p = Blank(kMarkSize, kMarkSize);
  for (int y = 0; y < kMarkSize; ++y)
    for (int x = 0; x < kMarkSize; ++x)
      if (std::abs(x - 6) + std::abs(y - 6) <= 5) Set(p, x, y, Rgb(255, 215, 80));
  return p;
}

SDwqPicture Panel(int w, int h, uint32_t colour, int alpha) {
  SDwqPicture p = Blank(w, h);
  RoundBox(p, 0, 0, w, h, colour, Scale(colour, 200), alpha);
  return p;
}

// A panel with a title of that size across it from titleY, titleH high.
SDwqPicture TitledPanel(int w, int h, uint32_t colour, int alpha, int titleY, int titleH, int pixelSize,
                        const char* title) {
  SDwqPicture p = Panel(w, h, colour, alpha);
  DrawLabel(p, 0, titleY, w, titleH, title, Sized(pixelSize));
  return p;
}

// The mini map's dots: other, complete, current, and next in the colour of the
// links that lead on (it blinks, apart from the white window frame).
SDwqPicture Dots() {
  SDwqPicture p = Blank(48, 4);
  const uint32_t colours[4] = {Rgb(130, 140, 160), Rgb(120, 220, 140), Rgb(255, 230, 90), Rgb(72, 148, 255)};
  for (int k = 0; k < 4; ++k) Box(p, k * 12, 0, 12, 4, colours[k]);
  return p;
}

SDwqPicture AchievementLabel() {
  SDwqPicture p = TitledPanel(170, 80, Rgb(30, 40, 80), 200, 2, 24, 18, "達成度");
  const SLabelStyle row = Sized(15);
  DrawLabelLeft(p, 10, 28, 20, "全体", row);
  DrawLabelLeft(p, 10, 52, 20, "この章", row);
  DrawLabelLeft(p, 140, 28, 20, "%", row);
  DrawLabelLeft(p, 140, 52, 20, "%", row);
  return p;
}

// Digits 0-9 in cells of 11 x 18, a blank cell, a slash and a percent sign.
SDwqPicture ChartDigits() {
  SDwqPicture p = Blank(13 * 11, 18);
  SLabelStyle style = Sized(16);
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

}  // namespace

bool WriteDemoChartPictures(const std::filesystem::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const std::filesystem::path sys = gameFolder / "dwq" / "sys";
  const SNamedPicture pictures[] = {
      {"chart_back1_1", Sky(Rgb(10, 14, 40), Rgb(30, 40, 90), 7)},
      {"chart_back1_2", Sky(Rgb(30, 40, 90), Rgb(60, 50, 100), 11)},
      {"ta_chart_center1", CentreTile()},
      {"ta_chart_button1_1", BlockSheet()},
      {"ta_chart_button0", UnseenCell()},
      {"ta_chart_buttoncur", Outline(kDemoChartCellW, kDemoChartCellH, 4, Rgb(255, 230, 90))},
      {"ta_compmark", PartMark()},
      {"ta_chart_meswin1", Panel(520, 76, Rgb(20, 25, 60), 215)},
      {"ta_chart_minimap01", Dots()},
      {"ta_chart_minimap02", TitledPanel(140, 230, Rgb(20, 30, 60), 200, 4, 22, 16, "全体図")},
      {"ta_chart_minimap03", Outline(120, 44, 2, Rgb(255, 255, 255))},
      {"ta_chart_comp", AchievementLabel()},
      {"ta_chart_font01", ChartDigits()},
      {"ta_chartmap_cur01", Marker()},
      {"chart_tab", ButtonSheet(120, 32, Rgb(70, 90, 150), "第一章", true, 16)},
      {"ta_capture", DragCross()},
      // The dialog stands in the bottom left corner, under the mini map,
      // where no block of the chart stands ("selectchart": "dialogX" 8,
      // "dialogY" 384), so the block it asks about stays in sight.
      {"ta_dialog_4", TitledPanel(330, 128, Rgb(40, 45, 90), 235, 12, 50, 20, "この場面からやり直しますか？")},
      {"chart_yes", ButtonSheet(120, 36, Rgb(60, 130, 90), "はい")},
      {"chart_no", ButtonSheet(120, 36, Rgb(150, 60, 60), "いいえ")},
  };
  return WriteNamed(sys, pictures, error);
}

}  // namespace tsumugi::tools
