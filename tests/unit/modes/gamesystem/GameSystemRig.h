// A whole headless game for the game-system screens (places, objects,
// heroines, shop, held items, status, party and cards): the test's lists and
// pictures written first, every mode made, and whole frames run with the
// pointer, a left click, the wheel and a key of the test put in place at the
// logic step. The game records every time a screen lets the script run again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/CGame.h"
#include "platform/CMyKeyStatus.h"
#include "support/ModeRig.h"
#include "support/SolidPicture.h"
#include "support/VarNames.h"
#include "ui/CMouseState.h"

namespace tsumugi::testing {

class CGameSystemGame : public CGame {
 public:
  using CGame::CGame;
  void SetScriptRun(int32_t value) override {
    runs.push_back(value);
    CGame::SetScriptRun(value);
  }
  // The times the script was let run again.
  int32_t ScriptResumed() const { return static_cast<int32_t>(std::count_if(runs.begin(), runs.end(), [](int32_t v) { return v != 0; })); }
  std::vector<int32_t> runs;
};

class CGameSystemRig : public CModeRig<CGameSystemGame> {
 public:
  // game: the setup list "game"; files: every other file of the test.
  void Open(const std::string& game, const std::function<void(CTempGameFolder&)>& files) {
    CModeRig::Open(game, "sys\r\nstart\r\n", files);
  }
  // One frame with the pointer at (x, y) (held still when x is -1), a left
  // click, a wheel step and a key (virtual-key code, -1 none) pressed in it.
  void Frame(int32_t x = -1, int32_t y = -1, bool left = false, int32_t wheel = 0, int32_t key = -1) {
    RunFrame(x, y, [=](CGameCallBack& g, CMouseState& m) {
      m.leftClicked = left ? 1 : 0;
      m.rightClicked = 0;
      m.wheel = wheel;
      if (key >= 0) g.GetKeyStatus()->keys[key] = CMyKeyStatus::kPressed;
    });
  }
  // A click at (x, y), then frames until the click time has passed.
  void Click(int32_t x, int32_t y, int32_t frames = 3) {
    Frame(x, y, true);
    for (int32_t i = 0; i < frames; ++i) Frame(x, y);
  }
  // Frames until mode n is current (at most limit); true when it is.
  bool RunUntilMode(int32_t n, int32_t limit = 40) {
    for (int32_t i = 0; i < limit && Mode() != n; ++i) Frame();
    return Mode() == n;
  }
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
