// A whole headless game for the gallery screens: the test's lists, CG lists,
// scene tables and pictures written first, every mode made, and whole frames
// run through the game's frame routine with the pointer, clicks and wheel of
// the test put in place at the logic step. The game records the system
// sounds, voices and piano notes the screens ask for instead of playing them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/CGame.h"
#include "data/CSceneCompletion.h"
#include "ui/CMouseState.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "lib/DwqWriter.h"
#include "support/HeadlessGame.h"
#include "support/VarNames.h"

namespace tsumugi::testing {

class CGalleryGame : public CGame {
 public:
  using CGame::CGame;
  int PlaySystemSound(int32_t n, int32_t volumeType) override {
    sounds.push_back(n);
    return CGame::PlaySystemSound(n, volumeType);
  }
  void PlaySystemVoice(const char* name) override { voices.emplace_back(name ? name : ""); }
  void PlayScaleNote(int32_t n) override { notes.push_back(n); }
  // A replay start as the scene gallery asks for it: the chosen scene, the
  // hidden layers and the scene mode at that moment.
  int StartScene() override {
    replays.push_back({GetSceneCompletion() ? GetSceneCompletion()->ReplayChara() : -1,
                       GetSceneCompletion() ? GetSceneCompletion()->ReplayScene() : -1, LayerOffMask(),
                       IsSceneMode()});
    return replayStarts;
  }
  void StopBGM(int32_t fade) override { musicStops.push_back(fade); }
  struct SReplay {
    int32_t chara, scene, hidden, sceneMode;
    bool operator==(const SReplay&) const = default;
  };
  std::vector<SReplay> replays;
  int replayStarts = 1;
  std::vector<int32_t> musicStops;
  std::vector<int32_t> sounds;
  std::vector<std::string> voices;
  std::vector<int32_t> notes;
};

// A w x h picture of one colour at "dwq/<path>.dwq" (path with '/'), opaque
// but for the columns clearX0 .. clearX1 - 1 of the rows clearY0 .. clearY1 - 1.
inline void WriteSolidPicture(CTempGameFolder& folder, const std::string& path, int32_t w, int32_t h,
                              uint32_t colour, int32_t clearX0 = 0, int32_t clearY0 = 0, int32_t clearX1 = 0,
                              int32_t clearY1 = 0) {
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
  p.mask.assign(p.pixels.size(), 255);
  for (int32_t y = clearY0; y < clearY1; ++y)
    for (int32_t x = clearX0; x < clearX1; ++x) p.mask[static_cast<size_t>(y) * w + x] = 0;
  folder.Write("dwq/" + path + ".dwq", tools::BuildDwq(p));
}

class CGalleryRig {
 public:
  CGalleryRig() = default;
  CGalleryRig(const CGalleryRig&) = delete;
  CGalleryRig& operator=(const CGalleryRig&) = delete;
  ~CGalleryRig() { SetLogicProbe(); }

  // game: the setup list "game"; files: every other file of the test.
  void Open(const std::string& game, const std::function<void(CTempGameFolder&)>& files) {
    rig.Open(game, "sys\r\nstart\r\nscene\r\n", files);
    rig.FitToDesktop();
    Game().CreateAllModes();
    window = static_cast<CHeadlessWindow*>(rig.window);
  }
  CGalleryGame& Game() { return *rig.game_; }
  CTempGameFolder& Folder() { return rig.folder; }
  template <class TMode>
  TMode* Mode(int32_t n) {
    return dynamic_cast<TMode*>(Game().GetModeObject(n));
  }
  // Makes mode n current and enters it, as the end of a frame does.
  void Enter(int32_t n) {
    Game().SetNextMode(n);
    Game().ApplyModeChange();
  }
  // One frame with the pointer at (x, y) (held still when x is -1), a left or
  // right click or the middle button and a wheel step in it.
  void Frame(int32_t x = -1, int32_t y = -1, bool left = false, bool right = false, int32_t wheel = 0,
             bool middle = false) {
    if (x >= 0) {
      window->mouseX = x;
      window->mouseY = y;
    }
    SetLogicProbe([=, this](CGameCallBack& g) {
      CMouseState* m = g.GetMouseState();
      if (x >= 0) {
        m->x = x;
        m->y = y;
      }
      m->leftClicked = left ? 1 : 0;
      m->rightClicked = right ? 1 : 0;
      m->wheel = wheel;
      m->middleDown = middle ? 1 : 0;
      m->leftDown = held ? 1 : 0;
    });
    Game().Frame(50);
    SetLogicProbe();
  }
  int32_t Mode() { return Game().CurrentModeNumber(); }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return ScreenPixels.pixels[static_cast<size_t>(y) * ScreenPixels.width + x] & 0xFFFFFFu;
  }
  // Whether a rectangle of this frame's dirty list covers (x, y).
  static bool Listed(int32_t x, int32_t y) {
    if (DirtyRectList.fullRedraw) return true;
    for (int32_t i = 0; i < DirtyRectList.count; ++i) {
      const SDirtyRect& r = DirtyRectList.rects[i];
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    }
    return false;
  }

  CHeadlessGame<CGalleryGame> rig;
  CHeadlessWindow* window = nullptr;
  // The left button held in the frames that follow.
  bool held = false;

 private:
  static void SetLogicProbe(std::function<void(CGameCallBack&)> probe = {}) {
    CGameCallBack::SetLogicStepProbe(std::move(probe));
  }
};

}  // namespace tsumugi::testing
