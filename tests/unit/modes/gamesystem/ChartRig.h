// A whole headless game for the route chart: three chart layouts, the chart's
// setup list, its script command and functions, named variables and solid
// pictures for every part the screen draws, every mode made, and whole
// frames run through the game's frame routine with the test's pointer,
// buttons and wheel put in place at the logic step. The game records the
// system sounds and the system-file saves the chart asks for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/CGame.h"
#include "graphics/ScreenPixels.h"
#include "lib/DwqWriter.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "support/ModeRig.h"
#include "support/SolidPicture.h"
#include "support/VarNames.h"
#include "ui/CMouseState.h"

namespace tsumugi::testing {

class CChartGame : public CGame {
 public:
  using CGame::CGame;
  int PlaySystemSound(int32_t n, int32_t volumeType) override {
    sounds.push_back(n);
    return CGame::PlaySystemSound(n, volumeType);
  }
  void SaveSystemData() override {
    ++systemSaves;
    CGame::SaveSystemData();
  }
  std::vector<int32_t> sounds;
  int systemSaves = 0;
};

// The variables the rig's setup names.
inline constexpr int32_t kSlotVar = 150, kWorkVar = 151, kPercentVar = 152, kCompVar = 153, kWork2Var = 154;
inline constexpr int32_t kOpenVar = 300, kFlagVar = 155;
// Colours of the rig's pictures.
inline constexpr uint32_t kBack1 = 0x000050, kBack2 = 0x000078, kNotSeen = 0x5A5A5A, kCursor = 0xFFFF00;
inline uint32_t CellColour(int32_t local) { return 0x280000u | static_cast<uint32_t>(40 + 20 * local) << 8 | 0xC8u; }
// The mini map's dots: cells 0-3 (other, complete, current, next) of 12 x 3.
inline constexpr uint32_t kDotColours[4] = {0x808080, 0x00FF00, 0xFFFF00, 0xFFFFFF};

// A w x h picture at "dwq/sys/<name>.dwq": one colour, opaque but for a
// transparent inside when frame > 0 (a frame of that width).
inline void WriteSysPicture(CTempGameFolder& folder, const std::string& name, int32_t w, int32_t h,
                            uint32_t colour, int32_t frame = 0) {
  if (frame > 0) {
    WriteSolidPicture(folder, "sys/" + name, w, h, colour, frame, frame, w - frame, h - frame);
  } else {
    WriteSolidPicture(folder, "sys/" + name, w, h, colour);
  }
}

// The rig's block sheet: cells of 100 x 40, four to a row, two rows; cell L
// in CellColour(L).
inline void WriteBlockSheet(CTempGameFolder& folder, const std::string& name) {
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = 400;
  p.height = 80;
  p.pixels.resize(400 * 80);
  p.mask.assign(p.pixels.size(), 255);
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 0; x < 400; ++x) p.pixels[static_cast<size_t>(y) * 400 + x] = CellColour(y / 40 * 4 + x / 100);
  folder.Write("dwq/sys/" + name + ".dwq", tools::BuildDwq(p));
}

inline void WriteDots(CTempGameFolder& folder) {
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = 48;
  p.height = 3;
  p.mask.assign(48 * 3, 255);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 48; ++x) p.pixels.push_back(kDotColours[x / 12]);
  folder.Write("dwq/sys/ta_chart_minimap01.dwq", tools::BuildDwq(p));
}

inline const char* kChartLayout1 =
    "1800\r\n"
    "@1 1 300 100 2 3 first\r\n"
    "@2 1 150 300 4 !hint2\r\n"
    "@3 4 450 300 4 three !h3\r\n"
    "@4 1 300 500 5 1010\r\n"
    "@5 1 300 1700\r\n"
    "@7 1 500 700 $flag\r\n";

class CChartRig : public CModeRig<CChartGame> {
 public:

  // extraSetup: keys of the rig's "selectchart" list that take the place of its own;
  // files: anything else the test writes.
  void Open(const std::string& extraSetup = "", const std::function<void(CTempGameFolder&)>& files = {},
            const std::string& game = "selectchartIsDefault 1\r\nautoExtDataMode1 selectchart\r\n") {
    CModeRig::Open(game, "sys\r\nstart\r\n", [&](CTempGameFolder& f) {
      f.MakeFolder("sav");
      f.Write("spt/command.xtx", "selectchart 0\r\n");
      f.Write("spt/function.xtx",
              "setroute 0\r\ngetchartpercent 0\r\ncheckcompslot 0\r\nopenchart 0\r\nsloton 0\r\nslotopen 0\r\n");
      WriteVarNames(f, {{kSlotVar, "slot"}, {kWorkVar, "work"}, {kPercentVar, "pct"}, {kCompVar, "comp"},
                        {kWork2Var, "shown"}, {kOpenVar, "open"}, {kFlagVar, "flag"}});
      // The test's keys first: a list's first key of a name counts.
      f.Write("init/selectchart.xtx",
              extraSetup + "chartListNumber 3\r\nbasicChartNumber 1\r\nchartOpenVar open\r\nslotVarName slot\r\n"
              "workVarName work\r\nchartPercentVarName pct\r\ncheckCompVarName comp\r\nuseSlotOnFunction 1\r\n"
              "useSlotOpenFunction 1\r\nautoNextOn 1\r\nslotSizeX 100\r\nslotSizeY 40\r\nselectSound 4\r\n"
              "overSound 3\r\nfilenameChartFont font\r\ndialogOkPrintX 10\r\ndialogOkPrintY 60\r\n"
              "dialogOkSizeX 100\r\ndialogOkSizeY 40\r\ndialogOkFilename dlg_ok\r\ndialogCancelPrintX 150\r\n"
              "dialogCancelPrintY 60\r\ndialogCancelFilename dlg_cancel\r\n");
      f.Write("chart/chart1.xtx", kChartLayout1);
      f.Write("chart/chart2.xtx", "1800 @1010 1 100 100 2001");
      f.Write("chart/chart3.xtx", "1800 @2001 1 100 100");
      WriteBlockSheet(f, "ta_chart_button1_1");
      WriteSysPicture(f, "ta_chart_button0", 100, 40, kNotSeen);
      WriteSysPicture(f, "ta_chart_buttoncur", 100, 40, kCursor, 3);
      WriteSysPicture(f, "chart_back1_1", 800, 600, kBack1);
      WriteSysPicture(f, "chart_back1_2", 800, 600, kBack2);
      WriteDots(f);
      WriteSysPicture(f, "ta_chart_minimap02", 140, 220, 0x202020);
      WriteSysPicture(f, "ta_chart_minimap03", 100, 40, 0xFFFFFF, 2);
      WriteSysPicture(f, "ta_compmark", 10, 10, 0xFF00FF);
      WriteSysPicture(f, "ta_chart_meswin1", 400, 100, 0x303060);
      WriteSysPicture(f, "ta_dialog_4", 300, 120, 0x604020);
      WriteSysPicture(f, "dlg_ok", 400, 40, 0x20A020);
      WriteSysPicture(f, "dlg_cancel", 400, 40, 0xA02020);
      if (files) files(f);
    });
    Game().SetupAutoExtData();
  }
  CCommonChartMenu* Chart() { return Mode<CCommonChartMenu>(34); }
  void SetVar(int32_t n, int32_t v) { Game().SetVar(n, v); }
  // The script's command "selectchart": the chart records the block and opens.
  void Command() {
    Game().UserCommand(0, 0, nullptr);
    Game().ApplyModeChange();
  }
  // Script function n of the list with its arguments.
  void Function(int32_t n, std::vector<int32_t> args = {}) {
    Game().UserFunction(n, static_cast<int32_t>(args.size()), args.data());
  }
  // One frame with the pointer at (x, y) (held still when x is -1), clicks,
  // the wheel and the middle button in it; `held` keeps the left button down
  // and `rightHeld` the right one.
  // The pointer stays where the last frame that named one put it.
  void Frame(int32_t x = -1, int32_t y = -1, bool left = false, int32_t wheel = 0, bool middle = false) {
    if (x >= 0) {
      lastX = x;
      lastY = y;
    }
    RunFrame(x, y, [=, this](CGameCallBack&, CMouseState& m) {
      m.x = lastX;
      m.y = lastY;
      m.leftClicked = left ? 1 : 0;
      m.wheel = wheel;
      m.middleClicked = middle ? 1 : 0;
      m.leftDown = held ? 1 : 0;
      m.rightDown = rightHeld ? 1 : 0;
    });
  }

  bool held = false, rightHeld = false;
  int32_t lastX = 0, lastY = 0;
};

}  // namespace tsumugi::testing
