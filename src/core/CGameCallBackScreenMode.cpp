// Switching the game window between a framed window and full screen, and the
// check that notices when full screen was lost.
//
// Full screen on this host is the host's desktop full screen: the window covers
// the desktop in the desktop's own display mode while its client area keeps the
// window size, and the host scales the whole client picture to the desktop
// keeping its aspect ratio. No display mode is ever changed, so where a display
// mode would be set (and retried) the window is asked for full screen instead,
// and every wait between the steps goes through the host clock.
#include <cstdio>
#include <string>

#include "app/CStartUp.h"
#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "core/WindowLog.h"
#include "data/CCommonSystemFile.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "host/Host.h"
#include "host/Window.h"
#include "modes/system/CCommonConfig.h"
#include "platform/CMoviePlayer.h"
#include "platform/CMyDirectDraw.h"
#include "platform/CScreenConverter.h"
#include "platform/CWindowSizeInfo.h"

namespace tsumugi {
namespace {

constexpr int32_t kPrintMovieMode = 27;
constexpr int32_t kWheelPauseFrames = 2;
constexpr int32_t kLostCountdownFrames = 5;
constexpr int kLeaveFullScreenAttempts = 5;

void Pause(uint32_t ms) {
  if (Host().clock) Host().clock->Sleep(ms);
}

// A line of the window trace "wmlog.txt" (only while the trace switch is on).
void TraceLine(int32_t traceOn, const char* text) {
  if (!traceOn) return;
  AppendWindowLog("\r\n");
  AppendWindowLog(text);
}

void ShowSwitchFailure(EFixedText text) {
  ShowMessageBox(FixedText(text), "Error", EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
}

}  // namespace

void FitAspect(const CWindowSizeInfo& record, int32_t* width, int32_t* height) {
  *width = record.fitWidth;
  *height = record.fitHeight;
}

// --- the screen-mode setting and the pieces of a switch ---------------------------------------

int32_t CGameCallBack::ScreenModeSetting() const {
  return systemFile_ ? systemFile_->GetInt(CCommonSystemFile::kFullScreenOffset) : 0;
}

void CGameCallBack::SetScreenModeSetting(int32_t value) {
  if (systemFile_) systemFile_->SetInt(CCommonSystemFile::kFullScreenOffset, value);
}

void CGameCallBack::ReleaseDisplayWrapper() {
  if (!directDraw_) return;
  directDraw_->Release();
  delete directDraw_;
  directDraw_ = nullptr;
}

// The wrapper is made again on every switch although its back surface is plain
// memory that no display mode owns: a new one starts clean at the client size
// the switch settled on, and the full redraw the switch requests fills it.
void CGameCallBack::MakeDisplayWrapper(int32_t width, int32_t height, int32_t originFlag) {
  directDraw_ = new CMyDirectDraw(window_, instance_, width, height, desktopColourDepth_, 0, 0);
  directDraw_->SetOriginFlag(originFlag);
  if (screenConverter_) {
    screenConverter_->is565 = directDraw_->Is565();
    screenConverter_->standardOrder24 = directDraw_->IsStandardOrder24();
    screenConverter_->standardOrder32 = directDraw_->IsStandardOrder32();
  }
  // The desktop the window may cover, as the message loop gave it at the start.
  SDesktopMetrics desktop;
  if (startUp_) {
    desktop.left = startUp_->DesktopLeft();
    desktop.top = startUp_->DesktopTop();
    desktop.width = startUp_->DesktopWidth();
    desktop.height = startUp_->DesktopHeight();
  } else if (Host().windows) {
    desktop = Host().windows->DesktopMetrics();
  }
  const int32_t right = startUp_ ? startUp_->DesktopRight() : desktop.left + desktop.width;
  const int32_t bottom = startUp_ ? startUp_->DesktopBottom() : desktop.top + desktop.height;
  SetDisplaySize(desktop.width, desktop.height);
  SetWindowClipOrigin(desktop.left, desktop.top);
  SetWindowClipEnd(right, bottom);
}

// The movie stopped at its position before the switch, and played again from
// there afterwards, fitted to the window as the switch left it.
void CGameCallBack::SuspendMovie() {
  if (moviePlayer_) moviePlayer_->Suspend();
}

void CGameCallBack::ResumeMovie() {
  if (!moviePlayer_) return;
  if (windowSizeInfo_) {
    moviePlayer_->SetDisplaySize(windowSizeInfo_->windowWidth, windowSizeInfo_->windowHeight);
    moviePlayer_->SetPictureSize(windowSizeInfo_->fitWidth, windowSizeInfo_->fitHeight);
  }
  moviePlayer_->Resume();
}

// --- the switches ------------------------------------------------------------------------------

void CGameCallBack::ToggleScreenMode(int32_t quiet) {
  if (ScreenModeSetting() != 0) {
    ChangeToWindow(quiet);
  } else {
    ChangeToFullScreen(quiet);
  }
}

// Both return the screen-mode setting after the call: 0 windowed, 1 full screen.
int CGameCallBack::ChangeToWindow(int32_t quiet) {
  if (ScreenModeSetting() == 0) return 0;
  return SwitchScreenMode(quiet, 0);
}

int CGameCallBack::ChangeToFullScreen(int32_t quiet) {
  if (const int32_t setting = ScreenModeSetting(); setting != 0) return setting;
  return SwitchScreenMode(quiet, 1);
}

int CGameCallBack::SwitchScreenMode(int32_t quiet, int32_t fullScreen) {
  SetScreenModeSetting(fullScreen);
  if (!quiet) NotifyScreenSwitchStart();
  BeforeScreenSwitchHook();
  const bool movie = CurrentModeNumber() == kPrintMovieMode && moviePlayer_;
  if (movie) {
    SuspendMovie();
    if (fullScreen) Pause(50);
  }
  if (fullScreen) {
    ToFullScreen();
  } else {
    ToWindowScreen();
  }
  if (movie) ResumeMovie();
  // In mode 12 the configuration screen refreshes its screen-mode buttons.
  if (CurrentModeNumber() == CCommonConfig::kModeNumber) {
    if (auto* config = dynamic_cast<CCommonConfig*>(GetModeObject(CCommonConfig::kModeNumber))) {
      config->UpdateScreenModeButton();
    }
  }
  AfterScreenSwitchHook();
  if (!quiet) NotifyScreenSwitchEnd();
  SetAllPrintFlag();
  wheelIgnoreCount_ = kWheelPauseFrames;
  return ScreenModeSetting();
}

void CGameCallBack::ToWindowScreen() {
  displayModeChanged_ = 1;
  TraceLine(debugTrace_, "ToWindowScreen Start");
  const int32_t width = windowSizeInfo_ ? windowSizeInfo_->windowWidth : gameWidth_;
  const int32_t height = windowSizeInfo_ ? windowSizeInfo_->windowHeight : gameHeight_;
  ReleaseDisplayWrapper();
  Pause(100);

  // Back to the framed window, tried a few times as the window may be busy
  // finishing the change into full screen.
  bool left = !window_;
  for (int attempt = 0; attempt < kLeaveFullScreenAttempts && !left; ++attempt) {
    window_->SetFullScreen(false);
    Pause(50);
    left = !window_->IsFullScreen();
  }
  if (!left) ShowSwitchFailure(EFixedText::kWindowScreenFailed);

  MakeDisplayWrapper(width, height, 0);
  TraceLine(debugTrace_, "ToWindowScreen Mid 1");
  // Leaving full screen gives the window back its frame, caption and buttons.
  Pause(20);
  TraceLine(debugTrace_, "ToWindowScreen Mid 2");
  Pause(20);
  TraceLine(debugTrace_, "ToWindowScreen Mid 3");
  // The saved position is that of the frame's top-left corner.
  if (window_) {
    window_->SetFramePosition(windowX_, windowY_);
    window_->SetClientSize(width, height);
  }
  Pause(20);
  TraceLine(debugTrace_, "ToWindowScreen Mid 4");
  Pause(20);
  TraceLine(debugTrace_, "ToWindowScreen Mid 5");
  if (window_) window_->SetFramePosition(windowX_, windowY_);
  Pause(20);
  TraceLine(debugTrace_, "ToWindowScreen Mid 6");
  if (directDraw_) {
    directDraw_->SetDisplaySize(desktopWidth_, desktopHeight_);
    directDraw_->UpdateWindowMetrics();
  }
  TraceLine(debugTrace_, "ToWindowScreen End");
}

void CGameCallBack::ToFullScreen() {
  displayModeChanged_ = 1;
  const int32_t width = windowSizeInfo_ ? windowSizeInfo_->windowWidth : gameWidth_;
  const int32_t height = windowSizeInfo_ ? windowSizeInfo_->windowHeight : gameHeight_;
  ReleaseDisplayWrapper();
  Pause(100);
  if (window_) window_->SetFullScreen(true);
  Pause(100);

  if (!window_ || !window_->IsFullScreen()) {
    // The window stays the framed window it was, where it was, so the game goes
    // on in a window the player can use; the setting says so too, and the next
    // start opens windowed.
    ShowSwitchFailure(EFixedText::kFullScreenFailed);
    SetScreenModeSetting(0);
    MakeDisplayWrapper(width, height, 0);
    if (window_) {
      window_->SetFramePosition(windowX_, windowY_);
      window_->SetClientSize(width, height);
    }
    if (directDraw_) directDraw_->UpdateWindowMetrics();
    return;
  }

  MakeDisplayWrapper(width, height, 1);
  // Borderless at the desktop's top-left corner, the client area keeping the
  // window size.
  window_->SetFramePosition(0, 0);
  window_->SetClientSize(width, height);
  directDraw_->SetDisplaySize(width, height);
  directDraw_->UpdateWindowMetrics();
}

// --- full screen lost ----------------------------------------------------------------------------

void CGameCallBack::CheckFullScreenLost() {
  if (!config_.adjustFullScreenLost || ScreenModeSetting() == 0) return;
  if (fullScreenLostCountdown_ > 0) {
    if (--fullScreenLostCountdown_ == 0) ChangeToWindow(0);
    return;
  }
  if (window_ && !window_->IsFullScreen()) {
    TraceLine(debugTrace_, FixedText(EFixedText::kFullScreenLostTrace).c_str());
    fullScreenLostCountdown_ = kLostCountdownFrames;
  }
}

}  // namespace tsumugi
