// A whole game on the headless host for the tests of the effects in the
// running game: the game object placed on the desktop as the message loop
// places it, its effect manager, and counts of what the window last showed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/CGame.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "support/FrameCapture.h"
#include "support/HeadlessGame.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

template <class TGame = CGame>
class CEffectGameFixture : public ::testing::Test {
 protected:
  // Makes the game with the setup list "game" given and a one-script project.
  void OpenGame(const std::string& gameList) {
    run_ = std::make_unique<CHeadlessGame<TGame>>();
    run_->Open(gameList, "a\r\n");
    run_->FitToDesktop();
    folder_ = &run_->folder;
    game_ = run_->game_.get();
  }
  void TearDown() override {
    game_ = nullptr;
    folder_ = nullptr;
    run_.reset();
  }
  CAllEffect& Manager() { return *game_->GetEffectHolder()->manager; }
  // Counts of the shown frame's pixels in each colour, inside the game picture.
  int64_t Shown(uint32_t colour) {
    const SCapturedFrame* frame = LastShownFrame(folder_->host);
    if (!frame) return -1;
    int64_t n = 0;
    for (int32_t y = frame->fit.top; y < frame->fit.bottom; ++y)
      for (int32_t x = frame->fit.left; x < frame->fit.right; ++x) n += (frame->At(x, y) & 0xFFFFFF) == colour;
    return n;
  }
  int64_t Area() {
    const SCapturedFrame* frame = LastShownFrame(folder_->host);
    return frame ? int64_t{frame->fit.right - frame->fit.left} * (frame->fit.bottom - frame->fit.top) : 0;
  }

  std::unique_ptr<CHeadlessGame<TGame>> run_;
  CTempGameFolder* folder_ = nullptr;
  TGame* game_ = nullptr;
};

}  // namespace tsumugi::testing
