// Mode 4, "title": the title menu. Entering it ends any game in progress (story
// variables cleared, backlog emptied, layers off). Its buttons slide or fade in
// and start a new game, open the load screen, the configuration or the extras
// menu, quit, open further modes or start the story at numbered entry points.
// It may leave by itself for its restart mode after a time or when its back
// script ends, and in the automatic test mode it starts a game by itself.
// Setup list "title".
#pragma once

#include <cstdint>

#include "modes/system/CMenuScreen.h"

namespace tsumugi {

class CChoiceRecorder;

class CCommonTitle : public CMenuScreen {
 public:
  // The fixed items.
  enum EItem { kItemStart, kItemLoad, kItemConfig, kItemExtras, kItemQuit };

  explicit CCommonTitle(CGameCallBack* game);
  ~CCommonTitle() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  void ReturnResult() override;
  void PrintForExitScreen() override;
  int PrintAll() override;
  int DecodeButtonResult(int32_t result) override;
  void End() override;

  int32_t RestartCounter() const { return restartCounter_; }
  int32_t RestartNextMode() const { return restartNextMode_; }
  int32_t AutoRestartTime() const { return autoRestartTime_; }
  int32_t NewGameRequest() const { return newGameRequest_; }
  int32_t NewGameEntry() const { return newGameEntry_; }

 private:
  // Sets the new-game request with the entry; the exit fade then runs and
  // ReturnResult starts the game.
  int StartNewGame(int32_t entry);
  int LeaveTo(int32_t mode);

  int32_t autoRestartTime_ = 0;
  int32_t restartCounter_ = 0;
  int32_t scriptEndIsModeEnd_ = 0;
  int32_t restartNextMode_ = 1;
  int32_t newGameRequest_ = 0;
  int32_t newGameEntry_ = 0;
  int32_t autoTestCountdown_ = 0;
};

}  // namespace tsumugi
