#include "lib/DemoSelect.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"

namespace tsumugi::tools {
namespace {

using namespace demo;
namespace fs = std::filesystem;

// A filled ellipse (centre, radii) in the colour, its edge smoothed.
void Ellipse(SDwqPicture& p, double cx, double cy, double rx, double ry, uint32_t colour, int alpha = 255) {
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
      if (d <= 1.0) Set(p, x, y, colour, alpha);
    }
  }
}

// A rounded card of w x h in the colour with a light rim; corners of radius
// r, a sixth of the shorter side when not given.
void Card(SDwqPicture& p, int x0, int y0, int w, int h, uint32_t colour, int alpha = 255, int radius = -1) {
  const int r = radius >= 2 ? radius : std::min(w, h) / 6;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int cx = std::clamp(x, r, w - 1 - r), cy = std::clamp(y, r, h - 1 - r);
      const double d = std::hypot(x - cx, y - cy);
      if (d > r) continue;
      Set(p, x0 + x, y0 + y, d > r - 2 ? Rgb(245, 240, 225) : colour, alpha);
    }
  }
}

SLabelStyle Style(int size, uint32_t colour = 0xFFFFFF, bool bold = true) {
  SLabelStyle s;
  s.pixelSize = size;
  s.colour = colour;
  s.bold = bold;
  return s;
}

// A heroine standing in the middle of a full screen: hair, face, coat and her
// name under her; transparent around her, so the circle can blend her.
SDwqPicture Heroine(uint32_t coat, uint32_t hair, const char* name) {
  SDwqPicture p = Blank(800, 600);
  Ellipse(p, 400, 420, 105, 160, coat);
  Ellipse(p, 400, 228, 62, 70, hair);
  Ellipse(p, 400, 246, 46, 50, Rgb(250, 225, 205));
  Ellipse(p, 382, 244, 5, 7, Rgb(60, 40, 40));
  Ellipse(p, 418, 244, 5, 7, Rgb(60, 40, 40));
  Card(p, 330, 470, 140, 44, Scale(coat, 60));
  DrawLabel(p, 330, 470, 140, 44, name, Style(24));
  return p;
}

// A four-cell sheet (normal, pointed at, clicked, disabled) of an object on a
// card in the looks of ControlLooks: the drawing is made by draw at the cell's
// top-left, the label under it.
template <class Draw>
SDwqPicture ObjectSheet(int w, int h, uint32_t card, const char* label, const Draw& draw) {
  SDwqPicture p = Blank(w * 4, h);
  const SControlLooks looks = ControlLooks(card, Rgb(120, 120, 120), Rgb(200, 200, 200));
  for (int cell = 0; cell < 4; ++cell) {
    Card(p, cell * w, 0, w, h, looks.ground[cell]);
    draw(p, cell * w, cell == 3);
    SLabelStyle style = Style(20, looks.ink[cell]);
    style.shadow = cell != 1;  // a dark label needs no dark shadow
    DrawLabel(p, cell * w, h - 34, w, 30, label, style);
  }
  return p;
}

// An item cell of the shop and the owned items: a card with a symbol and the
// item's word, in a light look with three stars for the higher level. The
// word reads clearly on the card (the player reads it with the pointer's frame
// round it): white on the colour darkened as far as it needs, dark on the
// light look.
SDwqPicture ItemCell(uint32_t colour, const char* word, bool higher) {
  SDwqPicture p = Blank(96, 72);
  const uint32_t white = Rgb(255, 255, 255);
  const uint32_t card = higher ? Towards(colour, white, 45) : DarkenedUnder(white, colour);
  Card(p, 0, 0, 96, 72, card, 255, 3);
  if (higher) {
    for (int i = 0; i < 3; ++i) Ellipse(p, 20 + 28 * i, 14, 5, 5, Rgb(255, 240, 120));
  }
  SLabelStyle style = Style(22, higher ? DarkenedUnder(card, Scale(colour, 30)) : white);
  style.shadow = !higher;
  DrawLabel(p, 0, 20, 96, 40, word, style);
  return p;
}

// The round arrow buttons of the circle: four cells of 64 x 64 (normal,
// pointed at, clicked, disabled), a triangle pointing left or right.
SDwqPicture ArrowSheet(uint32_t colour, bool right) {
  SDwqPicture p = Blank(64 * 4, 64);
  const uint32_t looks[4] = {colour, Scale(colour, 135), Scale(colour, 70), Rgb(110, 110, 110)};
  for (int cell = 0; cell < 4; ++cell) {
    Ellipse(p, cell * 64 + 32, 32, 31, 31, looks[cell]);
    for (int y = 16; y < 48; ++y) {
      const int half = (y < 32 ? y - 16 : 47 - y);  // 0 .. 15 .. 0
      for (int i = 0; i <= half; ++i) Set(p, cell * 64 + (right ? 22 + i : 42 - i), y, Rgb(255, 255, 255));
    }
  }
  return p;
}

// A little walking figure: two frames of 32 x 32 side by side, the second a
// step higher.
SDwqPicture Walker(uint32_t coat, uint32_t hair) {
  SDwqPicture p = Blank(64, 32);
  for (int frame = 0; frame < 2; ++frame) {
    const int lift = frame * 3;
    Ellipse(p, frame * 32 + 16, 22 - lift, 8, 9, coat);
    Ellipse(p, frame * 32 + 16, 10 - lift, 6, 6, hair);
  }
  return p;
}

// The map: fields, a river, roads between the four places, the sea on the right.
SDwqPicture Map() {
  SDwqPicture p = Blank(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const bool sea = x > 640 + static_cast<int>(20 * std::sin(y / 40.0));
      const bool river = std::abs(x - (300 + static_cast<int>(60 * std::sin(y / 90.0)))) < 12;
      const uint32_t grass = ((x / 40 + y / 40) % 2) ? Rgb(120, 170, 90) : Rgb(110, 160, 85);
      Set(p, x, y, sea ? Rgb(60, 110, 190) : river ? Rgb(90, 150, 210) : grass);
    }
  }
  // Roads from the station (centre) to the other places.
  const int places[4][2] = {{170, 190}, {470, 150}, {420, 380}, {690, 460}};
  for (int i = 0; i < 4; ++i) {
    if (i == 2) continue;
    for (int t = 0; t <= 400; ++t) {
      const double x = places[2][0] + (places[i][0] - places[2][0]) * t / 400.0;
      const double y = places[2][1] + (places[i][1] - places[2][1]) * t / 400.0;
      Ellipse(p, x, y, 7, 7, Rgb(220, 200, 150));
    }
  }
  Card(p, 250, 20, 300, 56, Rgb(60, 80, 60));
  DrawLabel(p, 250, 20, 300, 56, "どこへ行こう？", Style(30));
  return p;
}

// The weekday font: Sunday .. Saturday in cells 0-6, the marks "曜" and "日"
// in cells 10 and 11, each 16 x 16.
SDwqPicture WeekFont() {
  SDwqPicture p = Blank(16 * 12, 16);
  const char* cells[12] = {"日", "月", "火", "水", "木", "金", "土", "", "", "", "曜", "日"};
  for (int i = 0; i < 12; ++i) {
    if (cells[i][0]) DrawLabel(p, i * 16, 0, 16, 16, cells[i], Style(15, 0xFFFFFF, false));
  }
  return p;
}

SDwqPicture Backdrop(uint32_t from, uint32_t to, const char* heading) {
  SDwqPicture p = RingBackdrop(from, to, 400, 100);
  if (heading) DrawLabel(p, 0, 24, 800, 56, heading, Style(32));
  return p;
}

}  // namespace

bool WriteDemoSelectPictures(const fs::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const fs::path dwq = gameFolder / "dwq", sys = dwq / "sys";
  auto write = [&](const fs::path& path, const SDwqPicture& picture) { return Write(path, picture, error); };
  auto sysPicture = [&](const std::string& name, const SDwqPicture& picture) {
    return write(sys / (name + ".dwq"), picture);
  };

  // Heroine selection: three girls, the arrows, "ok" and "next".
  const struct {
    const char* file;
    uint32_t coat, hair;
    const char* name;
  } heroines[] = {{"hs_hikari", Rgb(235, 150, 120), Rgb(120, 80, 50), "ひかり"},
                  {"hs_akane", Rgb(200, 60, 70), Rgb(60, 30, 30), "あかね"},
                  {"hs_shizuku", Rgb(80, 120, 210), Rgb(30, 30, 60), "しずく"}};
  for (const auto& h : heroines) {
    if (!write(dwq / "ta" / (std::string(h.file) + ".dwq"), Heroine(h.coat, h.hair, h.name))) return false;
  }
  if (!sysPicture("hs_bg", Backdrop(Rgb(70, 50, 90), Rgb(200, 150, 170), "いっしょに行くのは？")) ||
      !sysPicture("hs_ok", ButtonSheet(180, 44, Rgb(200, 90, 110), "この人と")) ||
      !sysPicture("hs_next", ButtonSheet(180, 44, Rgb(90, 110, 140), "ひとりで")) ||
      !sysPicture("hs_left", ArrowSheet(Rgb(150, 100, 170), false)) ||
      !sysPicture("hs_right", ArrowSheet(Rgb(150, 100, 170), true))) {
    return false;
  }

  // Place selection: the map, its four places and the walkers.
  if (!sysPicture("place_map", Map())) return false;
  const struct {
    const char* file;
    uint32_t colour;
    const char* label;
  } places[] = {{"pl_park", Rgb(60, 140, 70), "公園"},
                {"pl_street", Rgb(190, 120, 50), "商店街"},
                {"pl_station", Rgb(110, 110, 160), "駅"},
                {"pl_sea", Rgb(40, 110, 180), "海辺"}};
  for (const auto& pl : places) {
    if (!sysPicture(pl.file, ButtonSheet(120, 44, pl.colour, pl.label))) return false;
  }
  // The figures of hikari, shizuku and akane, in their coats and hair.
  if (!sysPicture("ta_chara1", Walker(Rgb(235, 150, 120), Rgb(120, 80, 50))) ||
      !sysPicture("ta_chara2", Walker(Rgb(80, 120, 210), Rgb(30, 30, 60))) ||
      !sysPicture("ta_chara3", Walker(Rgb(200, 60, 70), Rgb(60, 30, 30)))) {
    return false;
  }

  // Object selection: the desk, a letter, a key, a flower and the ribbon.
  if (!sysPicture("obj_desk", Backdrop(Rgb(90, 60, 40), Rgb(170, 120, 80), "どれを手に取る？"))) return false;
  const uint32_t card = Rgb(120, 90, 70);
  const SDwqPicture letter = ObjectSheet(150, 150, card, "手紙", [](SDwqPicture& p, int x, bool grey) {
    Box(p, x + 35, 30, 80, 56, grey ? Rgb(180, 180, 180) : Rgb(250, 245, 230));
    for (int i = 0; i < 40; ++i) Set(p, x + 35 + i * 2, 30 + i * 28 / 40, Rgb(150, 130, 110));
    for (int i = 0; i < 40; ++i) Set(p, x + 115 - i * 2, 30 + i * 28 / 40, Rgb(150, 130, 110));
  });
  const SDwqPicture key = ObjectSheet(150, 150, card, "鍵", [](SDwqPicture& p, int x, bool grey) {
    const uint32_t gold = grey ? Rgb(170, 170, 170) : Rgb(230, 190, 60);
    Ellipse(p, x + 55, 58, 22, 22, gold);
    Ellipse(p, x + 55, 58, 9, 9, Rgb(120, 90, 70));
    Box(p, x + 70, 54, 50, 9, gold);
    Box(p, x + 104, 63, 7, 14, gold);
  });
  const SDwqPicture flower = ObjectSheet(150, 150, card, "花", [](SDwqPicture& p, int x, bool grey) {
    Box(p, x + 73, 60, 5, 50, Rgb(60, 140, 60));
    for (int i = 0; i < 5; ++i) {
      const double a = i * 6.28318 / 5;
      Ellipse(p, x + 75 + 18 * std::cos(a), 50 + 18 * std::sin(a), 13, 13, grey ? Rgb(190, 190, 190) : Rgb(240, 120, 160));
    }
    Ellipse(p, x + 75, 50, 9, 9, Rgb(250, 220, 80));
  });
  SDwqPicture ribbon = Blank(48 * 4, 48);
  for (int cell = 0; cell < 4; ++cell) {
    const uint32_t red = cell == 3 ? Rgb(150, 150, 150) : Scale(Rgb(220, 40, 60), cell == 1 ? 120 : 100);
    Ellipse(ribbon, cell * 48 + 14, 20, 12, 9, red);
    Ellipse(ribbon, cell * 48 + 34, 20, 12, 9, red);
    Ellipse(ribbon, cell * 48 + 24, 20, 6, 6, Scale(red, 70));
    Box(ribbon, cell * 48 + 18, 26, 4, 16, red);
    Box(ribbon, cell * 48 + 27, 26, 4, 16, red);
  }
  if (!sysPicture("obj_letter", letter) || !sysPicture("obj_key", key) || !sysPicture("obj_flower", flower) ||
      !sysPicture("obj_ribbon", ribbon)) {
    return false;
  }

  // The shop and the owned items: the cells, the plates, the marks, the buttons.
  const struct {
    const char* file;
    uint32_t colour;
    const char* word;
    bool higher;
  } cells[] = {{"ta_tea", Rgb(80, 140, 80), "お茶", false},     {"ta_tea_2", Rgb(80, 140, 80), "お茶", true},
               {"ta_bouquet", Rgb(200, 90, 140), "花束", false}, {"ta_map", Rgb(70, 110, 170), "地図", false},
               {"ta_charm", Rgb(170, 60, 60), "お守り", false},  {"ta_charm_2", Rgb(170, 60, 60), "お守り", true},
               {"ta_letter", Rgb(150, 130, 100), "手紙", false}, {"ta_letter_2", Rgb(150, 130, 100), "手紙", true},
               // The desk's key and flower, once taken.
               {"ta_key", Rgb(170, 140, 50), "鍵", false},       {"ta_flower", Rgb(220, 120, 170), "花", false},
               {"ta_noshopitem", Rgb(70, 70, 70), "？", false},
               {"ta_noitem", Rgb(60, 60, 60), "―", false}};
  for (const auto& c : cells) {
    if (!sysPicture(c.file, ItemCell(c.colour, c.word, c.higher))) return false;
  }
  SDwqPicture plate = Blank(600, 200);
  Card(plate, 0, 0, 600, 200, Rgb(40, 50, 70), 235);
  SDwqPicture soldOut = Blank(56, 22);
  Card(soldOut, 0, 0, 56, 22, Rgb(200, 40, 40));
  DrawLabel(soldOut, 0, 0, 56, 22, "売切", Style(16));
  SDwqPicture newMark = Blank(40, 18);
  Card(newMark, 0, 0, 40, 18, Rgb(240, 170, 30));
  DrawLabel(newMark, 0, 0, 40, 18, "NEW", Style(13));
  // The shop's points are those of its own points card, apart from the
  // party's gold: the total at (640, 540) reads as the card's.
  SDwqPicture shopBackdrop = Backdrop(Rgb(60, 40, 30), Rgb(190, 140, 90), "お店");
  DrawLabelLeft(shopBackdrop, 480, 540, 24, "ポイントカード", Style(20));
  if (!sysPicture("shop_bg", shopBackdrop) ||
      !sysPicture("item_bg", Backdrop(Rgb(30, 50, 60), Rgb(90, 150, 160), "持ち物")) ||
      !sysPicture("ta_shopitem_plate", plate) || !sysPicture("ta_haveitem_plate", plate) ||
      !sysPicture("shop_sold", soldOut) || !sysPicture("shop_new", newMark) ||
      !sysPicture("ta_shopitem_cursor", PointerFrame(96, 72)) ||
      !sysPicture("ta_haveitem_cursor", PointerFrame(96, 72)) ||
      !sysPicture("shop_digit", DigitStrip(16, 24)) ||
      // The shop disables "buy" only for an item dearer than the points
      // (an item at its limit cannot be chosen): the disabled button says so.
      !sysPicture("shop_buy", ButtonSheet(150, 40, Rgb(60, 150, 90), "買う", false, 0, "ポイント不足")) ||
      !sysPicture("shop_cancel", ButtonSheet(150, 40, Rgb(140, 90, 90), "やめる")) ||
      // The back buttons in the red of every other screen's back button, which
      // stands out from both backdrops (their own colours sank into them).
      !sysPicture("shop_back", ButtonSheet(120, 40, Rgb(150, 60, 60), "店を出る")) ||
      !sysPicture("item_back", ButtonSheet(120, 40, Rgb(150, 60, 60), "閉じる"))) {
    return false;
  }

  // The game date: digits with the slash in cell 11, and the weekdays.
  return sysPicture("date_font", DigitStrip(12, 16)) && sysPicture("week_font", WeekFont());
}

}  // namespace tsumugi::tools
