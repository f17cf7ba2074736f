#include "lib/DemoStatus.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"

namespace tsumugi::tools {
namespace {

using namespace demo;

// A rounded, translucent plate with a light rim.
SDwqPicture Plate(int w, int h, uint32_t colour, int opacity) {
  SDwqPicture p = Blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = x < 8 ? 8 - x : x >= w - 8 ? x - (w - 9) : 0;
      const int dy = y < 8 ? 8 - y : y >= h - 8 ? y - (h - 9) : 0;
      if (dx * dx + dy * dy > 64) continue;
      const bool rim = x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || dx * dx + dy * dy > 42;
      Set(p, x, y, rim ? Scale(colour, 180) : colour, rim ? 255 : opacity);
    }
  return p;
}

// A disc of the colour with a darker edge, in a square of size.
SDwqPicture Disc(int size, uint32_t colour) {
  SDwqPicture p = Blank(size, size);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
      if (d <= r) Set(p, x, y, d > r - 2 ? Scale(colour, 60) : colour);
    }
  return p;
}

// A face: a disc with two eyes and a smile.
SDwqPicture Face(uint32_t colour) {
  SDwqPicture p = Disc(64, colour);
  Box(p, 20, 22, 6, 8, Rgb(40, 30, 30));
  Box(p, 38, 22, 6, 8, Rgb(40, 30, 30));
  for (int x = 20; x < 44; ++x) Set(p, x, 48 - (x - 32) * (x - 32) / 30, Rgb(120, 40, 40));
  return p;
}

// The digit strip: cells 0-9 the digits, 11 a slash, 12 a percent sign.
SDwqPicture Digits(int w, int h) {
  SDwqPicture p = Blank(w * 13, h);
  SLabelStyle style;
  style.pixelSize = h - 2;
  style.bold = true;
  for (int d = 0; d < 10; ++d) DrawLabel(p, d * w, 0, w, h, std::string(1, static_cast<char>('0' + d)), style);
  DrawLabel(p, 11 * w, 0, w, h, "/", style);
  DrawLabel(p, 12 * w, 0, w, h, "%", style);
  return p;
}

// A card: a cream face with a coloured border, its number and a pattern.
SDwqPicture Card(int n, uint32_t colour) {
  SDwqPicture p = Plate(120, 180, Rgb(250, 244, 228), 255);
  Box(p, 6, 6, 108, 4, colour);
  Box(p, 6, 170, 108, 4, colour);
  for (int i = 0; i < n; ++i) {
    const SDwqPicture d = Disc(24, colour);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const size_t at = static_cast<size_t>(y) * 24 + x;
        if (d.mask[at]) Set(p, 48 + x, 60 + 36 * i - 18 * (n - 1) + y, d.pixels[at]);
      }
  }
  SLabelStyle style;
  style.pixelSize = 26;
  style.bold = true;
  style.colour = Scale(colour, 70);
  DrawLabel(p, 8, 134, 40, 34, std::to_string(n), style);
  return p;
}

// A star mark.
SDwqPicture Star(int size, uint32_t colour) {
  SDwqPicture p = Blank(size, size);
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double a = std::atan2(y + 0.5 - c, x + 0.5 - c), d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      const double reach = c * (0.55 + 0.45 * std::cos(5 * (a + 3.14159265358979 / 2)));
      if (d <= reach) Set(p, x, y, colour);
    }
  return p;
}

// Where a screen's backdrop sets its heading and the lines that tell what its
// switches govern.
struct SBackdropWords {
  const char* heading;
  int headingX, headingY, headingW;  // headingW 0: left-aligned at headingX
  std::vector<const char*> lines;
  int linesX, linesY, linesW;        // linesW 0: left-aligned at linesX
};

bool WriteBackdrop(const std::filesystem::path& path, uint32_t from, uint32_t to, const SBackdropWords& words,
                   std::string* error) {
  SDwqPicture backdrop = RingBackdrop(from, to, 400, 40);
  SLabelStyle style;
  style.pixelSize = 32;
  style.bold = true;
  if (words.headingW > 0) {
    DrawLabel(backdrop, words.headingX, words.headingY, words.headingW, 44, words.heading, style);
  } else {
    DrawLabelLeft(backdrop, words.headingX, words.headingY, 44, words.heading, style);
  }
  SLabelStyle line;
  line.pixelSize = 16;
  line.colour = Rgb(230, 235, 255);
  for (size_t i = 0; i < words.lines.size(); ++i) {
    const int y = words.linesY + 22 * static_cast<int>(i);
    if (words.linesW > 0) {
      DrawLabel(backdrop, words.linesX, y, words.linesW, 22, words.lines[i], line);
    } else {
      DrawLabelLeft(backdrop, words.linesX, y, 22, words.lines[i], line);
    }
  }
  return Write(path, backdrop, error);
}

}  // namespace

bool WriteDemoStatusPictures(const std::filesystem::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const std::filesystem::path sys = gameFolder / "dwq" / "sys";
  // Both screens always draw everything they hold; their switches choose
  // what the story's message screen shows over it ("freePrintFlag"), and
  // the backdrops say so. The status screen's sets leave the foot free for
  // it. The party's plates stand along the top, as over the story (layout 2
  // the other way round), above every place the status sets can take, the
  // gold between the two columns of sets, and the words below them.
  const SBackdropWords status = {"ステータス", 0, 8, 800,
                                 {"「表示」「非表示」は、物語の画面に重ねて出すかどうかの切り替えです。",
                                  "この画面ではいつもすべてを表示します。▲▼で場所を入れ替えます。"},
                                 0, 484, 800};
  const SBackdropWords party = {"パーティー", 40, 204, 0,
                                {"「表示」「顔」「名前」「Lv」「HP」は、物語の画面に",
                                 "重ねて出す表示の切り替えです。",
                                 "この画面ではいつもすべてを表示します。"},
                                40, 254, 0};
  if (!WriteBackdrop(sys / "st_bg.dwq", Rgb(20, 40, 70), Rgb(60, 100, 140), status, error)) return false;
  if (!WriteBackdrop(sys / "pt_bg.dwq", Rgb(50, 30, 60), Rgb(130, 90, 120), party, error)) return false;
  const uint32_t blue = Rgb(70, 110, 170), grey = Rgb(110, 110, 120), gold = Rgb(180, 140, 50);
  const struct {
    const char* name;
    int w, h;
    uint32_t colour;
    const char* label;
    bool lit;
  } buttons[] = {
      {"st_back", 100, 40, Rgb(150, 60, 60), "もどる", false},
      {"st_off", 70, 24, grey, "非表示", false},
      {"st_on", 70, 24, blue, "表示", true},
      {"st_up", 30, 24, blue, "▲", false},
      {"st_down", 30, 24, blue, "▼", false},
      {"st_radio1", 100, 30, grey, "配置１", false},
      {"st_radio1on", 100, 30, blue, "配置１", true},
      {"st_radio2", 100, 30, grey, "配置２", false},
      {"st_radio2on", 100, 30, blue, "配置２", true},
      {"pt_face_off", 70, 28, grey, "顔", false},
      {"pt_face_on", 70, 28, blue, "顔", true},
      {"pt_name_off", 70, 28, grey, "名前", false},
      {"pt_name_on", 70, 28, blue, "名前", true},
      {"pt_level_off", 70, 28, grey, "Lv", false},
      {"pt_level_on", 70, 28, blue, "Lv", true},
      {"pt_hp_off", 70, 28, grey, "HP", false},
      {"pt_hp_on", 70, 28, blue, "HP", true},
  };
  for (const auto& b : buttons) {
    if (!Write(sys / (std::string(b.name) + ".dwq"), ButtonSheet(b.w, b.h, b.colour, b.label, b.lit), error))
      return false;
  }
  if (!Write(sys / "st_dot.dwq", Disc(11, Rgb(255, 240, 120)), error)) return false;
  // The member plate is bare: the "Lv" label left of the level digits is a
  // text of the plates ("faceStatusList": text 2 at 92, 42; suuji1 at 120,
  // 40), switched with the digits, so that a plate with its level switched off
  // shows neither. Its top right is left free for the party screen's switch
  // and arrows ("PrintParty").
  if (!Write(sys / "pt_plate.dwq", Plate(250, 100, Rgb(30, 30, 60), 200), error)) return false;
  // Hikari, yu, sora, and the girls who may lead the party in hikari's place:
  // akane and shizuku ("faceStatusList": characters 1 to 5).
  const uint32_t faces[5] = {Rgb(250, 200, 150), Rgb(200, 220, 250), Rgb(220, 250, 190), Rgb(250, 170, 160),
                             Rgb(200, 190, 250)};
  for (int k = 0; k < 5; ++k) {
    if (!Write(sys / ("pt_face" + std::to_string(k + 1) + ".dwq"), Face(faces[k]), error)) return false;
  }
  if (!Write(sys / "pt_digits.dwq", Digits(14, 20), error)) return false;
  SDwqPicture base = Plate(146, 18, Rgb(20, 20, 30), 255);
  if (!Write(sys / "pt_barbase.dwq", base, error)) return false;
  SDwqPicture bar = Blank(140, 12);
  for (int x = 0; x < 140; ++x) Box(bar, x, 0, 1, 12, Rgb(60 + x, 200 - x / 2, 80));
  if (!Write(sys / "pt_bar.dwq", bar, error)) return false;
  SDwqPicture goldPlate = Plate(180, 40, Scale(gold, 50), 230);
  SLabelStyle label;
  label.pixelSize = 18;
  label.colour = Rgb(255, 230, 150);
  DrawLabelLeft(goldPlate, 12, 0, 40, "ゴールド", label);
  if (!Write(sys / "pt_gold.dwq", goldPlate, error)) return false;
  const uint32_t suits[3] = {Rgb(200, 60, 60), Rgb(60, 110, 200), Rgb(60, 160, 80)};
  for (int n = 1; n <= 3; ++n) {
    if (!Write(sys / ("ta_cardseat" + std::to_string(n) + ".dwq"), Card(n, suits[n - 1]), error)) return false;
  }
  // The first card once more among the story's pictures, for the story to put on the table.
  if (!Write(gameFolder / "dwq" / "ta" / "ta_card1.dwq", Card(1, suits[0]), error)) return false;
  if (!Write(sys / "ta_cardPower.dwq", Star(16, Rgb(255, 210, 60)), error)) return false;
  return Write(sys / "ta_cardBar.dwq", Plate(100, 30, gold, 255), error);
}

}  // namespace tsumugi::tools
