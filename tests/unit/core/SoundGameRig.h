// A game object made on the headless host for the settings and sound tests,
// with its setup list "game" and other game files written first. The music
// workers run in lockstep with the test: Step moves the virtual clock by
// 100 ms, gives each music player its time-out tick, renders the 100 ms of
// sound and waits until the workers have handled it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/CStartUp.h"
#include "core/CGame.h"
#include "platform/CMusicPlayer.h"
#include "support/HeadlessGame.h"
#include "support/TempGameFolder.h"
#include "unit/platform/MusicTestRig.h"

namespace tsumugi::testing {

// The game with the parts the tests look at opened up.
class CSoundTestGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::config_;
  using CGameCallBack::gameMouse_;
  using CGameCallBack::mixer_;
  using CGameCallBack::musicPlayer_;
  using CGameCallBack::systemFile_;
  using CGameCallBack::vars_;
};

class CSoundGameRig : public CHeadlessGame<CSoundTestGame> {
 public:
  // files: host path and bytes of game files written before the game is made.
  explicit CSoundGameRig(const std::string& game,
                         const std::function<void(CTempGameFolder&)>& files = {}) {
    MusicTickEvent(0).Reset();
    MusicTickEvent(1).Reset();
    CWaveMusic::SetWorkerWait(&SteppedMusicWait);
    Open(game, "a\r\nb\r\nc\r\n", files);
  }
  ~CSoundGameRig() {
    Close();
    CWaveMusic::SetWorkerWait(nullptr);
  }

  CSoundTestGame& Game() { return *game_; }
  CCommonSystemFile& SystemFile() { return *startUp->SystemFile(); }
  CHeadlessAudioDevice& Audio() { return folder.host.audio; }

  // 100 ms of game time and sound.
  void Step() {
    folder.host.clock.Advance(kStepMilliseconds);
    CMusicPlayer* music = game_->GetMusicPlayer();
    RenderMusicStep(folder.host.audio, {music ? music->Player(0) : nullptr, music ? music->Player(1) : nullptr});
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
};

}  // namespace tsumugi::testing
