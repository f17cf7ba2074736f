#include "lib/DemoScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <system_error>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"
#include "lib/DwqWriter.h"
#include "lib/OggFixtures.h"
#include "lib/ToolFiles.h"
#include "lib/VawWriter.h"

namespace tsumugi::tools {
namespace {

using namespace demo;

namespace fs = std::filesystem;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// A translucent panel with a lighter, opaque border of 3 pixels.
SDwqPicture Panel(int w, int h, uint32_t colour, int opacity) {
  SDwqPicture p = Blank(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      Set(p, x, y, border ? Scale(colour, 170) : colour, border ? 255 : opacity);
    }
  }
  return p;
}

// A full-screen backdrop: a vertical blend with faint diagonal stripes.
SDwqPicture Backdrop(uint32_t top, uint32_t bottom) {
  SDwqPicture p = Blank(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      auto mix = [&](int shift) {
        const int a = static_cast<int>(top >> shift & 0xFF), b = static_cast<int>(bottom >> shift & 0xFF);
        return a + (b - a) * y / kScreenH;
      };
      const int stripe = (x + y) % 48 < 6 ? 14 : 0;
      Set(p, x, y, Rgb(mix(16) + stripe, mix(8) + stripe, mix(0) + stripe));
    }
  }
  return p;
}

// The click-wait cursor: a strip of four cells, a downward triangle that
// bobs by two pixels a cell.
SDwqPicture WaitCursor() {
  const int c = kDemoCursorCell;
  SDwqPicture p = Blank(c * kDemoCursorCells, c);
  const int bob[kDemoCursorCells] = {0, 2, 4, 2};
  for (int cell = 0; cell < kDemoCursorCells; ++cell) {
    for (int row = 0; row < 12; ++row) {
      const int half = 10 - row * 10 / 12;
      for (int dx = -half; dx <= half; ++dx) {
        const bool edge = dx == -half || dx == half || row == 0;
        Set(p, cell * c + c / 2 + dx, 6 + bob[cell] + row, edge ? Rgb(40, 60, 120) : Rgb(250, 230, 120));
      }
    }
  }
  return p;
}

// The drawn mouse cursor: an arrow with its point at the top-left pixel,
// white with a dark outline.
SDwqPicture MouseArrow() {
  static const char* const kRows[] = {
      "X",           "XX",          "X.X",          "X..X",        "X...X",       "X....X",
      "X.....X",     "X......X",    "X.......X",    "X........X",  "X.....XXXXX", "X..X..X",
      "X.X X..X",    "XX  X..X",    "X    X..X",    "     X..X",   "      XX",
  };
  SDwqPicture p = Blank(kDemoMouseCell, kDemoMouseCell);
  int y = 0;
  for (const char* row : kRows) {
    for (int x = 0; row[x]; ++x) {
      if (row[x] == 'X') Set(p, x, y, Rgb(20, 20, 40));
      if (row[x] == '.') Set(p, x, y, Rgb(255, 255, 255));
    }
    ++y;
  }
  return p;
}

// The choice cursor: frames stacked downwards, a highlight bar whose glow
// rises and falls.
SDwqPicture ChoiceCursor() {
  const int w = kDemoChoiceCursorW, h = kDemoChoiceCursorH;
  SDwqPicture p = Blank(w, h * kDemoChoiceCursorFrames);
  const int glow[kDemoChoiceCursorFrames] = {90, 120, 150, 120};
  for (int f = 0; f < kDemoChoiceCursorFrames; ++f) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool border = y < 2 || y >= h - 2 || x < 2 || x >= w - 2;
        Set(p, x, f * h + y, border ? Rgb(255, 230, 150) : Rgb(glow[f], glow[f] / 2 + 60, 40), border ? 255 : 150);
      }
    }
  }
  return p;
}

// The frame drawn under a save slot: a translucent card with a border, the
// thumbnail's place cut out darker.
SDwqPicture SlotFrame(uint32_t colour) {
  SDwqPicture p = Panel(232, 150, colour, 170);
  Box(p, 6, 6, 136, 104, Rgb(10, 10, 20), 220);
  return p;
}

// The quick slot's frame: warmer, and named beside the thumbnail, below the
// slot number, the game date and its weekday ("dataFile" draws them at
// x 148 from y 12 to 82), so that the name stands clear of them.
SDwqPicture QuickSlotFrame() {
  SDwqPicture p = SlotFrame(Rgb(110, 60, 40));
  SLabelStyle style;
  style.pixelSize = 15;
  DrawLabel(p, 142, 88, 90, 24, "クイック", style);
  return p;
}

// A label on a rounded-off panel of its own, one cell of a sheet: the panel
// in the colour with a lighter border, the words in the middle.
void LabelCell(SDwqPicture& sheet, int top, int w, int h, uint32_t colour, const char* words, int pixelSize) {
  const SDwqPicture panel = Panel(w, h, colour, 235);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The corners cut off, so that the panel reads as a tag.
      const bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
      if (!corner) Set(sheet, x, top + y, panel.pixels[size_t(y) * w + x], panel.mask[size_t(y) * w + x]);
    }
  }
  SLabelStyle style;
  style.pixelSize = pixelSize;
  DrawLabel(sheet, 0, top, w, h, words, style);
}

// The notices ("notice"): a quick load's word above a quick save's, one cell
// each, the kinds "loadNoticeNumber" 1 and "saveNoticeNumber" 2 of "game".
SDwqPicture NoticeSheet() {
  SDwqPicture p = Blank(kDemoNoticeW, 2 * kDemoNoticeH);
  LabelCell(p, 0, kDemoNoticeW, kDemoNoticeH, Rgb(40, 70, 140), "ロードしました", 20);
  LabelCell(p, kDemoNoticeH, kDemoNoticeW, kDemoNoticeH, Rgb(40, 120, 80), "セーブしました", 20);
  return p;
}

// The mark of the slot saved last ("dataFile", "lastSelectFlag" of "save"):
// the save notice's word on a small tag.
SDwqPicture LastSaveMark() {
  SDwqPicture p = Blank(kDemoLastSaveW, kDemoLastSaveH);
  LabelCell(p, 0, kDemoLastSaveW, kDemoLastSaveH, Rgb(40, 120, 80), "セーブしました", 12);
  return p;
}

// The bad mark ("dataFile", "fileNameBad" at "badPrintX", "badPrintY"): over
// the thumbnail's place of a slot whose file cannot be loaded (one that stands
// there but cannot be read, or a save from a program version the game cannot
// load), a dark plate with a red border, a no-entry sign and the words
// "読み込めない ファイル", so the slot reads neither as empty nor as a save to
// load.
SDwqPicture BadSlotMark() {
  const int w = kDemoBadMarkW, h = kDemoBadMarkH;
  const uint32_t red = Rgb(220, 70, 70);
  SDwqPicture p = Blank(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
      const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      if (!corner) Set(p, x, y, border ? red : Rgb(34, 14, 20), border ? 255 : 235);
    }
  }
  // The sign: a ring with a bar from its top left to its bottom right.
  constexpr double cx = 66, cy = 32, outer = 19, inner = 14.5;
  SoftShape(p.pixels.data(), p.mask.data(), w, h, 0, 0, w, h, red, 255, [&](double x, double y) {
    const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
    return (d <= outer && d >= inner) || (d < inner && std::abs(dx - dy) <= 3.2);
  });
  SLabelStyle style;
  style.pixelSize = 16;
  style.bold = true;
  DrawLabel(p, 0, 56, w, 20, "読み込めない", style);
  DrawLabel(p, 0, 76, w, 20, "ファイル", style);
  return p;
}

std::vector<int16_t> Brook(int rate) {
  // One second whose partials all complete whole periods, so the loop joins
  // without a click: a murmur of three soft tones with a slow swell.
  std::vector<int16_t> pcm(static_cast<size_t>(rate));
  for (int i = 0; i < rate; ++i) {
    const double t = double(i) / rate;
    const double swell = 0.75 + 0.25 * std::sin(2 * std::numbers::pi * 2 * t);
    const double v = 0.5 * std::sin(2 * std::numbers::pi * 330 * t) + 0.3 * std::sin(2 * std::numbers::pi * 495 * t) +
                     0.2 * std::sin(2 * std::numbers::pi * 660 * t);
    pcm[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * swell * 9000));
  }
  return pcm;
}

}  // namespace

// A screen's backdrop with its name in the top left corner.
SDwqPicture Headed(SDwqPicture p, const char* heading) {
  SLabelStyle style;
  style.pixelSize = 32;
  style.bold = true;
  DrawLabelLeft(p, 40, 14, 48, heading, style);
  return p;
}

bool WriteDemoScreens(const fs::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const fs::path sys = gameFolder / "dwq" / "sys";
  const SNamedPicture pictures[] = {
      {"namewin", Panel(200, 40, Rgb(40, 50, 110), 200)},
      {"mes_cur", WaitCursor()},
      {"demo_mouse", MouseArrow()},
      {"opt_button", ButtonSheet(72, 28, Rgb(70, 90, 150), "メニュー", false, 15)},
      // The choice window stands where the message window does ("SelectMessage",
      // "messageWindow": 760 x 160 at (20, 428)), under the button bar above it.
      {"sel_win", Panel(760, 160, Rgb(20, 40, 70), 190)},
      {"sel_cursor", ChoiceCursor()},
      {"save_bg", Headed(Backdrop(Rgb(30, 60, 50), Rgb(90, 150, 120)), "セーブ")},
      {"load_bg", Headed(Backdrop(Rgb(30, 40, 80), Rgb(100, 120, 180)), "ロード")},
      {"slot_base", SlotFrame(Rgb(30, 40, 70))},
      {"slot_quick", QuickSlotFrame()},
      {"ta_sl_font", DigitStrip(kDemoDigitW, kDemoDigitH)},
      {"ta_lastsave", LastSaveMark()},
      {"slot_bad", BadSlotMark()},
      {"ta_notice", NoticeSheet()},
      {"sl_back", ButtonSheet(120, 36, Rgb(150, 60, 60), "戻る")},
      {"sl_up", ButtonSheet(60, 36, Rgb(60, 110, 150), "前へ", false, 18)},
      {"sl_down", ButtonSheet(60, 36, Rgb(60, 110, 150), "次へ", false, 18)},
  };
  if (!WriteNamed(sys, pictures, error)) return false;
  constexpr int kRate = 22050;
  const fs::path brook = gameFolder / "vaw" / "se" / "brook.vaw";
  std::error_code ec;
  fs::create_directories(brook.parent_path(), ec);
  std::vector<uint8_t> bytes = BuildPcmVaw(1, kRate, 16, PcmBytes(Brook(kRate)));
  if (bytes.empty() || !WriteWholeFile(brook.string(), bytes)) {
    if (error) *error = "cannot write " + brook.string();
    return false;
  }
  return true;
}

}  // namespace tsumugi::tools
