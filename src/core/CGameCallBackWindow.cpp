// The game object's window side: the frame routine with its time bookkeeping
// and skip counter, composition and presentation, and the window-message
// handler with the mouse update, the repaint queue and the trace file "wmlog.txt".
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "app/CStartUp.h"
#include "app/WindowMessages.h"
#include "base/ByteOrder.h"
#include "base/Ownership.h"
#include "core/CCommonGeneral.h"
#include "core/CFrameSkipState.h"
#include "core/CGameCallBack.h"
#include "core/PlayerNames.h"
#include "core/WindowLog.h"
#include "data/AtomicFile.h"
#include "data/CCommonSystemFile.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPlaneReserve.h"
#include "graphics/CScreenBuffer.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "host/Host.h"
#include "platform/CMixerControl.h"
#include "platform/CMoviePlayer.h"
#include "platform/CMyDirectSound.h"
#include "platform/CMyDirectDraw.h"
#include "platform/CMyKeyStatus.h"
#include "platform/CScreenConverter.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "platform/CWaveBuffer.h"
#include "platform/CWindowSizeInfo.h"
#include "text/CTextInput.h"
#include "ui/CGameMouse.h"
#include "ui/CMouseState.h"
#include "ui/CNotice.h"

namespace tsumugi {
namespace {

std::function<void(CGameCallBack&)>& LogicStepProbe() {
  static std::function<void(CGameCallBack&)> probe;
  return probe;
}

void Pause(uint32_t ms) {
  if (Host().clock) Host().clock->Sleep(ms);
}

// The point of the window's client area over the game screen: through the fit
// rectangle, or unchanged without a usable one.
void MapWindowToGame(const CWindowSizeInfo* ws, int32_t wx, int32_t wy, int32_t* gx, int32_t* gy) {
  if (!ws || ws->fitWidth <= 0 || ws->fitHeight <= 0) {
    *gx = wx;
    *gy = wy;
    return;
  }
  *gx = static_cast<int32_t>(int64_t{wx - ws->fitMarginX} * ws->gameWidth / ws->fitWidth);
  *gy = static_cast<int32_t>(int64_t{wy - ws->fitMarginY} * ws->gameHeight / ws->fitHeight);
}

void WriteWindowLog(int32_t kind, intptr_t lparam) {
  char line[64];
  uint32_t low = static_cast<uint32_t>(lparam) & 0xFFFF;
  uint32_t high = (static_cast<uint32_t>(lparam) >> 16) & 0xFFFF;
  if (kind == 3) {
    std::snprintf(line, sizeof line, "\r\nMOVE:%u %u", low, high);
  } else if (kind == 5) {
    std::snprintf(line, sizeof line, "\r\nSIZE %u %u", low, high);
  } else {
    std::snprintf(line, sizeof line, "\r\n");
  }
  AppendWindowLog(line);
}

}  // namespace

void CGameCallBack::SetLogicStepProbe(std::function<void(CGameCallBack&)> probe) {
  LogicStepProbe() = std::move(probe);
}

// --- creation and teardown ---------------------------------------------------------------

// GeneralCreate is in CGameCallBackCreate.cpp, GeneralFinal in CGameCallBackTeardown.cpp,
// SetupAutoExtData in CGameCallBackQuickSave.cpp.

// --- the frame -------------------------------------------------------------------------------

int CGameCallBack::Frame(int32_t elapsed) {
  // --- start of frame ---
  // Nothing once the game is closing.
  if (!created_ || closing_) return 0;
  lastElapsed_ = elapsed;
  // Lost display surfaces of the active window restored; the screen is then redrawn whole.
  if (directDraw_ && window_ && window_->HasFocus() && directDraw_->RestoreSurfacesAlways(1)) SetAllPrintFlag();
  // The process-wide frame counter.
  ++frameCount_;
  // Full-screen loss.
  CheckFullScreenLost();
  // Backlog wheel guard.
  CheckBackLogWheelGuard();
  // Skip counter.
  if (frameSkip_) {
    frameSkip_->frameTime = frameTime_;
    frameSkip_->Advance(elapsed);
  }
  // Load display: the frame's start.
  StampFrameStart();
  // Sound-effect and voice fades.
  AdvanceSoundFades(elapsed);
  // The per-frame requests of the in-game buttons.
  sceneButtonRequest_ = optionButtonRequest_ = sceneSkipRequest_ = 0;
  // Time and input.
  UpdateFrameTime(elapsed);
  UpdateMouseState();
  // The dirty list emptied.
  DirtyRectList.Clear();
  // Mouse position to the effect manager.
  if (effectHolder_ && effectHolder_->manager && mouseState_) {
    effectHolder_->manager->mouseX = mouseState_->x;
    effectHolder_->manager->mouseY = mouseState_->y;
  }
  // This frame's full redraw. Every frame is drawn whole, unless the current
  // screen draws by its dirty rectangles (and no debug text goes over the
  // composed frame).
  // The first frame of a screen is drawn whole: nothing of the one before stays.
  const int32_t current = CurrentModeNumber();
  const bool sameScreen = current == lastFrameMode_;
  lastFrameMode_ = current;
  const CCommonGeneral* mode = GetModeObject(current);
  if (mode && mode->DrawsByDirtyRects() && sameScreen && !debugMode_ && !debugTrace_) {
    if (standingAlwaysFull_ < 0) standingAlwaysFull_ = FullRedraw.alwaysFull;
    FullRedraw.alwaysFull = 0;
  } else if (standingAlwaysFull_ >= 0) {
    FullRedraw.alwaysFull = standingAlwaysFull_;
    standingAlwaysFull_ = -1;
  }
  DecideFullRedraw();
  // The window's repaint requests.
  FlushRepaintRects();

  // --- logic ---
  if (auto& probe = LogicStepProbe()) probe(*this);
  // The current mode's logic, then its companions'.
  RunModeLogic();
  // Mouse buttons: the frame's clicks used up; a button marked down that is
  // no longer held is marked up.
  if (mouseState_) {
    CMouseState& m = *mouseState_;
    m.previousLeft = m.leftDown;
    m.previousRight = m.rightDown;
    m.previousMiddle = m.middleDown;
    m.leftClicked = m.rightClicked = m.middleClicked = 0;
    if (window_) {
      int32_t x = 0, y = 0;
      const uint32_t held = window_->MouseState(&x, &y);
      if (!(held & kMouseLeftHeld)) m.leftDown = 0;
      if (!(held & kMouseRightHeld)) m.rightDown = 0;
      if (!(held & kMouseMiddleHeld)) m.middleDown = 0;
    }
  }
  // The key table emptied.
  ClearKeyStatus();

  // --- drawing ---
  // A free print (another screen drawing over this one) draws over the frame
  // every time: one that does not keep what lay under it makes the frame whole.
  if (!DirtyRectList.fullRedraw && AnyFreePrintOverdraws(current)) DirtyRectList.fullRedraw = 1;
  // Floating-layer backgrounds: forgotten on a flashing full redraw, else put back.
  if (DirtyRectList.fullRedraw && config_.floatingLayerFlashFlag) {
    DiscardLayerBuffers();
  } else {
    RestoreLayerBuffers();
  }
  // Then what the free prints drew over: they drew before every floating layer.
  PutBackUnderFreePrints(current);
  // Layers' new frame.
  if (effectHolder_ && effectHolder_->manager) effectHolder_->manager->NewFrame();
  // The current mode's drawing, the free prints, the trace lines of the lag and
  // the back-script switch, the companions' drawing; then the music numbers.
  RunModePrint();
  PrintMusicNumbers();

  // --- overlays and requests ---
  // Quick load the player asked for earlier ("quickLoadDelay"), with its sound.
  RunPendingQuickLoad();
  // Notices.
  if (config_.noticeFlag && notice_) {
    const int32_t sound = notice_->Print(1);
    if (sound > 0) PlaySystemSound(sound - 1, 0);
  }
  // The per-frame requests: scene button, option button, scene skip.
  if (sceneButtonRequest_) DoSceneButton();
  if (optionButtonRequest_) DoOptionButton();
  if (sceneSkipRequest_) DoSceneSkipButton();
  // Message cursor, when the message mode asked for it; the request is used up.
  PrintMessageCursor();
  // Drawn mouse cursor, while the mouse is over the screen: in its pointing
  // form (row 1) in a frame whose mini-game check found a start area under it.
  if (gameMouse_ && mouseState_ && mouseState_->x >= 0 && mouseState_->y >= 0 && mouseState_->x < gameWidth_ &&
      mouseState_->y < gameHeight_) {
    gameMouse_->AnimeStep(1);
    if (cursorExtraStep_) {
      gameMouse_->AnimeStep(2);
      cursorExtraStep_ = 0;
    }
    if (!hideCursor_) gameMouse_->Print(mouseState_->x, mouseState_->y, miniGameHover_ ? 1 : 0, 1);
  }
  hideCursor_ = 0;
  miniGameHover_ = 0;
  // Exit finished.
  FinishModeExit();
  // Boss screen.
  if (bossComingType_ > 0 && GetBossComing()) PrintBossScreen();
  // Debug variable view, its background box.
  if (debugMode_) PrintDebugBack();
  // Load display and frame-rate display.
  PrintLoadDisplays();
  // Composition and presentation; a playing movie draws itself (the movie
  // screen shows its still picture through the frame like any screen). The texts for
  // the window alone (the debug variable view, the debug lines) go onto the
  // composed frame just before it is shown and leave the screen buffer right after.
  if (moviePlayer_) moviePlayer_->Advance();
  if (!(CurrentModeNumber() == 27 && movieOn_) && !noPresent_) {
    ComposeScreen();
    PrintWindowTexts();
    PresentScreen();
    EndWindowTexts();
  }
  // The frame is shown: a slice of a spare screen plane is written through now
  // rather than in the frame that loads into it.
  CPlaneReserve::Step();
  // Reload after a load.
  if (reloadAfterLoadRequest_) {
    ReloadAfterLoad();
    reloadAfterLoadRequest_ = 0;
  }

  // --- script and mode change ---
  // The script runner's step.
  RunScript();
  const int32_t next = NextMode();
  if (next > 0) {
    // Leaving the logo: the lag built up there does not carry into the game.
    if (CurrentModeNumber() == 2) frameLag_ = frameLagGrace_ = catchUpTime_ = totalTime_ = 0;
    ApplyModeChange();
    SetAllPrintFlag();
    // The skip counter carries over into the message mode only.
    if (next != 10 && frameSkip_) frameSkip_->Reset();
    framesSinceModeChange_ = 0;
  }

  // --- end of frame ---
  // What the script machines recorded goes out as error lines; in debug mode
  // the window title names the current script.
  ReportScriptErrors();
  // Saves whose last steps failed on the writer thread are reported now.
  ReportFinishedWrites();
  UpdateDebugTitle();
  ++framesSinceModeChange_;
  pendingWheelSwitch_ = 0;
  if (wheelIgnoreCount_ > 0) --wheelIgnoreCount_;
  // Load display: the frame's processing time.
  StampFrameEnd();
  // A skip count no mode took is dropped with its lag.
  if (frameSkip_ && !frameSkip_->consumed) frameSkip_->Reset();
  return 1;
}

void CGameCallBack::UpdateFrameTime(int32_t elapsed) {
  totalTime_ = static_cast<int32_t>(static_cast<uint32_t>(totalTime_) + static_cast<uint32_t>(elapsed));
  const int32_t e = std::max(elapsed, 0);
  if (voiceTimerRunning_) {
    voiceTimerLeft_ -= e;
    if (voiceTimerLeft_ <= 0) voiceTimerRunning_ = 0;
  }
  // Effects that move only while a voice plays read the timer through the manager.
  if (effectHolder_ && effectHolder_->manager) effectHolder_->manager->voiceFlag = voiceTimerRunning_ ? 1 : 0;
  const int32_t f = frameTime_;
  const int64_t lag = int64_t{frameLag_} + e - f;
  frameLag_ = static_cast<int32_t>(std::clamp<int64_t>(e < f ? std::max<int64_t>(lag, 0) : lag, INT32_MIN, INT32_MAX));
  if (frameLagGrace_ > 0) {
    --frameLagGrace_;
    if (frameLag_ >= f) frameLag_ = f - 1;
  }
  if (!IsNoFrameSkip()) {
    catchUpTime_ = static_cast<int32_t>(std::min<int64_t>(frameLag_, int64_t{config_.maxSkipFrame} * f));
  }
}

int32_t CGameCallBack::UseSkipFrame(int32_t n) {
  if (!frameSkip_) return n < 0 ? -1 : 0;
  CFrameSkipState& skip = *frameSkip_;
  skip.frameTime = frameTime_;
  const int backScript = IsBackScriptMode();
  if (backScript && n > config_.maxSkipFrameBackScript) n = config_.maxSkipFrameBackScript;
  if (n < 0) {
    skip.Reset();
    return -1;
  }
  if (n == 0) n = backScript ? config_.maxSkipFrameBackScript : config_.maxSkipFrame;
  return skip.Take(n);
}

void CGameCallBack::CheckBackLogWheelGuard() {
  if (!config_.backLogDisableCheckFlag) return;
  if (backLogWheelGuard_ > 0) --backLogWheelGuard_;
  if (!Host().clock) return;
  // Seconds within the month in universal time; 0 stands for no reading yet
  // (a reading is at least one day's worth, the days counting from 1).
  const time_t now = static_cast<time_t>(Host().clock->UnixSeconds());
  std::tm t{};
  if (!gmtime_r(&now, &t)) return;
  const int32_t s = ((t.tm_mday * 24 + t.tm_hour) * 60 + t.tm_min) * 60 + t.tm_sec;
  int32_t& kept = backLogCheckWork_[0];
  if (kept == 0) kept = s;
  if (s - kept >= config_.backLogDisableCheckTime) {
    backLogWheelGuard_ = config_.backLogDisableTime;
    pendingWheelSwitch_ = 0;
    pendingWheelDelta_ = 0;
    wheelValue_ = 0;
    if (mouseState_) mouseState_->wheel = 0;
  }
  kept = s;
}

// The volume fades of the sound-effect channels, then of the voice channels.
void CGameCallBack::AdvanceSoundFades(int32_t elapsed) {
  if (soundEffectChannels_) soundEffectChannels_->StepFades(elapsed);
  if (voiceChannels_) voiceChannels_->StepFades(elapsed);
}

void CGameCallBack::ClearKeyStatus() {
  if (keyStatus_) keyStatus_->Clear();
}

// --- composition and presentation ------------------------------------------------------------

int CGameCallBack::ComposeScreen() {
  CloseUnderTop();
  if (DirtyRectList.fullRedraw || FullRedraw.alwaysFull) {
    ++FullRedraw.wholeFrames;
    return ComposeScreenRows(0, ScreenPixels.height);
  }
  // A frame drawn by its dirty rectangles changed nothing else.
  int result = 1;
  for (int32_t i = 0; i < DirtyRectList.count; ++i) {
    const SDirtyRect& r = DirtyRectList.rects[i];
    result = ComposeScreenArea(r.x, r.y, r.w, r.h) && result;
  }
  return result;
}

int CGameCallBack::ComposeScreenRows(int32_t top, int32_t rows) {
  return ComposeScreenArea(0, top, ScreenPixels.width, rows);
}

int CGameCallBack::ComposeScreenArea(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!directDraw_ || !screenConverter_ || !ScreenPixels.pixels || !directDraw_->Lock()) return 0;
  screenConverter_->surface = directDraw_->GetSurfacePointer();
  screenConverter_->surfacePitch = directDraw_->GetSurfacePitch();
  screenConverter_->screen = ScreenPixels.pixels;
  screenConverter_->screenPitch = ScreenPixels.width * 4;
  screenConverter_->screenWidth = ScreenPixels.width;
  screenConverter_->screenHeight = ScreenPixels.height;
  // The back surface of this host is always 32-bit, whatever the desktop reports.
  // Only what differs from the frame it holds is written, and noted for the
  // presentation.
  screenConverter_->changes = &directDraw_->BackSurfaceChanges();
  screenConverter_->Convert(32, x, y, w, h);
  screenConverter_->changes = nullptr;
  return directDraw_->Unlock();
}

void CGameCallBack::PresentScreen() {
  if (!directDraw_) return;
  const int waitVBlank = config_.noWaitVSync ? 0 : 1;
  if (config_.gdiFlag) {
    if (ScreenPixels.pixels) {
      directDraw_->PresentWindowCopy(ScreenPixels.pixels, ScreenPixels.width, ScreenPixels.height,
                                     ScreenPixels.width);
    }
    return;
  }
  const CWindowSizeInfo* ws = windowSizeInfo_;
  if (!ws || ws->fitWidth <= 0 || ws->fitHeight <= 0) {
    directDraw_->PresentStretch(0, 0, gameWidth_, gameHeight_, 0, 0, gameWidth_, gameHeight_, waitVBlank);
    return;
  }
  // The source rectangle of the back surface (where the converter put the game
  // screen at the centring margins) that lands the game screen on the fit rectangle.
  const int64_t fw = ws->fitWidth;
  const int64_t fh = ws->fitHeight;
  const int32_t srcX = static_cast<int32_t>(ws->centreMarginX - ws->fitMarginX * int64_t{ws->gameWidth} / fw);
  const int32_t srcY = static_cast<int32_t>(ws->centreMarginY - ws->fitMarginY * int64_t{ws->gameHeight} / fh);
  const int32_t srcW = static_cast<int32_t>(int64_t{ws->gameWidth} * ws->windowWidth / fw);
  const int32_t srcH = static_cast<int32_t>(int64_t{ws->gameHeight} * ws->windowHeight / fh);
  directDraw_->PresentStretch(0, 0, ws->windowWidth, ws->windowHeight, srcX, srcY, srcW, srcH, waitVBlank);
}

// --- display size and clip ---------------------------------------------------------------------

void CGameCallBack::SetDisplaySize(int32_t width, int32_t height) {
  desktopWidth_ = width;
  desktopHeight_ = height;
  if (directDraw_) directDraw_->SetDisplaySize(width, height);
}

void CGameCallBack::SetWindowClipOrigin(int32_t left, int32_t top) {
  if (directDraw_) directDraw_->SetWindowClipOrigin(left, top);
}

void CGameCallBack::SetWindowClipEnd(int32_t right, int32_t bottom) {
  if (directDraw_) directDraw_->SetWindowClipEnd(right, bottom);
}

// --- mouse and repaint queue ------------------------------------------------------------------

void CGameCallBack::UpdateMouseState() {
  if (!mouseState_) return;
  if (window_) {
    int32_t x = 0, y = 0;
    window_->MouseState(&x, &y);
    MapWindowToGame(windowSizeInfo_, x, y, &mouseState_->x, &mouseState_->y);
  }
  if (pendingLeftClick_) mouseState_->leftDown = mouseState_->leftClicked = 1;
  if (pendingRightClick_) mouseState_->rightDown = mouseState_->rightClicked = 1;
  if (pendingMiddleClick_) mouseState_->middleDown = mouseState_->middleClicked = 1;
  pendingLeftClick_ = pendingRightClick_ = pendingMiddleClick_ = 0;
  wheelValue_ = 0;
  if (pendingWheelSwitch_) {
    wheelValue_ = pendingWheelDelta_ < 0 ? -1 : 1;
    mouseState_->wheel = wheelValue_;
  } else {
    mouseState_->wheel = 0;
  }
}

void CGameCallBack::AddRepaintRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (repaintCount_ >= kRepaintCapacity) return;
  const int64_t w = int64_t{right} - left;
  const int64_t h = int64_t{bottom} - top;
  if (w <= 0 || h <= 0) return;
  int32_t* r = repaintRects_[repaintCount_++];
  r[0] = left;
  r[1] = top;
  r[2] = static_cast<int32_t>(w);
  r[3] = static_cast<int32_t>(h);
}

void CGameCallBack::FlushRepaintRects() {
  for (int32_t i = 0; i < repaintCount_; ++i) {
    const int32_t* r = repaintRects_[i];
    AddDirtyRect(r[0], r[1], r[2], r[3]);
  }
  repaintCount_ = 0;
}

// --- the system file at close ---------------------------------------------------------------

void CGameCallBack::SaveNamesToSystemFile() {
  if (!systemFile_) return;
  uint8_t* body = systemFile_->Section(CCommonSystemFile::kSystemVar) + CCommonSystemFile::kHeaderSize;
  for (int32_t i = 0; i < 1000; ++i) WriteLE32(body + 4 * i, static_cast<uint32_t>(vars_[200 + i]));
  SetPlayerName(PlayerFamilyName, PlayerGivenName);
}

// --- window messages ---------------------------------------------------------------------------

intptr_t CGameCallBack::OnWindowMessage(IWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  const int32_t mode = CurrentModeNumber();
  switch (message) {
    case WM_MOVE: {
      if (debugTrace_) WriteWindowLog(3, lparam);
      // Windowed: the full-screen setting (code 4) of the system file is off.
      const bool windowed = !systemFile_ || systemFile_->GetInt(CCommonSystemFile::kFullScreenOffset) == 0;
      if (windowed && window && !window->IsMaximized() && !window->IsMinimized()) {
        // The message gives the client area's corner; the frame's (the desktop's
        // borders and caption around it) is kept, as the window is placed by it.
        const SRect frame = window->FrameExtents();
        windowX_ = static_cast<int16_t>(lparam & 0xFFFF) - frame.left;
        windowY_ = static_cast<int16_t>((lparam >> 16) & 0xFFFF) - frame.top;
        if (systemFile_) {
          systemFile_->SetInt(CCommonSystemFile::kWindowXOffset, windowX_);
          systemFile_->SetInt(CCommonSystemFile::kWindowYOffset, windowY_);
        }
        SetAllPrintFlag();
      }
      if (directDraw_) {
        directDraw_->UpdateWindowMetrics();
        SetAllPrintFlag();
      }
      break;
    }
    case WM_SIZE:
      if (wparam == SIZE_MAXIMIZED) ChangeToFullScreen(1);
      if (debugTrace_) WriteWindowLog(5, lparam);
      break;
    case WM_PAINT:
      if (mode != 27 || !movieOn_) {
        AddRepaintRect(0, 0, gameWidth_, gameHeight_);
      } else if (movieRepaint_ && moviePlayer_) {
        moviePlayer_->RepaintVideo();
      }
      return 0;
    case WM_CLOSE:
      Pause(100);
      StopBGM(-1);
      Pause(200);
      SaveNamesToSystemFile();
      closing_ = 1;
      break;
    case WM_ACTIVATEAPP:
      if (directDraw_) {
        if (wparam != 0) {
          if (directDraw_->RestoreSurfaces(1)) SetAllPrintFlag();
        } else {
          directDraw_->RestoreSurfaces(0);
        }
      }
      break;
    case WM_SETCURSOR:
      if (window && mode != 27) window->ShowSystemCursor(false);
      break;
    case WM_KEYDOWN:
      OnKeyDown(window, static_cast<int32_t>(wparam));
      break;
    case WM_KEYUP:
      if (wparam == VK_SHIFT) {
        shiftDown_ = 0;
        if (keyStatus_) keyStatus_->keys[VK_SHIFT] &= ~1;
      } else if (wparam == VK_CONTROL) {
        if (keyStatus_) keyStatus_->keys[VK_CONTROL] &= ~1;
        SetSkipMode(0);
        ctrlDown_ = 0;
      }
      break;
    case WM_CHAR:
      OnCharacter(static_cast<int32_t>(wparam & 0xFF));
      break;
    case WM_SYSKEYDOWN:
      if (wparam == VK_RETURN) ToggleScreenMode(1);
      break;
    case WM_MOUSEMOVE:
      if (mouseState_) {
        const int32_t wx = static_cast<int32_t>(lparam & 0xFFFF);
        const int32_t wy = static_cast<int32_t>((lparam >> 16) & 0xFFFF);
        MapWindowToGame(windowSizeInfo_, wx, wy, &mouseState_->x, &mouseState_->y);
        mouseState_->leftDown = (wparam & kMouseLeftHeld) ? 1 : 0;
        mouseState_->rightDown = (wparam & kMouseRightHeld) ? 1 : 0;
        mouseState_->middleDown = (wparam & kMouseMiddleHeld) ? 1 : 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (mouseState_) mouseState_->leftDown = mouseState_->leftClicked = 1;
      pendingLeftClick_ = 1;
      break;
    case WM_RBUTTONDOWN:
      if (mouseState_) mouseState_->rightDown = mouseState_->rightClicked = 1;
      pendingRightClick_ = 1;
      break;
    case WM_MBUTTONDOWN:
      if (mouseState_) mouseState_->middleDown = mouseState_->middleClicked = 1;
      pendingMiddleClick_ = 1;
      break;
    case WM_LBUTTONUP:
      if (mouseState_) mouseState_->leftDown = 0;
      break;
    case WM_RBUTTONUP:
      if (mouseState_) mouseState_->rightDown = 0;
      break;
    case WM_MBUTTONUP:
      if (mouseState_) mouseState_->middleDown = 0;
      break;
    case WM_MOUSEWHEEL:
      if (wheelIgnoreCount_ <= 0 && backLogWheelGuard_ == 0) {
        pendingWheelSwitch_ = 1;
        pendingWheelDelta_ = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
        // A wheel step reads as the arrow key of its direction.
        if (keyStatus_) keyStatus_->MarkKeyDown(pendingWheelDelta_ < 0 ? VK_DOWN : VK_UP);
      }
      break;
    case WM_DISPLAYCHANGE:
      if (mode == 27 && moviePlayer_) moviePlayer_->DisplayModeChanged();
      break;
    case WM_MOVIE_NOTIFY:
      if (moviePlayer_) moviePlayer_->HandleNotify();
      break;
    case MM_MCINOTIFY:
      return 1;
    default:
      break;
  }
  return DefaultWindowProc(window, message, wparam, lparam);
}

void CGameCallBack::OnKeyDown(IWindow* window, int32_t key) {
  if (keyStatus_) keyStatus_->MarkKeyDown(key);
  if (key >= 0x40 && key <= 0x5A) return;
  // The debug variable overlay's keys; they keep their other uses below.
  OnDebugViewKey(key);
  const int32_t mode = CurrentModeNumber();
  auto setPendingWheel = [this](int32_t delta) {
    pendingWheelSwitch_ = 1;
    pendingWheelDelta_ = delta;
  };
  switch (key) {
    case VK_RETURN:
      returnLatch_ = 1;
      break;
    case VK_SHIFT:
      shiftDown_ = 1;
      if (GetSkipMode()) {
        SetSkipMode(0);
      } else if (!config_.shiftSkipMessageOnly || mode == 10) {
        SetSkipMode(1);
      }
      break;
    case VK_CONTROL:
      ctrlDown_ = 1;
      SetSkipMode(1);
      break;
    case VK_ESCAPE:
      if (mode != 29 && config_.escKeyExitOffFlag == 0 && window) window->PostEvent({EWindowEvent::kClose});
      break;
    case VK_F9:
      if (mode != 29 && config_.f9KeyExitOffFlag == 0 && window) window->PostEvent({EWindowEvent::kClose});
      break;
    case VK_F4:
    case VK_F5:
      // In the story outside a scene replay: the message on show counts as
      // read and the story runs on at full speed, F4 up to the first unread
      // message, F5 past everything with the layers cleared.
      if ((key == VK_F4 ? config_.f4Ok : config_.f5Ok) == 0 || mode != 10 || IsSceneMode()) break;
      SetMessageRead(savedMessageNumber_, -1);
      if (key == VK_F5 && effectHolder_ && effectHolder_->manager) effectHolder_->manager->ResetAll();
      skipFlags_.fastForward = 1;
      skipFlags_.stopAtUnread = key == VK_F4 ? 1 : 0;
      SetScriptRun(1);
      break;
    case VK_F12:
      ToggleScreenMode(1);
      break;
    case VK_SPACE:
      spaceLatch_ = 1;
      break;
    case VK_UP:
    case VK_NUMPAD8:
      KeyHook(0);
      if (keyStatus_) keyStatus_->MarkKeyDown(VK_UP);
      setPendingWheel(WHEEL_DELTA);
      break;
    case VK_DOWN:
    case VK_NUMPAD2:
      KeyHook(1);
      if (keyStatus_) keyStatus_->MarkKeyDown(VK_DOWN);
      setPendingWheel(-WHEEL_DELTA);
      break;
    case VK_LEFT:
    case VK_NUMPAD4:
      KeyHook(2);
      if (keyStatus_) keyStatus_->MarkKeyDown(VK_LEFT);
      break;
    case VK_RIGHT:
    case VK_NUMPAD6:
      KeyHook(3);
      if (keyStatus_) keyStatus_->MarkKeyDown(VK_RIGHT);
      break;
    case VK_PRIOR:
    case VK_INSERT:
      if (keyStatus_) keyStatus_->MarkKeyDown(VK_PRIOR);
      break;
    case VK_DELETE:
      if (keyStatus_) keyStatus_->MarkKeyDown(VK_NEXT);
      break;
    case VK_MULTIPLY:
      PrintLibraryStamps();
      break;
    case VK_SUBTRACT:
      SetBossComing(GetBossComing() ? 0 : 1);
      if (GetBossComing()) OnBossComing();
      break;
    default:
      break;
  }
}

void CGameCallBack::OnCharacter(int32_t code) {
  // The box a screen made active, else the game's own; only while it receives.
  FeedTextInputByte(textInput_ ? textInput_ : gameTextInput_, code);
}

}  // namespace tsumugi
