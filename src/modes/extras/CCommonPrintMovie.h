// Mode 27, "printmovie": plays one movie full screen through the game's movie
// player, then leaves to the configured next mode, or, when a script asked for
// the movie through the mode's user command, lets the script run on. Which
// movie: the one the user command named (by its entry of "spt\movielist.xtx"),
// else the one a variable chooses (optional), else the default file. When the
// system cannot play movies the still picture is shown instead; when the player
// chose to go on without movies nothing plays. A click stops the movie unless
// skipping is forbidden. Setup list "PrintMovie".
#pragma once

#include <cstdint>
#include <string>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CMoviePlayer;

class CCommonPrintMovie : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 27;

  explicit CCommonPrintMovie(CGameCallBack* game);
  ~CCommonPrintMovie() override;

  // The user command: movie n (from 1, default 1) of the movie list.
  void UserCommand(int32_t argc, const int32_t* argv) override;
  int Init() override;
  int Calcu() override;
  int Print() override;

  int32_t CodecState() const { return codecState_; }
  int32_t NoMovie() const { return noMovie_; }
  int32_t ScriptWaiting() const { return scriptWaiting_; }
  int32_t Finished() const { return finished_; }
  // The file the last Init chose to play ("" when none).
  const std::string& Playing() const { return playing_; }

 private:
  bool MoviesOff() const;
  // Clears the screen to black and presents it at once.
  void ShowBlack();
  // Ends the movie: the player stopped, the screen black, the last wait started.
  void StopMovie();

  CMoviePlayer* player_ = nullptr;  // the game's
  const char* filenameBG_ = "bg_movie";
  int32_t nextMode_ = 4;
  const char* defaultMovie_ = "default.wmv";
  int32_t noSkipFlag_ = 0;
  int32_t selectByVarFlag_ = 0;
  int32_t selectVar_ = -1;
  int32_t lastWait_ = 5;
  int32_t codecState_ = 0;
  int32_t requestPending_ = 0;
  std::string requested_;
  int32_t requestedNone_ = 0;  // the user command named no movie of the list
  int32_t scriptWaiting_ = 0;
  int32_t noMovie_ = 0;
  int32_t finished_ = 0;
  int32_t lastWaitCountdown_ = 0;
  int32_t firstFrame_ = 0;
  int32_t debugCountdown_ = 0;
  int32_t started_ = 0;
  std::string playing_;
};

}  // namespace tsumugi
