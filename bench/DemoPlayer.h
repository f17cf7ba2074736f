// The player of the whole-engine benchmarks: the built demo copied into a
// folder (its backgrounds redrawn at the screen's size), and a player driven
// from every frame's logic step that plays the story through as a reader would
// (the title, the name entry, every page held and read, the choice, the route
// chart, the status screens, the end and back to the title), or sits on each
// screen a player stays on, or (the long play) does both over and over in one
// run, with the music workers and the sound in lockstep with the frames, so
// that every play is the same.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "base/Cp932.h"
#include "core/CGameCallBack.h"
#include "data/AtomicFile.h"
#include "data/CCGList.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/FullRedraw.h"
#include "host/Events.h"
#include "host/freetype/FreeTypeFonts.h"
#include "host/headless/HeadlessHost.h"
#include "lib/DemoPictures.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "modes/minigames/CCommonMiniGame.h"
#include "modes/story/CCommonPrintMessage.h"
#include "platform/CMusicPlayer.h"
#include "platform/CWaveMusic.h"
#include "support/DemoInput.h"
#include "ui/CMouseState.h"
#include "unit/platform/MusicTestRig.h"

namespace tsumugi::bench {

namespace fs = std::filesystem;

constexpr double kFrameMs = 50.0;
constexpr int32_t kTitle = 4, kChoice = 9, kMessage = 10, kNameEntry = 29, kStatus = 38, kParty = 49, kChart = 34;
constexpr int kHoldFrames = 60;     // a complete page is held this long (3 s)
constexpr int kSettleFrames = 10;   // and measured after this many frames
constexpr int kMaxFrames = 6000;
constexpr int kRuns = 3;
inline bool g_foregroundWrites = false;

inline double Now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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

inline bool SumFrames = false;
inline int32_t TopLayerFilter = -1;  // --top-layer
// --screens: instead of the play through, a tour that sits on each screen a
// player stays on (the title, the configuration, load and extras screens, the
// backlog and the save screen over the story, the choice) and gives the
// processor time of each, then each mini-game from its start button; --whole:
// every frame of it drawn whole, as the screens drew before they drew by their
// changes.
inline bool SitOnScreens = false;
inline bool EveryFrameWhole = false;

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
inline bool OverStory(int32_t mode) { return mode == kNameEntry || mode == 31 || mode == 22 || mode == 41; }
inline void ShowSelections(CGameCallBack& g) {
  for (const char* name : {"heroin1", "heroin2", "heroin3", "placeOpen", "charaPark", "objectType"}) {
    const int32_t var = g.GetVarNumber(name);
    if (var >= 0 && g.GetVar(var) == 0) g.SetVar(var, 1);
  }
}
constexpr int32_t kMiniGame = 40, kExtras = 15;
constexpr int kScreenSettle = 20, kScreenStay = 80;
inline bool IsExtrasScreen(int32_t mode) {
  for (const int32_t m : {8, 44, 36, 39, 24, 42, 33, 43}) {
    if (mode == m) return true;
  }
  return false;
}
// The galleries and the movie screen, which the long play also sits on: the
// CG and scene galleries' selections and grids, the CG viewer on the first
// character's first picture, and the movie playing.
constexpr int32_t kGalleryScreens[] = {16, 17, 23, 20, 18, 27};
inline bool IsGalleryScreen(int32_t mode) {
  return std::find(std::begin(kGalleryScreens), std::end(kGalleryScreens), mode) != std::end(kGalleryScreens);
}
// The stops of the long play: the screen tour's, with the galleries and the
// movie after the extras screens.
inline std::vector<SScreenStop> LongPlayStops() {
  std::vector<SScreenStop> stops(std::begin(kScreenStops), std::end(kScreenStops));
  const auto glossary = std::find_if(stops.begin(), stops.end(), [](const SScreenStop& s) { return s.mode == 43; });
  stops.insert(glossary + 1, {{16, 400, 300, "cg chara"},
                              {17, 400, 300, "cg grid"},
                              {23, 400, 300, "cg viewer"},
                              {20, 400, 300, "scene chara"},
                              {18, 400, 300, "scene grid"},
                              {27, 400, 300, "movie"}});
  return stops;
}

class CPlayer {
 public:
  CPlayer(CHeadlessHost& host) : host_(host) {}

  // The long play: the story read through, then every stop of the tour sat
  // on, passes times over in the one run; the story saves quickly on the
  // brook's page and loads that save back two pages on. Each time the game is
  // at the title, passDone(pass) is called: with 0 at the start, then after
  // each pass with its number; after the last the game is closed.
  void PlayPasses(int passes, std::vector<SScreenStop> stops, std::function<void(int)> passDone) {
    passes_ = passes;
    stops_ = std::move(stops);
    passDone_ = std::move(passDone);
    maxFrames_ = passes * 20000;
  }

  void Step(CGameCallBack& g) {
    const double start = Now();
    // The long play keeps no figure of each frame (they would grow with it).
    if (lastProbe_ > 0 && passes_ == 0) {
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
    if (passes_ > 0) modesSeen_.insert(static_cast<int32_t>(lastMode_));
    lastWhole_ = FullRedraw.wholeFrames;
    game_ = &g;
    auto* message = dynamic_cast<CCommonPrintMessage*>(g.GetModeObject(kMessage));
    lastComing_ = lastMode_ == kMessage && message && message->revealing != 0 &&
                  message->currentKind == CCommonPrintMessage::kKindWindow && message->windowHidden == 0;
    if (TopLayerFilter >= 0 && lastMode_ == kMessage) KeepTopLayer(g);
    // The window keeps the one picture it shows, as a real window does.
    if (++frame_ == 1 && host_.windows.Window()) host_.windows.Window()->KeepFrames(1);
    if (SumFrames) AddShownFrame();
    if (frame_ % 2 == 0) Sound(g);
    if (keyUp_) {
      PushKey(EWindowEvent::kKeyUp, keyUp_);
      keyUp_ = 0;
    }
    Act(g);
    if (frame_ >= maxFrames_) Close();
    lastProbe_ = Now();
  }

  SPlayResult result;
  // Frames played so far.
  int Frames() const { return frame_; }
  // The screens (mode numbers) the long play's pass has shown so far.
  const std::set<int32_t>& ModesSeen() const { return modesSeen_; }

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
    const bool sitOnNameEntry = sitOn_ && stop_ < stops_.size() && stops_[stop_].mode == kNameEntry;
    if (mode == kNameEntry && !sitOnNameEntry) return NameEntry();
    if (sitOn_) return SitOn(g, mode);
    // The status and party screens the story opens: back after half a second.
    if (mode == kStatus || mode == kParty) {
      if (++statusFrames_ % 20 == 10) Click(730, 564);
      return;
    }
    statusFrames_ = 0;
    if (mode == kChart) return Chart(g);
    chartFrames_ = 0;
    if (mode == kTitle) {
      if (result.pages == 0 && ++titleFrames_ == 20 && passes_ > 0) {
        // The long play at the title: at its start, and back after each pass.
        passDone_(pass_);
        modesSeen_.clear();
        if (pass_ == passes_) {
          result.finished = true;
          Close();
        }
      }
      if (result.pages == 0 && titleFrames_ == 25) Click(400, 320);
      if (result.pages > 0 && ++titleAgain_ == 40) {
        if (passes_ > 0) {
          sitOn_ = true;
          stop_ = 0;
          return;
        }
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
    if (passes_ > 0 && held_ == kSettleFrames) {
      // The quick save on the brook's page (the fourth) and its load on the sixth.
      if (result.pages == 3 && !quickSaved_) {
        quickSaved_ = true;
        Key('Q');
      } else if (result.pages == 5 && !quickLoaded_) {
        quickLoaded_ = true;
        Key('W');
      }
    }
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
    if (stop_ == stops_.size()) {
      if (passes_ > 0) return EndPass(g);
      result.finished = true;
      return Close();
    }
    const SScreenStop& stop = stops_[stop_];
    auto enter = [&](int32_t next) {
      g.SetNextMode(next);
      g.ApplyModeChange();
      SetAllPrintFlag();
    };
    // A mini-game's stop: the game of its start button, the stops before it counted.
    int32_t area = 0;
    for (size_t i = 0; i < stop_; ++i) area += stops_[i].mode == kMiniGame ? 1 : 0;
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
      } else if (IsGalleryScreen(stop.mode)) {
        if (CCGList* cgs = g.GetCGList()) {
          cgs->SetCurrentChara(0);
          cgs->SetCurrentCG(0);
        }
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
  // A key pressed now, let go in the next frame.
  void Key(int32_t code) {
    PushKey(EWindowEvent::kKeyDown, code);
    keyUp_ = code;
  }
  void PushKey(EWindowEvent type, int32_t code) {
    SWindowEvent e;
    e.type = type;
    e.key = code;
    Push(e);
  }
  // A pass of the long play ended: back to the title, every count of the
  // story and the tour started again.
  void EndPass(CGameCallBack& g) {
    ++pass_;
    sitOn_ = false;
    stop_ = 0;
    result.pages = 0;
    titleFrames_ = titleAgain_ = choiceFrames_ = held_ = nameFrames_ = statusFrames_ = chartFrames_ = 0;
    sat_ = startFrames_ = 0;
    typed_ = 0;
    quickSaved_ = quickLoaded_ = false;
    g.SetNextMode(kTitle);
    g.ApplyModeChange();
    SetAllPrintFlag();
  }

  // The route chart the story opens after its choice and its evening: every
  // tenth frame a click on a block that may come next after the entry block.
  void Chart(CGameCallBack& g) {
    int32_t x = 0, y = 0;
    if (++chartFrames_ % 10 == 6 && testing::NextChartBlock(g, kChart, &x, &y)) Click(x, y);
  }

  void NameEntry() {
    static const std::string name = Utf8ToCp932("ゆき").value_or("yuki");
    ++nameFrames_;
    SWindowEvent e;
    if (nameFrames_ % 4 == 0 && testing::NextNameCharacter(name, &typed_, &e)) Push(e);
    if (typed_ >= name.size() && nameFrames_ % 4 == 2) Click(400, 331);
  }

  void Point(int32_t x, int32_t y) {
    if (CHeadlessWindow* w = host_.windows.Window()) {
      w->WarpMouse(x, y);
    } else {
      game_->GetWindowHandle()->WarpMouse(x, y);
    }
    if (CMouseState* m = game_->GetMouseState()) {
      m->x = x;
      m->y = y;
    }
  }
  void Click(int32_t x, int32_t y) {
    Point(x, y);
    if (CMouseState* m = game_->GetMouseState()) m->leftClicked = 1;
  }
  // Input for the game's window: into the headless window's queue, or posted
  // to the window of the host that shows the game (the long play in a window).
  void Push(const SWindowEvent& e) {
    if (CHeadlessWindow* w = host_.windows.Window()) {
      w->PushEvent(e);
    } else {
      game_->GetWindowHandle()->PostEvent(e);
    }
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
    testing::RenderMusicStep(host_.audio, {music ? music->Player(0) : nullptr, music ? music->Player(1) : nullptr});
    // The long play keeps none of it: the recording of a pass would be the
    // largest growth of the process.
    if (passes_ > 0) host_.audio.ClearRecorded();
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
  bool sitOn_ = SitOnScreens;
  std::vector<SScreenStop> stops_{std::begin(kScreenStops), std::end(kScreenStops)};
  int maxFrames_ = kMaxFrames;
  int passes_ = 0, pass_ = 0;
  std::function<void(int)> passDone_;
  bool quickSaved_ = false, quickLoaded_ = false;
  int32_t keyUp_ = 0;
  std::set<int32_t> modesSeen_;
};

// The demo folder made for a screen size: a copy of the built demo with the
// window size changed and the backgrounds drawn at that size.
inline bool MakeGame(const fs::path& folder, int32_t w, int32_t h) {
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


// Plays the demo once at the screen size given in a fresh folder, on the
// headless host with the text set in the installed fonts; prepare sets the
// player up before the game starts. What the player gathered; not finished
// when the game could not be made or did not end well.
// changeSeam, when given, changes the host's seam first (another window system, say).
inline SPlayResult PlayDemo(int32_t w, int32_t h, const std::function<void(CPlayer&)>& prepare,
                            const std::function<void(SHost&)>& changeSeam = {}) {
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
  if (changeSeam) changeSeam(seam);
  SetHost(seam);
  // The music workers take their time-outs from the play's steps, as the
  // end-to-end tests drive them, so the play is the same on every run.
  CWaveMusic::SetWorkerWait(&testing::SteppedMusicWait);
  // Saves end on the writer thread, as in the program (--foreground-writes:
  // every save whole in its frame, the sync to the disk included, to compare).
  SetBackgroundWrites(!g_foregroundWrites);
  CPlayer player(host);
  if (prepare) prepare(player);
  CGameCallBack::SetLogicStepProbe([&](CGameCallBack& g) { player.Step(g); });
  const int code = RunGame((root / "game").c_str());
  CGameCallBack::SetLogicStepProbe({});
  CWaveMusic::SetWorkerWait(nullptr);
  std::error_code ec;
  fs::remove_all(root, ec);
  if (code != 0) player.result.finished = false;
  return player.result;
}

}  // namespace tsumugi::bench
