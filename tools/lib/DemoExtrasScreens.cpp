#include "lib/DemoExtrasScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"
#include "lib/ToolFiles.h"
#include "modes/extras/CVoiceFlagTable.h"

namespace tsumugi::tools {
namespace {

using namespace demo;
namespace fs = std::filesystem;

// A screen's backdrop with its heading.
SDwqPicture Backdrop(uint32_t from, uint32_t to, const char* heading) {
  SDwqPicture p = RingBackdrop(from, to, 400, 90);
  SLabelStyle style;
  style.pixelSize = 36;
  style.bold = true;
  DrawLabel(p, 0, 40, 800, 60, heading, style);
  return p;
}

// Blends the colour at percent over the rectangle of an opaque picture.
void Shade(SDwqPicture& p, int x, int y, int w, int h, uint32_t colour, int percent) {
  for (int j = std::max(y, 0); j < std::min(y + h, p.height); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, p.width); ++i) {
      uint32_t& at = p.pixels[static_cast<size_t>(j) * p.width + i];
      auto mix = [&](int shift) {
        const int a = static_cast<int>(at >> shift & 0xFF), b = static_cast<int>(colour >> shift & 0xFF);
        return a + (b - a) * percent / 100;
      };
      at = Rgb(mix(16), mix(8), mix(0));
    }
}

// The hints' backdrop: the heading on the left, and under it a rule that
// makes the screen's own caption (its name in full-width letters, which the
// selection and the page print at (100, 100)) read as the heading's subtitle.
SDwqPicture HintBackdrop() {
  SDwqPicture p = RingBackdrop(Rgb(40, 60, 40), Rgb(120, 160, 110), 400, 90);
  SLabelStyle style;
  style.pixelSize = 36;
  style.bold = true;
  DrawLabelLeft(p, 100, 42, 56, "ヒント", style);
  Box(p, 100, 121, 200, 2, Rgb(200, 230, 190));
  return p;
}

// The backdrop of the voice library and the glossary: their lists stand in
// fixed rows, row i a box of 300 x 40 at (100 + 30 i, 200 + 50 i) with its
// text along the top, each row one step further right. Each of the page's
// rows gets a band with a rule along its foot, so the list reads as a
// staircase by design, and the pointer's highlight fills a band. The bands
// are nearly black: the voice library lays its highlight over the row's words
// at half strength, and only on so dark a band do the words, tinted with it,
// still read clearly.
SDwqPicture ListBackdrop(uint32_t from, uint32_t to, const char* heading, int rows) {
  SDwqPicture p = Backdrop(from, to, heading);
  for (int i = 0; i < rows; ++i) {
    const int x = 100 + 30 * i, y = 200 + 50 * i;
    Shade(p, x, y, 300, 40, Rgb(0, 0, 0), 94);
    Shade(p, x, y + 38, 290, 2, Rgb(230, 230, 250), 60);
  }
  return p;
}

// The music room's backdrop: under the heading a panel for the track number
// and the length ("ListenBGM": the digits, 16 x 22, at x 150, 210 and 270,
// y 139), with the words that name them.
SDwqPicture MusicBackdrop() {
  SDwqPicture p = Backdrop(Rgb(50, 35, 20), Rgb(150, 110, 50), "音楽鑑賞");
  Shade(p, 60, 128, 300, 44, Rgb(20, 12, 5), 55);
  SLabelStyle style;
  style.pixelSize = 18;
  DrawLabelLeft(p, 74, 128, 44, "トラック", style);
  DrawLabelLeft(p, 244, 128, 44, "分", style);
  DrawLabelLeft(p, 304, 128, 44, "秒", style);
  return p;
}

// What the music room's back script puts over that panel while a track is
// paused (the room leaves the digits out then).
SDwqPicture MusicPausedPanel() {
  SDwqPicture p = Blank(300, 44);
  Box(p, 0, 0, 300, 44, Rgb(60, 40, 20), 235);
  SLabelStyle style;
  style.pixelSize = 20;
  style.bold = true;
  DrawLabel(p, 0, 0, 300, 44, "一時停止中", style);
  return p;
}

// A card of w x h: a rounded panel in its colour with lines of text.
SDwqPicture Card(int w, int h, uint32_t colour, const std::vector<const char*>& lines, int pixelSize = 22) {
  SDwqPicture p = Blank(w, h);
  const double r = 14;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double cx = std::clamp<double>(x, r, w - r), cy = std::clamp<double>(y, r, h - r);
      const double d = std::hypot(x - cx, y - cy);
      if (d > r) continue;
      Set(p, x, y, d > r - 3 ? Rgb(250, 250, 250) : colour);
    }
  }
  SLabelStyle style;
  style.pixelSize = pixelSize;
  const int step = pixelSize + 10;
  const int top = (h - step * static_cast<int>(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); ++i) DrawLabel(p, 0, top + step * static_cast<int>(i), w, step, lines[i], style);
  return p;
}

// The picture book's entries: six colours and names.
struct SEntry {
  uint32_t colour;
  const char* name;
};
const SEntry kEntries[] = {{Rgb(90, 150, 230), "朝の空"}, {Rgb(200, 90, 120), "ひかり"},
                               {Rgb(60, 140, 100), "小川"},   {Rgb(250, 150, 90), "夕方"},
                               {Rgb(60, 40, 110), "夜の丘"},  {Rgb(220, 255, 120), "蛍"}};

// The picture book's sheet: one 160 x 120 cell per entry, three to a row,
// each in its entry's colour darkened as far as its white name needs, which
// the player reads with the pointer on it.
SDwqPicture ZukanSeat() {
  SDwqPicture seat = Blank(480, 240);
  for (int i = 0; i < 6; ++i) {
    const SDwqPicture cell = Card(160, 120, DemoZukanCellColour(i), {kEntries[i].name});
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        const size_t at = static_cast<size_t>(y) * 160 + x;
        Set(seat, (i % 3) * 160 + x, (i / 3) * 120 + y, cell.pixels[at], cell.mask[at]);
      }
  }
  return seat;
}

// A sheet of frames stacked downwards, each w x h, the frames' brightness
// rising and falling.
SDwqPicture CursorFrames(int w, int h, int frames) {
  SDwqPicture p = Blank(w, h * frames);
  for (int f = 0; f < frames; ++f) {
    const int light = 120 + 40 * f;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(p, x, f * h + y, Rgb(light / 2, light / 2, light), 110);
  }
  return p;
}

// Two frames side by side of a small "NEW" mark, bright and dim.
SDwqPicture NewMark() {
  SDwqPicture p = Blank(80, 20);
  SLabelStyle style;
  style.pixelSize = 16;
  style.bold = true;
  for (int f = 0; f < 2; ++f) {
    Box(p, f * 40, 0, 40, 20, f == 0 ? Rgb(230, 60, 60) : Rgb(140, 40, 40));
    DrawLabel(p, f * 40, 0, 40, 20, "NEW", style);
  }
  return p;
}

// Three result plates of 200 x 240 side by side; their corners are clear.
// The player reads them with the pointer on them: their colours are darkened
// as far as their white words need.
SDwqPicture ResultPlates() {
  SDwqPicture p = Blank(600, 240);
  const char* titles[][2] = {{"はじめての朝", "出会いの記念"}, {"おまけ巡り", "全部見た"}, {"物語の終わり", "最後まで"}};
  for (int i = 0; i < 3; ++i) {
    const SDwqPicture card = Card(200, 240, DemoResultPlateColour(i), {titles[i][0], titles[i][1]}, 20);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 200; ++x) {
        const size_t at = static_cast<size_t>(y) * 200 + x;
        Set(p, i * 200 + x, y, card.pixels[at], card.mask[at]);
      }
  }
  return p;
}

// The voice flag table of the demo's voices: the story plays "hk0001" and
// marks bit 1; "hk0002" is heard nowhere, "hk0003" does not exist.
std::vector<uint8_t> VoiceFlagTable() {
  return CVoiceFlagTable::Bytes(CVoiceFlagTable::Sorted({{"hk0001", 1}, {"hk0002", 2}, {"hk0003", 3}}));
}

// The result table that ships: result 1 announced (2), result 2 new (1).
std::vector<uint8_t> ResultTable() {
  std::vector<uint8_t> bytes(4096, 0);
  bytes[4 * 1] = 2;
  bytes[4 * 2] = 1;
  return bytes;
}

}  // namespace

uint32_t DemoZukanCellColour(int entry) {
  return DarkenedUnder(Rgb(255, 255, 255), kEntries[std::clamp(entry, 0, 5)].colour);
}

uint32_t DemoResultPlateColour(int result) {
  const uint32_t colours[] = {Rgb(90, 150, 230), Rgb(150, 110, 50), Rgb(200, 90, 120)};
  return DarkenedUnder(Rgb(255, 255, 255), colours[std::clamp(result, 0, 2)]);
}

bool WriteDemoExtrasScreens(const fs::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const fs::path dwq = gameFolder / "dwq";
  const fs::path sys = dwq / "sys";
  struct SFile {
    fs::path path;
    SDwqPicture picture;
  };
  std::vector<SFile> files = {
      // Hints.
      {sys / "hint_bg.dwq", HintBackdrop()},
      {sys / "hint_group1.dwq", ButtonSheet(300, 48, Rgb(70, 130, 90), "朝のヒント")},
      {sys / "hint_group2.dwq", ButtonSheet(300, 48, Rgb(150, 100, 60), "夕方のヒント")},
      {sys / "hint_1a.dwq", Card(300, 220, Rgb(60, 110, 80), {"名前を入れると", "ひかりが呼んでくれる"})},
      {sys / "hint_1b.dwq", Card(300, 220, Rgb(60, 110, 80), {"「そうだね」と答えると", "散歩に出かける"})},
      {sys / "hint_1c.dwq", Card(300, 220, Rgb(60, 110, 80), {"このヒントは", "まだ見られない"})},
      {sys / "hint_2a.dwq", Card(300, 220, Rgb(130, 90, 50), {"違う答えを選ぶと", "肌寒い朝が見られる"})},
      {sys / "hint_none.dwq", Card(300, 220, Rgb(70, 70, 80), {"？", "物語を進めると開く"})},
      // The picture book.
      {dwq / "bg" / "bgzukan.dwq", Backdrop(Rgb(70, 50, 30), Rgb(170, 140, 90), "図鑑")},
      {sys / "zukan_seat.dwq", ZukanSeat()},
      {sys / "zukan_cursor.dwq", Outline(160, 120, 4, Rgb(255, 240, 120))},
      // Achievements.
      {dwq / "bg" / "bgach.dwq", Backdrop(Rgb(50, 40, 20), Rgb(160, 140, 70), "実績")},
      {sys / "ach1_ok.dwq", Card(500, 64, Rgb(200, 160, 40), {"物語を最後まで見た　達成"})},
      {sys / "ach1_not.dwq", Card(500, 64, Rgb(80, 80, 90), {"物語を最後まで見た"})},
      {sys / "ach2_ok.dwq", Card(500, 64, Rgb(200, 160, 40), {"はじめての起動　達成"})},
      {sys / "ach2_not.dwq", Card(500, 64, Rgb(80, 80, 90), {"はじめての起動"})},
      {sys / "ach3_ok.dwq", Card(500, 64, Rgb(200, 160, 40), {"すべての答え　達成"})},
      {sys / "ach3_not.dwq", Card(500, 64, Rgb(80, 80, 90), {"すべての答え"})},
      {sys / "ta_ach_num.dwq", DigitStrip(16, 22, true)},
      // Results.
      {dwq / "bg" / "bgresult.dwq", Backdrop(Rgb(30, 40, 70), Rgb(100, 120, 180), "結果")},
      {sys / "ta_result_plate1.dwq", ResultPlates()},
      {sys / "ta_result_dialog01.dwq", Card(460, 260, Rgb(60, 90, 150), {"結果を手に入れた", "「はじめての朝」"}, 24)},
      {sys / "ta_result_dialog02.dwq", Card(460, 260, Rgb(150, 110, 50), {"結果を手に入れた", "「おまけ巡り」"}, 24)},
      {sys / "ta_result_dialog03.dwq", Card(460, 260, Rgb(150, 60, 90), {"結果を手に入れた", "「物語の終わり」"}, 24)},
      {sys / "res_ok.dwq", ButtonSheet(120, 40, Rgb(60, 120, 150), "OK")},
      // The movie screen's still picture.
      {sys / "bg_movie.dwq", Backdrop(Rgb(20, 20, 30), Rgb(60, 60, 90), "ムービーを再生できません")},
      // The voice library and the glossary.
      {sys / "voice_bg.dwq", ListBackdrop(Rgb(60, 30, 50), Rgb(160, 100, 140), "ボイス", kDemoVoicesPerPage)},
      {sys / "term_bg.dwq", ListBackdrop(Rgb(30, 40, 70), Rgb(110, 130, 180), "用語集", kDemoTermsPerPage)},
      {sys / "term_tab_all.dwq", ButtonSheet(150, 36, Rgb(60, 90, 150), "すべて", false, 18)},
      {sys / "term_tab_all_on.dwq", ButtonSheet(150, 36, Rgb(60, 90, 150), "すべて", true, 18)},
      {sys / "term_tab_view.dwq", ButtonSheet(150, 36, Rgb(60, 130, 100), "風景", false, 18)},
      {sys / "term_tab_view_on.dwq", ButtonSheet(150, 36, Rgb(60, 130, 100), "風景", true, 18)},
      {sys / "term_new.dwq", NewMark()},
      // The music room.
      {dwq / "bg" / "bgbgm.dwq", MusicBackdrop()},
      {dwq / "bg" / "bgbgmpause.dwq", MusicPausedPanel()},
      {sys / "ta_bgm_selc.dwq", CursorFrames(300, 30, 4)},
      {sys / "ta_bgm_num1.dwq", DigitStrip(16, 22)},
  };
  const struct {
    const char* name;
    const char* label;
  } controls[] = {{"bgm_rew", "前"}, {"bgm_play", "再生"}, {"bgm_ff", "次"}, {"bgm_pause", "休止"}, {"bgm_stop", "停止"}};
  for (const auto& c : controls) {
    files.push_back({sys / (std::string(c.name) + ".dwq"), ButtonSheet(56, 36, Rgb(90, 70, 50), c.label, false, 18)});
    files.push_back({sys / (std::string(c.name) + "_on.dwq"), ButtonSheet(56, 36, Rgb(90, 70, 50), c.label, true, 18)});
  }
  for (int i = 0; i < 6; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "evzk%02d.dwq", i + 1);
    files.push_back({dwq / "ev" / name, Card(800, 600, kEntries[i].colour, {kEntries[i].name, "クリックで戻る"}, 40)});
  }
  for (const SFile& f : files) {
    if (!Write(f.path, f.picture, error)) return false;
  }
  const struct {
    fs::path path;
    std::vector<uint8_t> bytes;
  } tables[] = {{gameFolder / "spt" / "voiceflag.tbl", VoiceFlagTable()},
                {gameFolder / "sav" / "result.org", ResultTable()}};
  for (const auto& t : tables) {
    std::error_code ec;
    fs::create_directories(t.path.parent_path(), ec);
    if (!WriteWholeFile(t.path.string(), t.bytes)) {
      if (error) *error = "cannot write " + t.path.string();
      return false;
    }
  }
  return true;
}

}  // namespace tsumugi::tools
