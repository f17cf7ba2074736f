#include "lib/DemoMiniGames.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DemoGallery.h"
#include "lib/DemoLabels.h"
#include "lib/ToolFiles.h"
#include "lib/VawWriter.h"

namespace tsumugi::tools {

using namespace demo;

namespace {

constexpr int kCardWidth = 96, kCardHeight = 144;
constexpr int kTileWidth = 36, kTileHeight = 44;
constexpr int kRate = 22050;

// The coverage (0-255) of a shape given as "inside" over a w x h cell, four
// samples per pixel so the edges are soft; drawn in the colour.
void Shape(SDwqPicture& p, int x0, int y0, int w, int h, uint32_t colour, const std::function<bool(double, double)>& inside) {
  SoftShape(p.pixels.data(), p.mask.data(), p.width, p.height, x0, y0, w, h, colour, 255, inside);
}

// A rounded rectangle (radius r) filled in the colour at alpha.
void RoundBox(SDwqPicture& p, int x0, int y0, int w, int h, int r, uint32_t colour, int alpha = 255) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double cx = std::clamp<double>(x + 0.5, r, w - r), cy = std::clamp<double>(y + 0.5, r, h - r);
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) Set(p, x0 + x, y0 + y, colour, alpha);
    }
  }
}

// One of the four suits centred on (cx, cy), size pixels across.
void Suit(SDwqPicture& p, int cx, int cy, int size, int suit, uint32_t colour) {
  const double s = size / 2.0;
  auto heart = [](double x, double y) {  // y upwards, the shape about 2.4 wide
    const double a = x * x + y * y - 1;
    return a * a * a - x * x * y * y * y <= 0;
  };
  std::function<bool(double, double)> inside;
  switch (suit) {
    case 0:  // spade: a heart upside down on a stem
      inside = [&](double x, double y) {
        const double u = (x - s) / s * 1.25, v = (y - s * 0.9) / s * 1.25;
        return heart(u, v) || (std::abs(x - s) < (y - s) * 0.35 && y < 2 * s);
      };
      break;
    case 1:  // heart
      inside = [&](double x, double y) { return heart((x - s) / s * 1.25, -(y - s * 1.05) / s * 1.25); };
      break;
    case 2:  // diamond
      inside = [&](double x, double y) { return std::abs(x - s) / (s * 0.75) + std::abs(y - s) / s <= 1; };
      break;
    default:  // club: three leaves on a stem
      inside = [&](double x, double y) {
        const double r = s * 0.42;
        return std::hypot(x - s, y - s * 0.55) < r || std::hypot(x - s * 0.55, y - s * 1.2) < r ||
               std::hypot(x - s * 1.45, y - s * 1.2) < r || (std::abs(x - s) < (y - s) * 0.3 && y < 2 * s);
      };
      break;
  }
  Shape(p, cx - size / 2, cy - size / 2, size, size, colour, inside);
}

// A card's cell of the sheet at column c, row r.
void CardFace(SDwqPicture& p, int c, int r, const char* rank, int suit) {
  const int x = c * kCardWidth, y = r * kCardHeight;
  RoundBox(p, x + 2, y + 2, kCardWidth - 4, kCardHeight - 4, 10, Rgb(60, 60, 70));
  RoundBox(p, x + 4, y + 4, kCardWidth - 8, kCardHeight - 8, 8, Rgb(250, 248, 240));
  const uint32_t ink = suit == 1 || suit == 2 ? Rgb(200, 30, 40) : Rgb(25, 25, 35);
  SLabelStyle style;
  style.pixelSize = 26;
  style.bold = true;
  style.colour = ink;
  style.shadow = false;
  DrawLabel(p, x + 6, y + 8, 36, 30, rank, style);
  DrawLabel(p, x + kCardWidth - 42, y + kCardHeight - 38, 36, 30, rank, style);
  Suit(p, x + 20, y + 50, 20, suit, ink);
  Suit(p, x + kCardWidth / 2, y + kCardHeight / 2 + 8, 46, suit, ink);
}

SDwqPicture CardSheet() {
  SDwqPicture p = Blank(13 * kCardWidth, 5 * kCardHeight);
  static const char* const kRanks[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank = 0; rank < 13; ++rank) CardFace(p, rank, suit, kRanks[rank], suit);
  }
  const int y = 4 * kCardHeight;
  SLabelStyle joker;
  joker.pixelSize = 20;
  joker.bold = true;
  joker.shadow = false;
  for (int k = 0; k < 2; ++k) {  // the two jokers
    const int x = k * kCardWidth;
    RoundBox(p, x + 2, y + 2, kCardWidth - 4, kCardHeight - 4, 10, Rgb(60, 60, 70));
    RoundBox(p, x + 4, y + 4, kCardWidth - 8, kCardHeight - 8, 8, Rgb(250, 248, 240));
    joker.colour = k == 0 ? Rgb(120, 40, 160) : Rgb(200, 90, 20);
    DrawLabel(p, x, y + 20, kCardWidth, 30, "JOKER", joker);
    Shape(p, x + 23, y + 60, 50, 50, joker.colour, [](double px, double py) {
      const double a = std::atan2(py - 25, px - 25), d = std::hypot(px - 25, py - 25);
      return d < 12 + 12 * std::pow(std::abs(std::cos(2.5 * a)), 3);
    });
  }
  {  // the back
    const int x = 2 * kCardWidth;
    RoundBox(p, x + 2, y + 2, kCardWidth - 4, kCardHeight - 4, 10, Rgb(240, 240, 250));
    RoundBox(p, x + 7, y + 7, kCardWidth - 14, kCardHeight - 14, 6, Rgb(40, 70, 150));
    for (int j = 10; j < kCardHeight - 10; ++j) {
      for (int i = 10; i < kCardWidth - 10; ++i) {
        if ((i + j) % 12 < 2 || (i - j + 240) % 12 < 2) Set(p, x + i, y + j, Rgb(90, 130, 210));
      }
    }
  }
  {  // the empty place: a faint outline
    const int x = 3 * kCardWidth;
    RoundBox(p, x + 2, y + 2, kCardWidth - 4, kCardHeight - 4, 10, Rgb(230, 230, 230), 160);
    RoundBox(p, x + 6, y + 6, kCardWidth - 12, kCardHeight - 12, 7, Rgb(0, 0, 0), 0);
    RoundBox(p, x + 6, y + 6, kCardWidth - 12, kCardHeight - 12, 7, Rgb(0, 60, 20), 60);
  }
  // The hover and selection frames and the exhausted stock's cross.
  for (int k = 0; k < 2; ++k) {
    const int x = (4 + k) * kCardWidth;
    const uint32_t colour = k == 0 ? Rgb(255, 220, 60) : Rgb(60, 230, 255);
    RoundBox(p, x, y, kCardWidth, kCardHeight, 12, colour);
    RoundBox(p, x + 5, y + 5, kCardWidth - 10, kCardHeight - 10, 8, colour, k == 0 ? 0 : 50);
  }
  Shape(p, 6 * kCardWidth, y, kCardWidth, kCardHeight, Rgb(220, 40, 40), [](double px, double py) {
    const double u = px - kCardWidth / 2.0, v = (py - kCardHeight / 2.0) * kCardWidth / kCardHeight;
    return std::abs(u) < 36 && std::abs(v) < 36 && (std::abs(u - v) < 7 || std::abs(u + v) < 7);
  });
  return p;
}

// A tile of the sheet at column c, row r: ivory on a darker base, the label
// (and a small mark under it) in the ink.
void Tile(SDwqPicture& p, int c, int r, const char* label, const char* mark, uint32_t ink, uint32_t face) {
  const int x = c * kTileWidth, y = r * kTileHeight;
  RoundBox(p, x + 1, y + 1, kTileWidth - 2, kTileHeight - 2, 5, Rgb(70, 110, 80));
  RoundBox(p, x + 1, y + 1, kTileWidth - 2, kTileHeight - 6, 5, face);
  SLabelStyle style;
  style.pixelSize = mark ? 18 : 22;
  style.bold = true;
  style.colour = ink;
  style.shadow = false;
  DrawLabel(p, x, y + (mark ? 3 : 8), kTileWidth, 22, label, style);
  if (mark) {
    style.pixelSize = 14;
    DrawLabel(p, x, y + 22, kTileWidth, 16, mark, style);
  }
}

SDwqPicture TileSheet() {
  SDwqPicture p = Blank(9 * kTileWidth, 7 * kTileHeight);
  const uint32_t ivory = Rgb(248, 244, 228);
  static const char* const kKanji[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const char* const kDigits[9] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kMarks[3] = {"萬", "索", "筒"};
  const uint32_t inks[3] = {Rgb(170, 30, 30), Rgb(30, 120, 50), Rgb(30, 60, 160)};
  for (int suit = 0; suit < 3; ++suit) {
    for (int n = 0; n < 9; ++n) Tile(p, n, suit, suit == 0 ? kKanji[n] : kDigits[n], kMarks[suit], inks[suit], ivory);
  }
  static const char* const kHonours[7] = {"東", "南", "西", "北", "白", "發", "中"};
  const uint32_t honourInks[7] = {Rgb(30, 30, 40),   Rgb(30, 30, 40),  Rgb(30, 30, 40), Rgb(30, 30, 40),
                                  Rgb(120, 140, 160), Rgb(30, 120, 50), Rgb(190, 30, 30)};
  for (int k = 0; k < 7; ++k) Tile(p, k, 3, kHonours[k], nullptr, honourInks[k], ivory);
  static const char* const kFlowers[8] = {"春", "夏", "秋", "冬", "梅", "蘭", "菊", "竹"};
  for (int k = 0; k < 8; ++k) Tile(p, k, 4, kFlowers[k], nullptr, k < 4 ? Rgb(150, 40, 150) : Rgb(30, 110, 110), ivory);
  // The fourth copies of the threes and fives: the same tile in red.
  for (int suit = 0; suit < 3; ++suit) {
    for (int k = 0; k < 2; ++k) {
      const int n = k == 0 ? 2 : 4;
      Tile(p, 2 * suit + k, 5, suit == 0 ? kKanji[n] : kDigits[n], kMarks[suit], Rgb(220, 40, 40), Rgb(255, 236, 230));
    }
  }
  // The removed place, which the opening also shows for a tile not yet turned
  // up: an empty slot, a light rim round the picture under it, so that a
  // removed tile never looks like one still face down.
  RoundBox(p, 2, 6 * kTileHeight + 2, kTileWidth - 4, kTileHeight - 4, 6, Rgb(240, 245, 235), 200);
  RoundBox(p, 5, 6 * kTileHeight + 5, kTileWidth - 10, kTileHeight - 10, 4, Rgb(0, 0, 0), 0);
  Tile(p, 8, 6, "？", nullptr, Rgb(120, 70, 0), Rgb(255, 220, 90));
  return p;
}

// A motif of the picture the games show while no CG has been seen: its shape
// in local coordinates (-1 to 1 across its box).
using Motif = std::function<bool(double, double)>;

// The shape drawn w x h centred on (cx, cy) in the colour, over a dark rim a
// few pixels wide so it reads on any ground (and, drawn at half strength as a
// drifting jigsaw piece, over any part of the picture).
void MotifAt(SDwqPicture& p, int cx, int cy, int w, int h, uint32_t colour, const Motif& inside) {
  const int rim = 4;
  auto local = [&](const Motif& f, double ox, double oy) {
    return [&, ox, oy](double x, double y) { return f((x + ox - w / 2.0 - rim) / (w / 2.0), (y + oy - h / 2.0 - rim) / (h / 2.0)); };
  };
  const Motif grown = [&](double x, double y) {
    for (int k = 0; k < 8; ++k) {
      const double a = k * std::numbers::pi / 4;
      if (local(inside, rim * std::cos(a), rim * std::sin(a))(x, y)) return true;
    }
    return local(inside, 0, 0)(x, y);
  };
  Shape(p, cx - w / 2 - rim, cy - h / 2 - rim, w + 2 * rim, h + 2 * rim, Rgb(30, 25, 45), grown);
  Shape(p, cx - w / 2 - rim, cy - h / 2 - rim, w + 2 * rim, h + 2 * rim, colour, local(inside, 0, 0));
}

// The games' own two pictures, which the scenery gallery holds open from the
// start, so that even before the story shows a CG the games have two to pick
// from (the second is the cross-flip's other side, the jigsaw's decoys and the
// colouring toy's canvas). The puzzles cut them into a 4 x 4 grid (the swap and
// ring puzzles) and into nine pieces centred on the grid's inner corners (the
// jigsaw), and the jigsaw's decoys are cut round the cells' middles: a bold
// motif of its own sits on every inner corner and a small token in the middle
// of every cell, so that no two pieces look alike and every piece shows
// something. Picture 0 is also the one the games show when no CG qualifies.
SDwqPicture GamePicture(int which) {
  SDwqPicture p = which == 0 ? RingBackdrop(Rgb(250, 170, 60), Rgb(60, 120, 220), 200, 450)
                             : RingBackdrop(Rgb(90, 200, 140), Rgb(170, 60, 150), 600, 150);
  const double pi = std::numbers::pi;
  const Motif star = [pi](double u, double v) {
    const double a = std::atan2(v, u) + pi / 2, r = std::hypot(u, v);
    return r < 0.5 + 0.5 * std::pow(std::abs(std::cos(2.5 * a)), 3);
  };
  const Motif heart = [](double u, double v) {
    const double x = u * 1.25, y = -(v - 0.05) * 1.25, a = x * x + y * y - 1;
    return a * a * a - x * x * y * y * y <= 0;
  };
  const Motif moon = [](double u, double v) { return std::hypot(u, v) < 1 && std::hypot(u - 0.45, v + 0.25) > 0.8; };
  const Motif flower = [](double u, double v) {
    return std::hypot(u, v) < 0.5 + 0.5 * std::abs(std::cos(2.5 * std::atan2(v, u)));
  };
  const Motif fish = [](double u, double v) {
    const double body = std::pow((u + 0.2) / 0.68, 2) + std::pow(v / 0.5, 2);
    return body < 1 || (u > 0.4 && u < 1 && std::abs(v) < (u - 0.4) * 1.3);
  };
  const Motif leaf = [](double u, double v) {
    const double x = (u + v) / std::sqrt(2.0), y = (v - u) / std::sqrt(2.0);
    return std::hypot(x, y - 0.5) < 1.0 && std::hypot(x, y + 0.5) < 1.0;
  };
  const Motif triangle = [](double u, double v) { return v < 0.85 && std::abs(u) < (v + 0.95) / 1.8; };
  const Motif diamond = [](double u, double v) { return std::abs(u) + std::abs(v) < 1; };
  const Motif disc = [](double u, double v) { return std::hypot(u, v) < 1; };
  // The eight inner corners round the middle one, which holds the name.
  const struct {
    int cx, cy;
    uint32_t colour;
    const Motif* shape;
  } corners[] = {{200, 150, Rgb(255, 210, 40), &star},   {400, 150, Rgb(230, 50, 80), &heart},
                 {600, 150, Rgb(250, 240, 170), &moon},  {200, 300, Rgb(240, 120, 200), &flower},
                 {600, 300, Rgb(60, 150, 240), &fish},   {200, 450, Rgb(70, 190, 90), &leaf},
                 {400, 450, Rgb(250, 140, 40), &triangle}, {600, 450, Rgb(160, 90, 220), &diamond}};
  constexpr int kCorners = static_cast<int>(std::size(corners));
  // The second picture: each corner's motif in another corner's colour, turned
  // round the middle, and the cells' tokens diamonds, their hues half a turn on.
  const int shapeShift = which == 0 ? 0 : 3, colourShift = which == 0 ? 0 : 5;
  for (int cell = 0; cell < 16; ++cell) {
    const int hue = (cell * 360 / 16 + (which == 0 ? 0 : 180)) % 360;
    const double h = hue / 60.0;
    const int x = static_cast<int>(255 * (1 - std::abs(std::fmod(h, 2.0) - 1)));
    const int sector = hue / 60;
    const int r = sector == 0 || sector == 5 ? 255 : sector == 1 || sector == 4 ? x : 0;
    const int g = sector == 1 || sector == 2 ? 255 : sector == 0 || sector == 3 ? x : 0;
    const int b = sector == 3 || sector == 4 ? 255 : sector == 2 || sector == 5 ? x : 0;
    MotifAt(p, 100 + cell % 4 * 200, 75 + cell / 4 * 150, 30, 30, Rgb(r, g, b), which == 0 ? disc : diamond);
  }
  for (int k = 0; k < kCorners; ++k) {
    const auto& c = corners[k];
    MotifAt(p, c.cx, c.cy, 90, 66, corners[(k + colourShift) % kCorners].colour, *corners[(k + shapeShift) % kCorners].shape);
  }
  SLabelStyle title;
  title.pixelSize = 64;
  title.bold = true;
  DrawLabel(p, 0, 255, 800, 90, which == 0 ? "つむぎ" : "あそび", title);
  return p;
}

struct SGame {
  const char* name;
  const char* button;  // the start button's picture
  const char* page;    // the description page's picture
  std::vector<const char*> lines;
};

const SGame kGames[] = {
    {"ゴルフ", "mg_start1", "mg_desc1",
     {"列のいちばん手前のカードを、台札より一つ大きいか", "一つ小さいカードなら台札に重ねられます。",
      "キングとエースはつながり、ジョーカーは何にでも重なります。", "山札をクリックすると一枚めくって台札にします。",
      "七つの列をすべて片付ければクリアです。", "札が動いている間のクリックは、その動きを早送りするだけです。",
      "山札も出せる札もなくなると負けで、札が薄く残ります。"}},
    {"ピラミッド", "mg_start2", "mg_desc2",
     {"上に重なっていないカードを二枚選び、", "合わせて13になれば取り除けます（J 11、Q 12、K 13）。",
      "キングは一枚で取り除けます。", "山札は一枚ずつめくれ、めくった札は一度だけ戻せます。",
      "ピラミッドをすべて崩せばクリアです。", "札が動いている間のクリックは、その動きを早送りするだけです。",
      "取れる札がなくなると負けで、札が薄く残ります。"}},
    {"モンテカルロ", "mg_start3", "mg_desc3",
     {"縦・横・斜めに隣り合う同じ数のカードを", "二枚ずつ取り除きます。", "山札をクリックすると札が前に詰まり、",
      "空いた所に山札から配られます。", "場も山札もなくなればクリアです。",
      "札が動いている間のクリックは、その動きを早送りするだけです。", "取れる札がなくなると負けで、札が薄く残ります。"}},
    {"入れ替えパズル", "mg_start4", "mg_desc4",
     {"マスをクリックすると絵の一片を持ち上げ、", "次にクリックしたマスの一片と入れ替えます。",
      "何も持たずに、すべての片が元の場所に", "戻ればクリアです。"}},
    {"スライドパズル", "mg_start5", "mg_desc5",
     {"外側の辺にある列の始まりのマスをクリックすると、", "まん中の二列と二行が輪のように一つずれます。",
      "絵を元どおりにそろえればクリアです。"}},
    {"十字反転", "mg_start6", "mg_desc6",
     {"マスをクリックすると、そのマスと上下左右が", "二枚の絵の間で入れ替わります。",
      "すべてのマスを同じ絵にそろえればクリアです。"}},
    {"ジグソー", "mg_start7", "mg_desc7",
     {"漂っている絵の欠片をクリックでつかみ、", "もう一度クリックして置きます。",
      "正しい枠に置けば埋まります。", "九つの枠をすべて埋めればクリアです。"}},
    {"ぬりえ", "mg_start8", "mg_desc8",
     {"左ボタンで絵を塗り、右ボタンで元に戻します。", "終わったら「やめる」で戻ります。"}},
    {"二角取り", "mg_start9", "mg_desc9",
     {"同じ牌を二つ選び、曲がり二回までの線で", "結べれば取り除けます。盤の外も通れます。",
      "春夏秋冬梅蘭菊竹の牌を取ると、牌が下に落ちます。", "中ボタンか左下の「？」でヒント（六回まで）。",
      "ヒントの印はクリックで消えます（牌は選ばれません）。", "すべての牌を取ればクリアです。",
      "取れる組がなくなると負けで、牌が薄く残ります。"}},
    {"串刺し", "mg_start10", "mg_desc10",
     {"同じ行か列で、間がすき間なく牌で埋まった", "同じ牌を二つ選ぶと、間の牌ごと取り除けます。",
      "斜めに隣り合う同じ牌も取れます。", "一つだけ残った牌には、取った牌が上から戻ります。",
      "中ボタンか左下の「？」でヒント（六回まで）。", "ヒントの印はクリックで消えます（牌は選ばれません）。",
      "すべての牌を取ればクリアです。"}},
};

SDwqPicture DescriptionPage(const SGame& game) {
  SDwqPicture p = RingBackdrop(Rgb(20, 60, 70), Rgb(60, 120, 110), 650, 120);
  SLabelStyle heading;
  heading.pixelSize = 44;
  heading.bold = true;
  DrawLabel(p, 0, 60, 800, 70, game.name, heading);
  // Up to five lines at 24 pixels, 48 apart; more at 22 pixels, 42 apart from higher up.
  const bool many = game.lines.size() > 5;
  SLabelStyle text;
  text.pixelSize = many ? 22 : 24;
  const int left = many ? 70 : 90, top = many ? 170 : 190, step = many ? 42 : 48;
  for (size_t i = 0; i < game.lines.size(); ++i) DrawLabelLeft(p, left, top + static_cast<int>(i) * step, 40, game.lines[i], text);
  SLabelStyle hint;
  hint.pixelSize = 22;
  hint.colour = Rgb(255, 230, 150);
  DrawLabel(p, 0, 520, 800, 40, "クリックで始めます", hint);
  return p;
}

// The exit button ("miniGame": 88 x 28 at (704, 566), or at (704, 6) over the
// pyramid, its rounded ends a few pixels clear of the screen's edges, inside
// the grid puzzles' corner cell) and the congratulation banner's clear band
// above and below it.
constexpr int kExitWidth = 88, kExitHeight = 28, kBannerMargin = 40;

// The banner bounces with its picture's edges on the screen's edges; its plate
// stands kBannerMargin pixels inside the picture at the top and the bottom, so
// wherever it bounces it stays clear of the exit button in the bottom band
// (from y 566) and in the top band (to y 34).
SDwqPicture Congratulation() {
  constexpr int m = kBannerMargin;
  SDwqPicture p = Blank(280, 90 + 2 * m);
  RoundBox(p, 0, m, 280, 90, 30, Rgb(160, 90, 10));
  RoundBox(p, 5, m + 5, 270, 80, 26, Rgb(255, 200, 60));
  SLabelStyle style;
  style.pixelSize = 52;
  style.bold = true;
  style.colour = Rgb(200, 40, 40);
  DrawLabel(p, 0, m + 10, 280, 70, "クリア！", style);
  return p;
}

int16_t Clip(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -32767.0, 32767.0))); }

// Notes one after another (frequency in Hz, length in seconds), each dying away.
std::vector<uint8_t> Notes(std::initializer_list<std::pair<double, double>> notes, double level) {
  std::vector<uint8_t> bytes;
  for (const auto& [frequency, length] : notes) {
    const int frames = static_cast<int>(kRate * length);
    for (int i = 0; i < frames; ++i) {
      const double t = double(i) / kRate;
      const double v = std::sin(2 * std::numbers::pi * frequency * t) * std::exp(-6 * t / length) * level;
      const auto s = static_cast<uint16_t>(Clip(v * std::min(1.0, t * 300)));
      bytes.push_back(static_cast<uint8_t>(s & 0xFF));
      bytes.push_back(static_cast<uint8_t>(s >> 8));
    }
  }
  return bytes;
}

}  // namespace

bool WriteDemoMiniGames(const std::filesystem::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const std::filesystem::path sys = gameFolder / "dwq" / "sys";
  if (!Write(sys / "mg_trump.dwq", CardSheet(), error) || !Write(sys / "mg_mahjong.dwq", TileSheet(), error) ||
      !Write(sys / "mg_congra.dwq", Congratulation(), error) ||
      !Write(sys / "mg_exit.dwq", ButtonSheet(kExitWidth, kExitHeight, Rgb(150, 60, 60), "やめる", false, 18), error)) {
    return false;
  }
  // The games' two pictures ("noCGFileName" names the first), and for the
  // scenery gallery (spt\cglist02.xtx) their copies where the viewer reads
  // them ("mg\%s", by the names' first two letters) and their thumbnails.
  for (int which = 0; which < 2; ++which) {
    const std::string name = which == 0 ? "mg_picture" : "mg_picture2";
    const SDwqPicture picture = GamePicture(which);
    if (!Write(sys / (name + ".dwq"), picture, error) || !Write(gameFolder / "dwq" / "mg" / (name + ".dwq"), picture, error) ||
        !Write(sys / "sm" / ("sm" + name + ".dwq"), GalleryThumbnail(picture), error)) {
      return false;
    }
  }
  for (const SGame& game : kGames) {
    if (!Write(sys / (std::string(game.page) + ".dwq"), DescriptionPage(game), error) ||
        !Write(sys / (std::string(game.button) + ".dwq"), ButtonSheet(220, 40, Rgb(70, 100, 160), game.name), error)) {
      return false;
    }
  }
  // The games show CGs the player has seen from "sys\%s" when the name starts
  // with neither "ev", "bg" nor "ta": the gallery's CGs are given a copy there,
  // the animated one its first frame.
  const struct {
    const char* from;
    const char* to;
  } copies[] = {{"cg/cg01a", "cg01a"}, {"cg/cg01b", "cg01b"}, {"cg/cg02", "cg02"},
                {"cg/cg04", "cg04"},   {"bg/bganime1", "cg03"}};
  for (const auto& c : copies) {
    const std::filesystem::path from = gameFolder / "dwq" / (std::string(c.from) + ".dwq");
    if (!std::filesystem::exists(from)) continue;
    std::error_code ec;
    std::filesystem::copy_file(from, sys / (std::string(c.to) + ".dwq"), std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      if (error) *error = "cannot copy " + from.string() + ": " + ec.message();
      return false;
    }
  }
  // The sounds of "zuq\systemse.xtx", in its order: click, good, bad, clear, game over.
  const std::filesystem::path vaw = gameFolder / "vaw" / "sys";
  std::error_code ec;
  std::filesystem::create_directories(vaw, ec);
  const struct {
    const char* name;
    std::vector<uint8_t> pcm;
  } sounds[] = {
      {"mg_click", Notes({{1800, 0.04}}, 14000)},
      {"mg_good", Notes({{880, 0.08}, {1320, 0.14}}, 14000)},
      {"mg_bad", Notes({{180, 0.18}}, 16000)},
      {"mg_clear", Notes({{660, 0.1}, {830, 0.1}, {990, 0.1}, {1320, 0.4}}, 15000)},
      {"mg_over", Notes({{440, 0.2}, {330, 0.2}, {220, 0.5}}, 15000)},
  };
  for (const auto& s : sounds) {
    if (!WriteWholeFile((vaw / (std::string(s.name) + ".vaw")).string(), BuildPcmVaw(1, kRate, 16, s.pcm))) {
      if (error) *error = "cannot write the sound " + std::string(s.name);
      return false;
    }
  }
  return true;
}

}  // namespace tsumugi::tools
