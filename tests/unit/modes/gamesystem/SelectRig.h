// A whole headless game for the game-system screens: the test's lists and
// pictures written first, every mode made, and whole frames run through the
// game's frame routine with the pointer, a left click, the wheel and a key of
// the test put in place at the logic step. The game records every time a
// screen lets the script run again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/CGame.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "platform/CMyKeyStatus.h"
#include "support/HeadlessGame.h"
#include "support/VarNames.h"
#include "ui/CMouseState.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi::testing {

class CSelectGame : public CGame {
 public:
  using CGame::CGame;
  void SetScriptRun(int32_t value) override {
    runs.push_back(value);
    CGame::SetScriptRun(value);
  }
  std::vector<int32_t> runs;
};

class CSelectRig {
 public:
  CSelectRig() = default;
  CSelectRig(const CSelectRig&) = delete;
  CSelectRig& operator=(const CSelectRig&) = delete;
  ~CSelectRig() { CGameCallBack::SetLogicStepProbe({}); }

  // game: the setup list "game"; files: every other file of the test.
  void Open(const std::string& game, const std::function<void(CTempGameFolder&)>& files) {
    rig.Open(game, "sys\r\nstart\r\n", files);
    rig.FitToDesktop();
    Game().CreateAllModes();
    window = static_cast<CHeadlessWindow*>(rig.window);
  }
  CSelectGame& Game() { return *rig.game_; }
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
  // One frame with the pointer at (x, y) (held still when x is -1), a left
  // click, a wheel step and a key (virtual-key code, -1 none) pressed in it.
  void Frame(int32_t x = -1, int32_t y = -1, bool left = false, int32_t wheel = 0, int32_t key = -1) {
    if (x >= 0) {
      window->mouseX = x;
      window->mouseY = y;
    }
    CGameCallBack::SetLogicStepProbe([=](CGameCallBack& g) {
      CMouseState* m = g.GetMouseState();
      if (x >= 0) {
        m->x = x;
        m->y = y;
      }
      m->leftClicked = left ? 1 : 0;
      m->wheel = wheel;
      if (key >= 0) g.GetKeyStatus()->keys[key] = CMyKeyStatus::kPressed;
    });
    Game().Frame(50);
    CGameCallBack::SetLogicStepProbe({});
  }
  // Frames until mode n is current (at most limit); true when it is.
  bool RunUntilMode(int32_t n, int32_t limit = 40) {
    for (int32_t i = 0; i < limit && Mode() != n; ++i) Frame();
    return Mode() == n;
  }
  int32_t Mode() { return Game().CurrentModeNumber(); }
  int32_t Var(int32_t n) { return Game().GetVar(n); }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return ScreenPixels.pixels[static_cast<size_t>(y) * ScreenPixels.width + x] & 0xFFFFFFu;
  }

  CHeadlessGame<CSelectGame> rig;
  CHeadlessWindow* window = nullptr;
};

}  // namespace tsumugi::testing
