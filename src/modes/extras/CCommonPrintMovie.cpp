#include "modes/extras/CCommonPrintMovie.h"

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "platform/CMoviePlayer.h"
#include "platform/CMyDirectDraw.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// Codec states from this one up play movies. A movie whose sound has no device
// to play on (a machine without sound output: state 2) still plays its
// picture, on the clock, to its end; a movie that cannot be opened or decoded
// shows the still picture.
constexpr int32_t kCodecPlayable = CMoviePlayer::kBuildNoSound;
constexpr int32_t kMusicVolumeOfMovies = 103;
constexpr int32_t kMovieSoundSwitch = 203;

}  // namespace

CCommonPrintMovie::CCommonPrintMovie(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  // The still picture is drawn once; the black screen asks for a whole frame.
  // A playing movie is shown by the player, not by the frame.
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, "PrintMovie", 64);
  if (game_) player_ = game_->GetMoviePlayer();
  filenameBG_ = SetupTextOr(this, "filenameBG", "bg_movie");
  nextMode_ = SetupModeOr(this, "nextMode", 4);
  defaultMovie_ = SetupTextOr(this, "movieFileName", "default.wmv");
  // The game test-opens this movie once to learn whether movies can be played.
  if (game_) game_->SetCodecCheckMovie(SetupTextOr(this, "codecCheckFileName", defaultMovie_));
  GetSetupInt(&noSkipFlag_, "noSKipFlag");
  int32_t fixedW = 0, fixedH = 0;
  if (GetSetupInt(&fixedW, "fixedMovieSizeX") && GetSetupInt(&fixedH, "fixedMovieSizeY")) {
    SetFixedMovieSize(fixedW, fixedH);
  }
  GetSetupInt(&selectByVarFlag_, "selectByVarFlag");
  if (selectByVarFlag_) {
    selectVar_ = ScreenVarNumber(
        game_, SetupTextOr(this, "selectMovieVarName", FixedText(EFixedText::kMovieNumberVarName).c_str()));
  }
  GetSetupInt(&lastWait_, "lastWait");
  ReadFadeSetup();
  fillExitScreenFlag_ = 1;
  GetSetupInt(&fillExitScreenFlag_, "fillExitScreenFlag");
  GetSetupInt(&exitColour_[0], "exitFadeOutColorR");
  GetSetupInt(&exitColour_[1], "exitFadeOutColorG");
  GetSetupInt(&exitColour_[2], "exitFadeOutColorB");
  GetSetupInt(&createExitScreenFlag_, "createExitScreenFlag");
}

CCommonPrintMovie::~CCommonPrintMovie() = default;

bool CCommonPrintMovie::MoviesOff() const { return game_ && game_->NoMovieFlag() != 0; }

void CCommonPrintMovie::UserCommand(int32_t argc, const int32_t* argv) {
  const int32_t n = argc >= 1 && argv ? argv[0] : 1;
  const char* name = game_ ? game_->GetMovieFileName(n) : nullptr;
  // An entry outside the movie list plays nothing: the script simply goes on.
  requestPending_ = name ? 1 : 0;
  requestedNone_ = name ? 0 : 1;
  requested_ = name ? name : "";
  scriptWaiting_ = 1;
  noMovie_ = 0;
}

void CCommonPrintMovie::ShowBlack() {
  RequestFullRedraw();
  FillWholeScreen(0, 0, 0);
  if (game_) game_->PrintAndFlip();
}

int CCommonPrintMovie::Init() {
  firstFrame_ = 1;
  noMovie_ = requestedNone_;
  requestedNone_ = 0;
  playing_.clear();
  started_ = 0;
  debugCountdown_ = game_ ? game_->Config().autoDebugWait : 0;
  if (!game_ || MoviesOff()) return 0;
  codecState_ = game_->CheckMovieCodec();
  game_->StopBGM(-1);
  finished_ = 0;
  game_->StopAllSound();
  ShowBlack();
  if (noMovie_) return 0;
  if (codecState_ < kCodecPlayable) {
    requestPending_ = 0;
    LoadNamedPicture(screenPicture_, "sys\\", filenameBG_);
    return 0;
  }
  std::string name = defaultMovie_ ? defaultMovie_ : "";
  if (requestPending_) {
    name = requested_;
    requestPending_ = 0;
  } else if (selectByVarFlag_ && selectVar_ >= 0) {
    const int32_t v = ReadScreenVar(game_, selectVar_);
    if (selectByVarFlag_ == -1 && v == 0) {
      noMovie_ = 1;
      return 0;
    }
    if (v > 0) {
      if (const char* listed = game_->GetMovieFileName(v)) name = listed;
    }
  }
  if (player_) {
    player_->SetVolume(game_->GetSystemParam(kMovieSoundSwitch) ? game_->GetSystemParam(kMusicVolumeOfMovies) : 0);
    game_->SetMovieOn(1);
    if (CMyDirectDraw* display = game_->GetDirectDraw()) display->SetFullScreen();
    playing_ = "movie\\" + name;
    started_ = 1;
    // A movie that cannot be played at all counts as played to its end.
    if (!player_->Play(playing_.c_str())) StopMovie();
  }
  return 0;
}

void CCommonPrintMovie::StopMovie() {
  if (game_) {
    game_->SetMovieOn(0);
    if (CMyDirectDraw* display = game_->GetDirectDraw()) display->SetFullScreen();
  }
  if (player_) player_->StopIfPlaying();
  if (fillExitScreenFlag_) FillExitScreen();
  if (game_) game_->HideCursorThisFrame();
  ShowBlack();
  lastWaitCountdown_ = lastWait_;
  finished_ = 1;
}

int CCommonPrintMovie::Calcu() {
  if (!game_) return -1;
  if (MoviesOff() || noMovie_) {
    game_->HideCursorThisFrame();
    RequestFullRedraw();
    FillWholeScreen(0, 0, 0);
    if (fillExitScreenFlag_) FillExitScreen();
    game_->PrintAndFlip();
    if (scriptWaiting_) {
      game_->SetScriptRun(1);
      scriptWaiting_ = 0;
      return -1;
    }
    return ExitToMode(nextMode_);
  }
  if (codecState_ < kCodecPlayable && scriptWaiting_) {
    game_->HideCursorThisFrame();
    if (fillExitScreenFlag_) FillExitScreen();
    game_->SetScriptRun(1);
    scriptWaiting_ = 0;
    return -1;
  }
  if (finished_) {
    if (--lastWaitCountdown_ > 0) return -1;
    if (fillExitScreenFlag_) FillExitScreen();
    if (!scriptWaiting_) return ExitToMode(nextMode_);
    // The script goes on; the screen stays for one more last wait and then leaves.
    game_->SetScriptRun(1);
    scriptWaiting_ = 0;
    lastWaitCountdown_ = lastWait_;
    return -1;
  }
  // Only a movie this visit started can report its end (the still picture has none).
  bool stop = started_ && player_ && player_->IsFinished();
  if (!noSkipFlag_ && mouse_ && (mouse_->leftClicked || mouse_->rightClicked)) stop = true;
  if (game_->Config().autoDebugMode && --debugCountdown_ <= 0) stop = true;
  if (stop) StopMovie();
  return -1;
}

int CCommonPrintMovie::Print() {
  firstFrame_ = 0;
  if (!MoviesOff() && !noMovie_ && codecState_ < kCodecPlayable && FullRedrawPending() && screenPicture_) {
    screenPicture_->PutAll(0, 0, 0);
  }
  return -1;
}

}  // namespace tsumugi
