// The whole engine: the demo game played through on the headless host, as a
// player would (the title, the name entry, every page read, the choice, the
// end and back to the title), with the virtual clock and the sound rendered in
// lockstep, at 800 x 600, 1280 x 720 and 1920 x 1080 (the backgrounds written at
// the screen's size, the other pictures as the demo has them). Text is set in
// the installed fonts, as the program sets it.
//
// For each size it prints the cost of a frame (the time from one frame's logic
// step to the next, less the benchmark's own work in between) as a fraction of
// the 50 ms frame: the median, the 95th percentile and the worst frame, with
// the frame that was worst; and the processor time the whole process used per
// second of play while the game sat on a text page that was complete and
// waiting, as a share of one core (every page is held for three seconds; the
// figure is that of the most expensive page, the mean of all pages beside it).
// Each size is played three times, each in a process of its own, the sizes
// taking turns; a frame's cost is its lowest of the three (the play is the same
// each time), so that other work on the machine does not count.
//
// Goals: the worst frame under 0.20 of the frame at 1920 x 1080; a static page
// under 2 % of one core.
//
// --top-layer N keeps a standing screen filter (31 the negative, 128 sepia,
// 129 grey) on the top layer over the whole story, so that its text comes in
// under it; every size then also prints the cost of the frames of text coming
// in on a window page.
//
// --frames prints, for each size, a checksum of every picture the window
// showed, frame by frame (the play is the same every time), so that a change
// of the drawing can be shown to show the same frames; the checksums' work
// then counts in the processor time of the pages.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "base/Cp932.h"
#include "core/CGameCallBack.h"
#include "data/AtomicFile.h"
#include "data/CSetupList.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "host/Events.h"
#include "host/freetype/FreeTypeFonts.h"
#include "host/headless/HeadlessHost.h"
#include "lib/DemoPictures.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "modes/minigames/CCommonMiniGame.h"
#include "modes/story/CCommonPrintMessage.h"
#include "platform/CMusicPlayer.h"
#include "platform/CWaveMusic.h"
#include "ui/CMouseState.h"

namespace {

using namespace tsumugi;
namespace fs = std::filesystem;

constexpr double kFrameMs = 50.0;
constexpr int32_t kTitle = 4, kChoice = 9, kMessage = 10, kNameEntry = 29, kStatus = 38, kParty = 49, kChart = 34;
constexpr int kHoldFrames = 60;     // a complete page is held this long (3 s)
constexpr int kSettleFrames = 10;   // and measured after this many frames
constexpr int kMaxFrames = 6000;
constexpr int kRuns = 3;
bool g_foregroundWrites = false;

double Now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The music workers take their time-outs from the play's steps, as the
// end-to-end tests drive them, so the play is the same on every run.
CHostEvent& MusicTick(int32_t player) {
  static CHostEvent ticks[2] = {CHostEvent(false), CHostEvent(false)};
  return ticks[player & 1];
}
int SteppedMusicWait(int32_t player, CHostEvent* const* events, int count, uint32_t) {
  CHostEvent* all[CWaveMusic::kCommandCount + 1];
  all[0] = &MusicTick(player);
  for (int i = 0; i < count && i < CWaveMusic::kCommandCount; ++i) all[i + 1] = events[i];
  const int index = WaitForEvents(all, count + 1, kWaitForever);
  return index == 0 ? kWaitTimeout : index - 1;
}

// What one play gives back to the parent.
struct SPlayResult {
  std::vector<double> frameMs;   // by frame
  std::vector<double> frameMode; // the mode the frame ran in
  std::vector<double> pageCpu;   // share of one core, by held page
  std::vector<double> comingMs;     // by frame of text coming in on a window page
  std::vector<double> comingWhole;  // of those, 1 for a frame drawn whole
  int pages = 0;
  bool finished = false;
  uint64_t framesSum = 0;  // of every picture shown, in order
};

bool SumFrames = false;
int32_t TopLayerFilter = -1;  // --top-layer
// --screens: instead of the play through, a tour that sits on each screen a
// player stays on (the title, the configuration, load and extras screens, the
// backlog and the save screen over the story, the choice) and gives the
// processor time of each, then each mini-game from its start button; --whole:
// every frame of it drawn whole, as the screens drew before they drew by their
// changes.
bool SitOnScreens = false;
bool EveryFrameWhole = false;

// The tour's screens, the point the pointer rests on (a button or row lit) and
// the name printed.
struct SScreenStop {
  int32_t mode, x, y;
  const char* name;
};
constexpr SScreenStop kScreenStops[] = {
    {4, 400, 320, "title"},   {12, 380, 420, "config"}, {5, 150, 150, "load"}, {15, 350, 195, "extras"},
    // The extras screens, each entered over the one before.
    {8, 149, 428, "music"}, {44, 700, 558, "voices"}, {36, 700, 558, "hints"},
    {39, 700, 558, "hintpage"}, {24, 700, 558, "book"}, {42, 700, 558, "achieve"},
    {33, 700, 558, "results"}, {43, 665, 148, "glossary"},
    {7, 400, 300, "backlog"}, {6, 150, 150, "save"},    {13, 650, 75, "menu"},    {29, 400, 331, "name entry"},
    {31, 400, 562, "heroines"}, {22, 170, 190, "places"}, {41, 235, 295, "objects"},
    {38, 400, 300, "status"}, {49, 315, 132, "party"},
    {47, 208, 156, "items"},  {48, 208, 156, "shop"},   {9, 300, 450, "choice"}, {34, 360, 280, "chart"},
    {45, 300, 200, "cards"},
    // The mini-games in the order of their start buttons, the pointer on the
    // exit button (over the pyramid it stands at the top).
    {40, 730, 572, "golf"}, {40, 730, 28, "pyramid"}, {40, 730, 572, "monte"}, {40, 730, 572, "swap"},
    {40, 730, 572, "ring"}, {40, 730, 572, "cross"}, {40, 730, 572, "jigsaw"}, {40, 730, 572, "colour"},
    {40, 730, 572, "twoturn"}, {40, 730, 572, "skewer"},
};
// The screens entered over the story and left back to it when sat on: the
// name entry and the selection screens, with what the selections show set.
bool OverStory(int32_t mode) { return mode == kNameEntry || mode == 31 || mode == 22 || mode == 41; }
void ShowSelections(CGameCallBack& g) {
  for (const char* name : {"heroin1", "heroin2", "heroin3", "placeOpen", "charaPark", "objectType"}) {
    const int32_t var = g.GetVarNumber(name);
    if (var >= 0 && g.GetVar(var) == 0) g.SetVar(var, 1);
  }
}
constexpr int32_t kMiniGame = 40, kExtras = 15;
constexpr int kScreenSettle = 20, kScreenStay = 80;
bool IsExtrasScreen(int32_t mode) {
  for (const int32_t m : {8, 44, 36, 39, 24, 42, 33, 43}) {
    if (mode == m) return true;
  }
  return false;
}

class CPlayer {
 public:
  CPlayer(CHeadlessHost& host) : host_(host) {}

  void Step(CGameCallBack& g) {
    const double start = Now();
    if (lastProbe_ > 0) {
      // From the end of the benchmark's work in the last step: its own work
      // lies outside.
      result.frameMs.push_back(start - lastProbe_);
      result.frameMode.push_back(lastMode_);
      if (lastComing_) {
        result.comingMs.push_back(start - lastProbe_);
        result.comingWhole.push_back(FullRedraw.wholeFrames != lastWhole_ ? 1 : 0);
      }
    }
    lastMode_ = g.CurrentModeNumber();
    lastWhole_ = FullRedraw.wholeFrames;
    game_ = &g;
    auto* message = dynamic_cast<CCommonPrintMessage*>(g.GetModeObject(kMessage));
    lastComing_ = lastMode_ == kMessage && message && message->revealing != 0 &&
                  message->currentKind == CCommonPrintMessage::kKindWindow && message->windowHidden == 0;
    if (TopLayerFilter >= 0 && lastMode_ == kMessage) KeepTopLayer(g);
    // The window keeps the one picture it shows, as a real window does.
    if (++frame_ == 1) host_.windows.Window()->KeepFrames(1);
    if (SumFrames) AddShownFrame();
    if (frame_ % 2 == 0) Sound(g);
    Act(g);
    if (frame_ >= kMaxFrames) Close();
    lastProbe_ = Now();
  }

  SPlayResult result;

 private:
  // The filter on the top layer, started again whenever the story cleared it:
  // it reaches its strength at once and stands.
  void KeepTopLayer(CGameCallBack& g) {
    CAllEffect* manager = g.GetEffectHolder() ? g.GetEffectHolder()->manager : nullptr;
    if (!manager || (manager->records[CAllEffect::kTopLayer].active &&
                     manager->records[CAllEffect::kTopLayer].effect == TopLayerFilter))
      return;
    const int32_t params[] = {1, 0, 0, 80, 0, 80, 80};
    manager->StartEffect(CAllEffect::kTopLayer, TopLayerFilter, 7, params);
    SetAllPrintFlag();
  }
  void AddShownFrame() {
    const SCapturedFrame* f = host_.windows.Window()->LastFrame();
    uint64_t h = result.framesSum ^ 0x9E3779B97F4A7C15ull;
    if (f) {
      for (uint32_t p : f->pixels) h = (h ^ p) * 1099511628211ull;
    }
    result.framesSum = h;
  }
  void Act(CGameCallBack& g) {
    const int32_t mode = g.CurrentModeNumber();
    if (EveryFrameWhole) DirtyRectList.fullRedraw = 1;
    const bool sitOnNameEntry = SitOnScreens && stop_ < std::size(kScreenStops) && kScreenStops[stop_].mode == kNameEntry;
    if (mode == kNameEntry && !sitOnNameEntry) return NameEntry();
    if (SitOnScreens) return SitOn(g, mode);
    // The status and party screens the story opens: back after half a second.
    if (mode == kStatus || mode == kParty) {
      if (++statusFrames_ % 20 == 10) Click(730, 564);
      return;
    }
    statusFrames_ = 0;
    if (mode == kChart) return Chart(g);
    chartFrames_ = 0;
    if (mode == kTitle) {
      if (result.pages == 0 && ++titleFrames_ == 25) Click(400, 320);
      if (result.pages > 0 && ++titleAgain_ == 40) {
        result.finished = true;
        Close();
      }
      return;
    }
    if (mode == kChoice) {
      ++choiceFrames_;
      if (choiceFrames_ == 4) Point(300, 450);
      if (choiceFrames_ == 8) Click(300, 450);
      return;
    }
    choiceFrames_ = 0;
    if (mode != kMessage) return;
    auto* m = dynamic_cast<CCommonPrintMessage*>(g.GetModeObject(kMessage));
    const bool waiting = m && m->revealing == 0 && m->currentKind == CCommonPrintMessage::kKindWindow &&
                         m->windowHidden == 0 && m->lineCount > 0;
    if (!waiting) {
      held_ = 0;
      return;
    }
    ++held_;
    if (held_ == kSettleFrames) cpuAtSettle_ = ProcessCpuMs();
    if (held_ == kHoldFrames) {
      const double cpu = ProcessCpuMs() - cpuAtSettle_;
      result.pageCpu.push_back(cpu / ((kHoldFrames - kSettleFrames) * kFrameMs));
      ++result.pages;
      Click(400, 300);
      held_ = -1000;  // until the page has changed
    }
  }

  // The screen tour: each screen entered over the one before (the backlog, the
  // save screen and the choice over the story, read up to them), the pointer
  // held on it, its processor time taken once it has settled.
  void SitOn(CGameCallBack& g, int32_t mode) {
    if (stop_ == std::size(kScreenStops)) {
      result.finished = true;
      return Close();
    }
    const SScreenStop& stop = kScreenStops[stop_];
    auto enter = [&](int32_t next) {
      g.SetNextMode(next);
      g.ApplyModeChange();
      SetAllPrintFlag();
    };
    // A mini-game's stop: the game of its start button, the stops before it counted.
    int32_t area = 0;
    for (size_t i = 0; i < stop_; ++i) area += kScreenStops[i].mode == kMiniGame ? 1 : 0;
    const auto* miniGames = dynamic_cast<const CCommonMiniGame*>(g.GetModeObject(kMiniGame));
    const bool otherGame = stop.mode == kMiniGame && (!miniGames || miniGames->CurrentGame() != area);
    if (mode != stop.mode || otherGame) {
      sat_ = 0;
      if (stop.mode == kMiniGame) {
        // Its start button, clicked until the game opens: the first on the
        // title, the others in a column on the extras menu.
        const int32_t from = area == 0 ? kTitle : kExtras;
        if (mode != from) return enter(from);
        if (++startFrames_ % 5 == 0) Click(670, area == 0 ? 550 : 110 + 48 * (area - 1));
        return;
      }
      titleFrames_ = mode == kTitle ? titleFrames_ + 1 : 0;
      if (mode == kTitle && stop_ > 0 && stop.mode == 7) {
        if (titleFrames_ == 25) Click(400, 320);
      } else if (mode == kMessage) {
        auto* m = dynamic_cast<CCommonPrintMessage*>(g.GetModeObject(kMessage));
        const bool waiting = m && m->revealing == 0 && m->currentKind == CCommonPrintMessage::kKindWindow &&
                             m->windowHidden == 0;
        held_ = waiting ? held_ + 1 : 0;
        if (held_ == 6) {
          held_ = 0;
          if (stop.mode == kChoice || stop.mode == kChart) {
            Click(400, 300);
          } else if (stop.mode == kStatus || stop.mode == kParty || stop.mode == 47 || stop.mode == 48 ||
                     stop.mode == 45 || OverStory(stop.mode)) {
            if (OverStory(stop.mode)) ShowSelections(g);
            g.SetModeReturnMode(stop.mode, kMessage);
            enter(stop.mode);
          } else {
            enter(g.OpenSystemMode(stop.mode, kMessage));
          }
        }
      } else if (stop.mode == 12 || stop.mode == 5) {
        enter(g.OpenSystemMode(stop.mode, kTitle));
      } else if (stop.mode == 15 || IsExtrasScreen(stop.mode)) {
        enter(stop.mode);
      } else if (stop.mode == 7 && mode != kTitle) {
        enter(kTitle);
      } else if (mode == kChart) {
        Chart(g);
      }
      return;
    }
    ++sat_;
    if (sat_ == 1) Point(stop.x, stop.y);
    // The results' dialog of a result newly got is clicked away.
    if (mode == 33 && (sat_ == 2 || sat_ == 6)) Click(400, 380);
    if (mode == 33 && sat_ == 10) Point(stop.x, stop.y);
    if (mode == kMiniGame) {
      // The description page clicked away, the deal cut short (or a piece
      // taken, a dab painted), then the pointer on the exit button.
      if (sat_ == 2 || sat_ == 4) Click(20, 300);
      if (sat_ == 6) Point(stop.x, stop.y);
    }
    if (sat_ == kScreenSettle) cpuAtSettle_ = ProcessCpuMs();
    if (sat_ == kScreenStay) {
      result.pageCpu.push_back((ProcessCpuMs() - cpuAtSettle_) / ((kScreenStay - kScreenSettle) * kFrameMs));
      ++stop_;
      if (mode == 7 || mode == 6) RightClick();
      if (mode == kStatus || mode == kParty) Click(730, 564);
      if (mode == 47 || mode == 48) Click(84, 560);
      if (mode == kChoice) Click(stop.x, stop.y);
      if (OverStory(mode) || mode == 13) enter(kMessage);
    }
  }
  void RightClick() {
    if (CMouseState* m = game_->GetMouseState()) m->rightClicked = 1;
  }

  // The route chart the story opens after its choice and its evening: every
  // tenth frame a click on a block that may come next after the entry block.
  void Chart(CGameCallBack& g) {
    auto* chart = dynamic_cast<CCommonChartMenu*>(g.GetModeObject(kChart));
    const CChartData* layout = chart ? chart->Layout(chart->DisplayedChart()) : nullptr;
    const int32_t b = layout ? layout->FindBlock(chart->EntryBlock()) : -1;
    if (++chartFrames_ % 10 != 6 || b < 0) return;
    for (int32_t i = 0; i < layout->Block(b).linkCount; ++i) {
      const int32_t next = layout->Links(b)[i];
      if (!chart->IsNextBlock(next)) continue;
      int32_t x = 0, y = 0;
      layout->GetPosition(next, &x, &y);
      Click(chart->ScreenX(x), chart->ScreenY(y));
      return;
    }
  }

  void NameEntry() {
    static const std::string name = Utf8ToCp932("ゆき").value_or("yuki");
    ++nameFrames_;
    if (nameFrames_ % 4 == 0 && typed_ < name.size()) {
      SWindowEvent e;
      e.type = EWindowEvent::kChar;
      const size_t length = IsCp932LeadByte(static_cast<uint8_t>(name[typed_])) ? 2 : 1;
      for (size_t i = 0; i < length && typed_ + i < name.size(); ++i) e.text[i] = name[typed_ + i];
      host_.windows.Window()->PushEvent(e);
      typed_ += length;
    }
    if (typed_ >= name.size() && nameFrames_ % 4 == 2) Click(400, 331);
  }

  void Point(int32_t x, int32_t y) {
    host_.windows.Window()->WarpMouse(x, y);
    if (CMouseState* m = game_->GetMouseState()) {
      m->x = x;
      m->y = y;
    }
  }
  void Click(int32_t x, int32_t y) {
    Point(x, y);
    if (CMouseState* m = game_->GetMouseState()) m->leftClicked = 1;
  }
  void Close() {
    if (closed_) return;
    closed_ = true;
    SWindowEvent close;
    close.type = EWindowEvent::kClose;
    game_->GetWindowHandle()->PostEvent(close);
  }
  // 100 ms of sound, the music workers in step with it.
  void Sound(CGameCallBack& g) {
    CMusicPlayer* music = g.GetMusicPlayer();
    for (int i = 0; i < 2 && music; ++i) {
      CWaveMusic* p = music->Player(i);
      if (!p || !p->HasThread()) continue;
      MusicTick(p->PlayerIndex()).Set();
      p->IsPlaying();
    }
    host_.audio.Render(4410);
    for (int i = 0; i < 2 && music; ++i) {
      if (CWaveMusic* p = music->Player(i)) p->IsPlaying();
    }
  }

  CHeadlessHost& host_;
  CGameCallBack* game_ = nullptr;
  int frame_ = 0;
  double lastProbe_ = 0, cpuAtSettle_ = 0, lastMode_ = 0;
  bool lastComing_ = false;
  uint32_t lastWhole_ = 0;
  int titleFrames_ = 0, titleAgain_ = 0, choiceFrames_ = 0, held_ = 0, nameFrames_ = 0, statusFrames_ = 0, chartFrames_ = 0;
  size_t typed_ = 0, stop_ = 0;
  int sat_ = 0, startFrames_ = 0;
  bool closed_ = false;
};

// The demo folder made for a screen size: a copy of the built demo with the
// window size changed and the backgrounds drawn at that size.
bool MakeGame(const fs::path& folder, int32_t w, int32_t h) {
  std::error_code ec;
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / "demo", folder, fs::copy_options::recursive, ec);
  if (ec) return false;
  if (w == 800 && h == 600) return true;
  const fs::path control = folder / "init" / "mainControl.xtx";
  std::ifstream in(control, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string s = text.str();
  auto set = [&s](const std::string& key, int32_t value) {
    const size_t at = s.find(key + " ");
    if (at == std::string::npos) return;
    const size_t end = s.find_first_of("\r\n", at);
    s.replace(at, end - at, key + " " + std::to_string(value));
  };
  set("windowSizeX", w);
  set("windowSizeY", h);
  std::ofstream(control, std::ios::binary | std::ios::trunc) << s;
  std::string error;
  if (!tools::WriteDemoBackgrounds(folder.string(), w, h, &error)) {
    std::fprintf(stderr, "backgrounds: %s\n", error.c_str());
    return false;
  }
  return true;
}

// One play in this process (a child of the benchmark).
SPlayResult PlayOnce(int32_t w, int32_t h) {
  SPlayResult none;
  char pattern[] = "/tmp/tsumugi-bench-XXXXXX";
  if (!mkdtemp(pattern)) return none;
  const fs::path root = pattern;
  if (!MakeGame(root / "game", w, h)) return none;
  fs::current_path(root);
  CHeadlessHost host;
  host.windows.desktop = {32, 0, 0, 3840, 2160};
  host.audio.Open();
  CFreeTypeFonts fonts;
  SHost seam = host.Seam();
  seam.fonts = &fonts;
  SetHost(seam);
  CWaveMusic::SetWorkerWait(&SteppedMusicWait);
  // Saves end on the writer thread, as in the program (--foreground-writes:
  // every save whole in its frame, the sync to the disk included, to compare).
  SetBackgroundWrites(!g_foregroundWrites);
  CPlayer player(host);
  CGameCallBack::SetLogicStepProbe([&](CGameCallBack& g) { player.Step(g); });
  const int code = RunGame((root / "game").c_str());
  CGameCallBack::SetLogicStepProbe({});
  CWaveMusic::SetWorkerWait(nullptr);
  std::error_code ec;
  fs::remove_all(root, ec);
  if (code != 0) player.result.finished = false;
  return player.result;
}

// Writes a result through a pipe and reads it back.
void WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t k = write(fd, p, n);
    if (k <= 0) return;
    p += k;
    n -= static_cast<size_t>(k);
  }
}
bool ReadAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t k = read(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}
void SendVector(int fd, const std::vector<double>& v) {
  const uint64_t n = v.size();
  WriteAll(fd, &n, sizeof n);
  WriteAll(fd, v.data(), n * sizeof(double));
}
bool ReceiveVector(int fd, std::vector<double>* v) {
  uint64_t n = 0;
  if (!ReadAll(fd, &n, sizeof n) || n > 1000000) return false;
  v->resize(n);
  return ReadAll(fd, v->data(), n * sizeof(double));
}

bool PlayInChild(int32_t w, int32_t h, SPlayResult* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(fds[0]);
    // The game's own lines (its log, its boxes) stay out of the table.
    if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
    SPlayResult r = PlayOnce(w, h);
    const int32_t finished = r.finished ? 1 : 0;
    WriteAll(fds[1], &finished, sizeof finished);
    WriteAll(fds[1], &r.framesSum, sizeof r.framesSum);
    SendVector(fds[1], r.frameMs);
    SendVector(fds[1], r.pageCpu);
    SendVector(fds[1], r.frameMode);
    SendVector(fds[1], r.comingMs);
    SendVector(fds[1], r.comingWhole);
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  int32_t finished = 0;
  bool ok = ReadAll(fds[0], &finished, sizeof finished) &&
            ReadAll(fds[0], &out->framesSum, sizeof out->framesSum) && ReceiveVector(fds[0], &out->frameMs) &&
            ReceiveVector(fds[0], &out->pageCpu) && ReceiveVector(fds[0], &out->frameMode) &&
            ReceiveVector(fds[0], &out->comingMs) && ReceiveVector(fds[0], &out->comingWhole);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  out->finished = finished != 0;
  out->pages = static_cast<int>(out->pageCpu.size());
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5));
  return v[i];
}

// The checksum of the frames shown in the first run, and whether the others agree.
void PrintFramesSum(const std::vector<SPlayResult>& r) {
  std::printf("    shown frames checksum %016llx%s\n", static_cast<unsigned long long>(r[0].framesSum),
              std::all_of(r.begin(), r.end(), [&](const SPlayResult& x) { return x.framesSum == r[0].framesSum; })
                  ? ""
                  : " (the runs differ)");
}

}  // namespace

int main(int argc, char** argv) {
  // --detail: the ten most expensive frames of each size, with their modes.
  // --frames: the checksum of the frames shown at each size.
  // --only WxH: that size alone; --runs N: N plays a size; --foreground-writes:
  // saves synced to the disk within their frame.
  bool detail = false;
  int runCount = kRuns;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--detail") == 0) detail = true;
    if (std::strcmp(argv[i], "--frames") == 0) SumFrames = true;
    if (std::strcmp(argv[i], "--foreground-writes") == 0) g_foregroundWrites = true;
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runCount = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--screens") == 0) SitOnScreens = true;
    if (std::strcmp(argv[i], "--whole") == 0) EveryFrameWhole = true;
    if (std::strcmp(argv[i], "--top-layer") == 0 && i + 1 < argc) TopLayerFilter = std::atoi(argv[++i]);
  }
  const struct {
    int32_t w, h;
  } sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}};
  std::vector<std::vector<SPlayResult>> runs(std::size(sizes));
  auto wanted = [&](size_t s) {
    return only.empty() || only == std::to_string(sizes[s].w) + "x" + std::to_string(sizes[s].h);
  };
  for (int run = 0; run < runCount; ++run) {
    for (size_t s = 0; s < std::size(sizes); ++s) {
      if (!wanted(s)) continue;
      SPlayResult r;
      if (!PlayInChild(sizes[s].w, sizes[s].h, &r) || !r.finished) {
        std::fprintf(stderr, "the demo did not play through at %dx%d\n", sizes[s].w, sizes[s].h);
        return 1;
      }
      runs[s].push_back(std::move(r));
    }
  }
  if (SitOnScreens) {
    std::printf("Screens sat on, share of one core over %d frames with the pointer held (lowest of %d runs)%s\n",
                kScreenStay - kScreenSettle, runCount, EveryFrameWhole ? ", every frame drawn whole" : "");
    std::printf("%-10s", "size");
    for (const SScreenStop& stop : kScreenStops) std::printf(" %8s", stop.name);
    std::printf("\n");
    for (size_t s = 0; s < std::size(sizes); ++s) {
      if (!wanted(s)) continue;
      std::printf("%4dx%-5d", sizes[s].w, sizes[s].h);
      for (size_t k = 0; k < std::size(kScreenStops); ++k) {
        double best = 1e30;
        for (const SPlayResult& x : runs[s]) best = std::min(best, k < x.pageCpu.size() ? x.pageCpu[k] : 1e30);
        std::printf(" %7.2f%%", best * 100);
      }
      std::printf("\n");
      if (SumFrames) PrintFramesSum(runs[s]);
    }
    return 0;
  }
  std::printf("Whole engine: the demo played through on the headless host (virtual clock, %d runs a size)\n", runCount);
  std::printf("%-10s %7s %9s %9s %9s %7s   %s\n", "size", "frames", "median", "95th", "worst", "at", "static page, share of one core (worst / mean of pages)");
  bool goalsMet = true;
  for (size_t s = 0; s < std::size(sizes); ++s) {
    if (!wanted(s)) continue;
    const std::vector<SPlayResult>& r = runs[s];
    size_t frames = r[0].frameMs.size();
    for (const SPlayResult& x : r) frames = std::min(frames, x.frameMs.size());
    std::vector<double> best(frames, 1e30);
    for (const SPlayResult& x : r)
      for (size_t i = 0; i < frames; ++i) best[i] = std::min(best[i], x.frameMs[i]);
    const auto worstAt = std::max_element(best.begin(), best.end());
    std::vector<double> pages(r[0].pageCpu.size(), 1e30);
    for (const SPlayResult& x : r)
      for (size_t i = 0; i < pages.size() && i < x.pageCpu.size(); ++i) pages[i] = std::min(pages[i], x.pageCpu[i]);
    double pageWorst = 0, pageSum = 0;
    for (double p : pages) {
      pageWorst = std::max(pageWorst, p);
      pageSum += p;
    }
    const double worst = *worstAt / kFrameMs;
    char tag[32];
    std::snprintf(tag, sizeof tag, "%dx%d", sizes[s].w, sizes[s].h);
    std::printf("%-10s %7zu %9.3f %9.3f %9.3f %7td   %6.2f %% / %6.2f %%  (%zu pages)\n", tag, frames,
                Percentile(best, 0.5) / kFrameMs, Percentile(best, 0.95) / kFrameMs, worst,
                worstAt - best.begin() + 1, pageWorst * 100, pages.empty() ? 0.0 : pageSum / pages.size() * 100,
                pages.size());
    if (TopLayerFilter >= 0) {
      // The frames of text coming in, each its lowest of the runs, apart by
      // how the first run drew them (the play is the same every time).
      size_t n = r[0].comingMs.size();
      for (const SPlayResult& x : r) n = std::min(n, x.comingMs.size());
      std::vector<double> kinds[2];  // by changes, whole
      for (size_t i = 0; i < n; ++i) {
        double best = 1e30;
        for (const SPlayResult& x : r) best = std::min(best, x.comingMs[i]);
        kinds[i < r[0].comingWhole.size() && r[0].comingWhole[i] != 0 ? 1 : 0].push_back(best);
      }
      for (int k = 0; k < 2; ++k) {
        std::printf("    text coming in under top-layer effect %d, %-10s %4zu frames, median %.3f, 95th %.3f\n",
                    TopLayerFilter, k ? "whole:" : "by changes:", kinds[k].size(), Percentile(kinds[k], 0.5) / kFrameMs,
                    Percentile(kinds[k], 0.95) / kFrameMs);
      }
    }
    if (SumFrames) PrintFramesSum(r);
    if (detail) {
      std::vector<size_t> order(frames);
      for (size_t i = 0; i < frames; ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return best[a] > best[b]; });
      for (size_t k = 0; k < 10 && k < frames; ++k)
        std::printf("    frame %5zu  mode %2.0f  %7.2f ms\n", order[k] + 1, r[0].frameMode[order[k]], best[order[k]]);
      std::printf("    pages:");
      for (double p : pages) std::printf(" %.2f%%", p * 100);
      std::printf("\n");
    }
    if (sizes[s].w == 1920 && worst >= 0.20) goalsMet = false;
    if (pageWorst >= 0.02) goalsMet = false;
  }
  std::printf("Frame cost as a fraction of the 50 ms frame (each frame's lowest of the runs). Goals: worst frame under "
              "0.20 at 1920x1080, a static page under 2 %% of one core: %s\n",
              goalsMet ? "met" : "NOT met");
  return 0;
}
