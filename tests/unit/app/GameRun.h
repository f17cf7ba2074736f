// Drives a game running on the headless host from its logic step, and makes
// sure every run ends: after maxFrames frames the game is asked to close.
// RunGameToTitle starts a game folder and closes it on its title.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/Entry.h"
#include "core/CGameCallBack.h"
#include "host/Host.h"

namespace tsumugi::testing {

class CFrameProbe {
 public:
  using Step = std::function<void(CGameCallBack& game, int frame)>;

  explicit CFrameProbe(Step step = {}, int maxFrames = 100) : step_(std::move(step)), maxFrames_(maxFrames) {
    CGameCallBack::SetLogicStepProbe([this](CGameCallBack& game) {
      ++frames_;
      ticks_.push_back(Host().clock->Ticks());
      if (step_) step_(game, frames_);
      if (frames_ >= maxFrames_ && game.GetWindowHandle()) {
        SWindowEvent close;
        close.type = EWindowEvent::kClose;
        game.GetWindowHandle()->PostEvent(close);
      }
    });
  }
  ~CFrameProbe() { CGameCallBack::SetLogicStepProbe({}); }
  CFrameProbe(const CFrameProbe&) = delete;
  CFrameProbe& operator=(const CFrameProbe&) = delete;

  int Frames() const { return frames_; }
  // The clock at each frame's logic step.
  const std::vector<uint32_t>& Ticks() const { return ticks_; }

 private:
  Step step_;
  int maxFrames_;
  int frames_ = 0;
  std::vector<uint32_t> ticks_;
};

// Runs the game in the folder until it has shown its title (mode 4) for five
// frames, then closes it (or after 300 frames in any case); the program's exit
// code. *titleFrames, when given, counts the title frames seen.
inline int RunGameToTitle(const char* folder, int* titleFrames = nullptr) {
  constexpr int32_t kTitle = 4;
  int frames = 0;
  CFrameProbe probe(
      [&](CGameCallBack& g, int) {
        if (g.CurrentModeNumber() == kTitle && ++frames == 5) {
          SWindowEvent close;
          close.type = EWindowEvent::kClose;
          g.GetWindowHandle()->PostEvent(close);
        }
      },
      300);
  const int code = RunGame(folder);
  if (titleFrames) *titleFrames = frames;
  return code;
}

}  // namespace tsumugi::testing
