#include "lib/DemoTitle.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"
#include "lib/DwqWriter.h"

namespace tsumugi::tools {
namespace {

using namespace demo;

constexpr int32_t kScreenW = 800;

// An opaque panel with a lighter border.
SDwqPicture Panel(int w, int h, uint32_t colour) {
  SDwqPicture p;
  p.kind = '2';
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<size_t>(w) * h);
  p.mask.assign(p.pixels.size(), 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      const size_t i = static_cast<size_t>(y) * w + x;
      p.pixels[i] = border ? Scale(colour, 160) : colour;
    }
  }
  return p;
}

}  // namespace

bool WriteDemoTitlePictures(const std::string& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const std::filesystem::path sys = std::filesystem::path(gameFolder) / "dwq" / "sys";
  if (!Write(sys / "logo1.dwq", RingBackdrop(Rgb(250, 250, 250), Rgb(200, 220, 250), 400, 300), error)) return false;
  SDwqPicture title = RingBackdrop(Rgb(30, 40, 90), Rgb(160, 90, 140), 400, 200);
  SLabelStyle name;
  name.pixelSize = 72;
  name.bold = true;
  DrawLabel(title, 0, 110, kScreenW, 90, "紬デモ", name);
  SLabelStyle line;
  line.pixelSize = 20;
  line.colour = Rgb(230, 220, 245);
  DrawLabel(title, 0, 210, kScreenW, 30, "朝の空から夕焼けまで、小さな春の物語", line);
  if (!Write(sys / "title_bg.dwq", title, error)) return false;
  // The title's five buttons: start, load, configuration, extras, quit.
  const struct {
    const char* name;
    uint32_t colour;
    const char* label;
  } titleButtons[] = {{"title_start", Rgb(60, 140, 90), "はじめから"},
                      {"title_load", Rgb(60, 100, 160), "つづきから"},
                      {"title_config", Rgb(150, 110, 50), "設定"},
                      {"title_extras", Rgb(110, 80, 160), "おまけ"},
                      {"title_quit", Rgb(150, 60, 60), "終了"}};
  for (const auto& b : titleButtons) {
    if (!Write(sys / (std::string(b.name) + ".dwq"), ButtonSheet(200, 40, b.colour, b.label), error)) return false;
  }
  // The system menu: its base, nine items and the yes/no dialog that asks
  // before going back to the title. The base is opaque: the party's plates and
  // the status sets stand under it over the story, and would show between and
  // beside its items.
  if (!Write(sys / "ta_menulistbase.dwq", Panel(205, 300, Rgb(20, 30, 60)), error)) return false;
  const char* const items[9] = {"セーブ", "ロード",   "設定",   "ウィンドウを消す", "スキップ",
                                "履歴",   "オート", "閉じる", "タイトルへ"};
  for (int i = 1; i <= 9; ++i) {
    const uint32_t colour = Rgb(40 + 20 * i, 90, 200 - 12 * i);
    const std::string file = "sm_item" + std::to_string(i) + ".dwq";
    if (!Write(sys / file, ButtonSheet(180, 26, colour, items[i - 1]), error)) return false;
  }
  // The dialog asks beside the menu and dims it while it asks: one picture
  // from the panel's left edge to the menu's right edge, the panel on the
  // left, a dark veil over the menu base (and the items the menu draws on it)
  // on the right, clear between them. "SystemMenu" puts it at (190, 20).
  constexpr int kDialogX = 190, kDialogY = 20;
  constexpr int kPanelX = 190, kPanelY = 160, kPanelW = 340, kPanelH = 145;
  constexpr int kBaseX = 548, kBaseY = 20, kBaseW = 205, kBaseH = 300;
  SDwqPicture dialog = Blank(kBaseX + kBaseW - kDialogX, kBaseY + kBaseH - kDialogY);
  Box(dialog, kBaseX - kDialogX, kBaseY - kDialogY, kBaseW, kBaseH, Rgb(0, 0, 10), 150);
  const SDwqPicture panel = Panel(kPanelW, kPanelH, Rgb(30, 30, 50));
  for (int y = 0; y < panel.height; ++y)
    for (int x = 0; x < panel.width; ++x) {
      const size_t i = static_cast<size_t>(y) * panel.width + x;
      Set(dialog, kPanelX - kDialogX + x, kPanelY - kDialogY + y, panel.pixels[i], panel.mask[i]);
    }
  SLabelStyle ask;
  ask.pixelSize = 20;
  DrawLabel(dialog, kPanelX - kDialogX, kPanelY - kDialogY + 30, kPanelW, 40, "タイトルに戻りますか？", ask);
  if (!Write(sys / "ta_dialog3.dwq", dialog, error)) return false;
  if (!Write(sys / "sm_yes.dwq", ButtonSheet(100, 30, Rgb(60, 140, 90), "はい"), error)) return false;
  if (!Write(sys / "sm_no.dwq", ButtonSheet(100, 30, Rgb(150, 60, 60), "いいえ"), error)) return false;
  return true;
}

}  // namespace tsumugi::tools
