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
#include <vector>

#include "core/CGame.h"
#include "data/CSceneCompletion.h"
#include "graphics/ScreenPixels.h"
#include "support/ModeRig.h"
#include "support/SolidPicture.h"
#include "support/VarNames.h"
#include "ui/CMouseState.h"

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

class CGalleryRig : public CModeRig<CGalleryGame> {
 public:
  // game: the setup list "game"; files: every other file of the test.
  void Open(const std::string& game, const std::function<void(CTempGameFolder&)>& files) {
    CModeRig::Open(game, "sys\r\nstart\r\nscene\r\n", files);
  }
  // One frame with the pointer at (x, y) (held still when x is -1), a left or
  // right click or the middle button and a wheel step in it.
  void Frame(int32_t x = -1, int32_t y = -1, bool left = false, bool right = false, int32_t wheel = 0,
             bool middle = false) {
    RunFrame(x, y, [=, this](CGameCallBack&, CMouseState& m) {
      m.leftClicked = left ? 1 : 0;
      m.rightClicked = right ? 1 : 0;
      m.wheel = wheel;
      m.middleDown = middle ? 1 : 0;
      m.leftDown = held ? 1 : 0;
    });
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

  // The left button held in the frames that follow.
  bool held = false;
};

}  // namespace tsumugi::testing
