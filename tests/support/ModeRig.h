// A whole headless game for tests of the screens: the test's lists and
// pictures written first, every mode made, and whole frames run through the
// game's frame routine with the test's input put in place at the logic step.
// TGame is the test's game object (a CGame that records what the screens ask
// of it). The rigs of the screen tests build on it with their own input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/CGame.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "support/HeadlessGame.h"
#include "ui/CMouseState.h"

namespace tsumugi::testing {

template <class TGame>
class CModeRig {
 public:
  CModeRig() = default;
  CModeRig(const CModeRig&) = delete;
  CModeRig& operator=(const CModeRig&) = delete;
  ~CModeRig() { CGameCallBack::SetLogicStepProbe({}); }

  // game: the setup list "game"; project: the script list; files: every
  // other file of the test.
  void Open(const std::string& game, const std::string& project,
            const std::function<void(CTempGameFolder&)>& files) {
    rig.Open(game, project, files);
    rig.FitToDesktop();
    Game().CreateAllModes();
    window = static_cast<CHeadlessWindow*>(rig.window);
  }
  TGame& Game() { return *rig.game_; }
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
  int32_t Mode() { return Game().CurrentModeNumber(); }
  int32_t Var(int32_t n) { return Game().GetVar(n); }
  static uint32_t Pixel(int32_t x, int32_t y) {
    return ScreenPixels.pixels[static_cast<size_t>(y) * ScreenPixels.width + x] & 0xFFFFFFu;
  }

  CHeadlessGame<TGame> rig;
  CHeadlessWindow* window = nullptr;

 protected:
  // One frame with the pointer at (x, y) (held still when x is -1), on the
  // host window and in the mouse state; input puts the rest of the test's
  // input in place at the logic step.
  void RunFrame(int32_t x, int32_t y, std::function<void(CGameCallBack&, CMouseState&)> input) {
    if (x >= 0) {
      window->mouseX = x;
      window->mouseY = y;
    }
    CGameCallBack::SetLogicStepProbe([=, input = std::move(input)](CGameCallBack& g) {
      CMouseState* m = g.GetMouseState();
      if (x >= 0) {
        m->x = x;
        m->y = y;
      }
      input(g, *m);
    });
    Game().Frame(50);
    CGameCallBack::SetLogicStepProbe({});
  }
};

}  // namespace tsumugi::testing
