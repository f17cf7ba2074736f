// One frame of the route chart (mode 34, its logic and drawing step) with 300
// blocks and their links at 800 x 600 and 1920 x 1080, on a whole headless
// game: two back pictures, a masked centre tile drifting over the screen, the
// blocks in every state (seen, unseen, closed, next ones pulsing, the current
// one hovered), two links from most blocks, the mini map and a description.
// Measured beside a memcpy of one screen, the memory-bandwidth bound; the
// summary gives each case's share of the 50 ms frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchScreens.h"
#include "app/CStartUp.h"
#include "core/CGame.h"
#include "data/ListScramble.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessHost.h"
#include "lib/DwqWriter.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "ui/CMouseState.h"

namespace {

using namespace tsumugi;
namespace fs = std::filesystem;

constexpr int kBlocks = 300;
constexpr int kSlotW = 160, kSlotH = 48;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A w x h picture of "dwq/sys/<name>.dwq": a colour pattern; masked pictures
// are opaque in their middle and fade out towards the edges.
void WritePicture(const std::string& name, int w, int h, uint32_t colour, bool masked) {
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<size_t>(w) * h);
  p.mask.resize(p.pixels.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      p.pixels[i] = colour ^ static_cast<uint32_t>((x * 7 + y * 3) & 0x3F);
      const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      p.mask[i] = masked ? static_cast<uint8_t>(std::min(255, edge * 40)) : 255;
    }
  fs::create_directories("dwq/sys");
  std::string error;
  if (!tools::WriteDwq("dwq/sys/" + name + ".dwq", p, &error)) std::fprintf(stderr, "%s\n", error.c_str());
}

// 300 blocks in rows across the map area, each leading to the one below it
// and to its neighbour there.
std::string Layout(int areaWidth, int* columnsOut) {
  const int columns = std::max(1, (areaWidth - 40) / (kSlotW + 40));
  const int rows = (kBlocks + columns - 1) / columns;
  *columnsOut = columns;
  std::string text = std::to_string(rows * 110 + 200) + "\r\n";
  for (int i = 0; i < kBlocks; ++i) {
    const int row = i / columns, column = i % columns;
    const int id = i + 1;
    text += '@';
    text += std::to_string(id);
    auto field = [&text](int value) {
      text += ' ';
      text += std::to_string(value);
    };
    field(1 + i % 3);
    field(100 + column * (kSlotW + 40));
    field(80 + row * 110);
    if (id + columns <= kBlocks) field(id + columns);
    if (column + 1 < columns && id + columns + 1 <= kBlocks) field(id + columns + 1);
    text += " block";
    text += std::to_string(id);
    text += " !hint";
    text += std::to_string(id);
    text += "\r\n";
  }
  return text;
}

class CChartBenchGame {
 public:
  CChartBenchGame(int w, int h) {
    char pattern[] = "/tmp/tsumugi-bench-chart-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    host_.windows.desktop.width = 3840;
    host_.windows.desktop.height = 2160;
    host_.Install();
    WriteText("init/mainControl.xtx", "windowSizeX " + std::to_string(w) + "\r\nwindowSizeY " + std::to_string(h) + "\r\n");
    WriteText("init/game.xtx", "selectchartIsDefault 1\r\nautoExtDataMode1 selectchart\r\n");
    WriteText("spt/project.xtx", "sys\r\n");
    WriteText("spt/command.xtx", "selectchart 0\r\n");
    int columns = 1;
    WriteText("chart/chart1.xtx", Layout(w - 200, &columns));
    WriteText("init/selectchart.xtx", "slotSizeX " + std::to_string(kSlotW) + "\r\nslotSizeY " + std::to_string(kSlotH) +
                                          "\r\nfilenameChartFont font\r\nslotVarName slot\r\nworkVarName work\r\n"
                                          "chartPercentVarName pct\r\ncheckCompVarName pct\r\n");
    // The variable names: "v<n>", and the three the chart's setup names.
    std::string names;
    for (int n = 0; n < 2200; ++n) {
      if (n == 150 || n == 151 || n == 152) {
        names += n == 150 ? "slot" : n == 151 ? "work" : "pct";
      } else {
        names += 'v';
        names += std::to_string(n);
      }
      names += "\r\n";
    }
    ScrambleListBytes(reinterpret_cast<uint8_t*>(names.data()), names.size());
    WriteText("spt/var2.fxf", names);
    fs::create_directories("sav");
    // Block sheets of 8 x 10 cells: four for ids 0 to 319.
    for (int s = 1; s <= 4; ++s) WritePicture("ta_chart_button1_" + std::to_string(s), 8 * kSlotW, 10 * kSlotH, 0x3060A0, true);
    WritePicture("ta_chart_button0", kSlotW, kSlotH, 0x404040, true);
    WritePicture("ta_chart_buttoncur", kSlotW, kSlotH, 0xFFE000, true);
    WritePicture("chart_back1_1", w, h, 0x102040, false);
    WritePicture("chart_back1_2", w, h, 0x203050, false);
    WritePicture("ta_chart_center1", 128, 128, 0x406080, true);
    WritePicture("ta_compmark", 12, 12, 0xFFD000, true);
    WritePicture("ta_chart_meswin1", 560, 120, 0x202040, true);
    WritePicture("ta_chart_minimap01", 48, 4, 0xFFFFFF, false);
    WritePicture("ta_chart_minimap02", 140, 230, 0x101010, false);
    WritePicture("ta_chart_minimap03", 120, 44, 0xFFFFFF, true);
    WritePicture("ta_chart_comp", 170, 80, 0x303030, true);
    WritePicture("ta_capture", 24, 24, 0xFFFFFF, true);

    startUp_ = std::make_unique<CStartUp>();
    startUp_->CheckSystem();
    IWindow* window = startUp_->CreateGameWindow(nullptr, nullptr);
    game_ = std::make_unique<CGame>(window, nullptr, startUp_->SystemFile(), startUp_->GameWidth(),
                                    startUp_->GameHeight(), startUp_->DesktopBitsPerPixel());
    game_->SetStartUp(startUp_.get());
    game_->GeneralCreate();
    game_->CreateAllModes();
    game_->SetupAutoExtData();
    chart_ = dynamic_cast<CCommonChartMenu*>(game_->GetModeObject(34));
    if (!chart_) std::abort();
    // Half the blocks seen, every tenth closed; the story stands in a block
    // in the middle of the map, which the pointer hovers.
    for (int id = 1; id <= kBlocks; id += 2) chart_->MarkSeen(id, 1 + id % 3);
    for (int id = 5; id <= kBlocks; id += 10) chart_->Progress().SetOpenBit(id, false);
    const int current = kBlocks / 2 + 1;
    game_->SetVar(chart_->SlotVar(), current);
    game_->UserCommand(0, 0, nullptr);
    game_->ApplyModeChange();
    int32_t x = 0, y = 0;
    chart_->Layout(0)->GetPosition(current, &x, &y);
    CMouseState* mouse = game_->GetMouseState();
    mouse->x = chart_->ScreenX(x);
    mouse->y = chart_->ScreenY(y);
  }
  ~CChartBenchGame() {
    game_.reset();
    host_.windows.DestroyGameWindow();
    startUp_.reset();
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // The chart's logic and drawing step of one frame.
  void Frame() {
    chart_->ClassCalcu();
    chart_->ClassPrint();
  }
  CCommonChartMenu* Chart() const { return chart_; }

 private:
  fs::path folder_, previous_;
  CHeadlessHost host_;
  std::unique_ptr<CStartUp> startUp_;
  std::unique_ptr<CGame> game_;
  CCommonChartMenu* chart_ = nullptr;
};

#define SCREEN_SIZES Args({800, 600})->Args({1920, 1080})

void BM_ChartFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  CChartBenchGame game(w, h);
  for (int i = 0; i < 5; ++i) game.Frame();  // pictures and glyphs in their caches
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game.Frame();
    benchmark::ClobberMemory();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["frame"] = seconds / static_cast<double>(state.iterations()) / bench::kFrameSeconds;
  bench::RecordFraction(state, "chart frame, 300 blocks", state.counters["frame"]);
}

void BM_Memcpy(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1));
  std::vector<uint32_t> a(n, 0x102030), b(n);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(b.data(), a.data(), n * 4);
    benchmark::ClobberMemory();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["frame"] = seconds / static_cast<double>(state.iterations()) / bench::kFrameSeconds;
  bench::RecordFraction(state, "memcpy of one screen", state.counters["frame"]);
}

}  // namespace

BENCHMARK(BM_ChartFrame)->SCREEN_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->SCREEN_SIZES->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tsumugi::bench::RunBenchmarksAndSummary(argc, argv); }
