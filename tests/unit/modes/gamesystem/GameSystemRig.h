// A whole headless game for the status, party and card screens: the test's
// lists and pictures written first, every mode made, whole frames run through
// the game's frame routine with the pointer and a click of the test put in
// place at the logic step. The game counts the times a screen let the
// script run again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/CGame.h"
#include "graphics/ScreenPixels.h"
#include "support/HeadlessGame.h"
#include "support/SolidPicture.h"
#include "support/VarNames.h"
#include "ui/CMouseState.h"

namespace tsumugi::testing {

class CGameSystemGame : public CGame {
 public:
  using CGame::CGame;
  void SetScriptRun(int32_t value) override {
    if (value) ++scriptResumed;
    CGame::SetScriptRun(value);
  }
  int32_t scriptResumed = 0;
};

class CGameSystemRig {
 public:
  CGameSystemRig() = default;
  CGameSystemRig(const CGameSystemRig&) = delete;
  CGameSystemRig& operator=(const CGameSystemRig&) = delete;
  ~CGameSystemRig() { CGameCallBack::SetLogicStepProbe({}); }

  // game: the setup list "game"; files: every other file of the test.
  void Open(const std::string& game, const std::function<void(CTempGameFolder&)>& files) {
    rig.Open(game, "sys\r\nstart\r\n", files);
    rig.FitToDesktop();
    Game().CreateAllModes();
  }
  CGameSystemGame& Game() { return *rig.game_; }
  template <class TMode>
  TMode* Mode(int32_t n) {
    return dynamic_cast<TMode*>(Game().GetModeObject(n));
  }
  // Makes mode n current and enters it, as the end of a frame does.
  void Enter(int32_t n) {
    Game().SetNextMode(n);
    Game().ApplyModeChange();
  }
  // One frame with the pointer at (x, y) (held still when x is -1) and a left click.
  void Frame(int32_t x = -1, int32_t y = -1, bool left = false) {
    CGameCallBack::SetLogicStepProbe([=](CGameCallBack& g) {
      CMouseState* m = g.GetMouseState();
      if (x >= 0) {
        m->x = x;
        m->y = y;
      }
      m->leftClicked = left ? 1 : 0;
      m->rightClicked = 0;
      m->wheel = 0;
    });
    Game().Frame(50);
    CGameCallBack::SetLogicStepProbe({});
  }
  // A click at (x, y), then frames until the click time has passed.
  void Click(int32_t x, int32_t y, int32_t frames = 3) {
    Frame(x, y, true);
    for (int32_t i = 0; i < frames; ++i) Frame(x, y);
  }
  int32_t Mode() { return Game().CurrentModeNumber(); }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return ScreenPixels.pixels[static_cast<size_t>(y) * ScreenPixels.width + x] & 0xFFFFFFu;
  }
  int32_t Var(int32_t n) { return Game().GetVar(n); }

  CHeadlessGame<CGameSystemGame> rig;
};

// The keys of a button of that setup name: size w x h at (x, y), hit by its
// rectangle, decided in the frame of the click.
inline std::string ButtonKeys(const std::string& name, int32_t x, int32_t y, int32_t w = 20, int32_t h = 20) {
  const std::string n = name;
  return n + "PrintX " + std::to_string(x) + "\r\n" + n + "PrintY " + std::to_string(y) + "\r\n" + n + "SizeX " +
         std::to_string(w) + "\r\n" + n + "SizeY " + std::to_string(h) + "\r\n" + n + "checkSizeX " +
         std::to_string(w) + "\r\n" + n + "checkSizeY " + std::to_string(h) + "\r\n" + n + "PrintMode 0\r\n" + n +
         "ClickTime 0\r\n";
}

}  // namespace tsumugi::testing
