#include "app/MessageLoop.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "app/CStartUp.h"
#include "app/OutOfMemoryEnd.h"
#include "app/WindowMessages.h"
#include "core/CGame.h"
#include "host/CloseRequest.h"
#include "host/Host.h"
#include "host/MemoryReserve.h"

namespace tsumugi {
namespace {

// The game while the loop runs; the window procedure hands it the messages.
CGame* g_game = nullptr;
// The quit message: posted by the destroy message, taken once no other
// message is waiting.
bool g_quitPosted = false;
// Set by SIGINT and SIGTERM; the loop turns it into the close message. The
// host's close request stays raised, so message boxes stop waiting for a player.
std::atomic<int> g_closeSignal{0};

extern "C" void OnCloseSignal(int) {
  g_closeSignal.store(1);
  RequestClose();
}

// The longest single wait for a frame: a close signal is seen within it even
// when a game asks for very long frames.
constexpr int64_t kLongestWait = 100;

uint32_t Now() { return Host().clock ? Host().clock->Ticks() : 0; }
void Sleep(uint32_t milliseconds) {
  if (Host().clock) Host().clock->Sleep(milliseconds);
}
// Clock values compared as the signed difference of the wrapping 32-bit clock.
int32_t Diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

uint32_t MouseMessage(int32_t button, bool down) {
  static constexpr uint32_t kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr uint32_t kUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  if (button < 0 || button > 2) return 0;
  return down ? kDown[button] : kUp[button];
}

// lparam of a key message: repeat count 1, bit 30 set for an auto-repeat,
// bits 30 and 31 for a release.
intptr_t KeyParam(const SWindowEvent& e, bool up) {
  uint32_t p = 1;
  if (e.repeat || up) p |= 1u << 30;
  if (up) p |= 1u << 31;
  return static_cast<intptr_t>(p);
}

}  // namespace

intptr_t DefaultWindowProc(IWindow* window, uint32_t message, uintptr_t wparam, intptr_t) {
  switch (message) {
    case WM_CLOSE:
      WindowProc(window, WM_DESTROY, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == VK_F4) WindowProc(window, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

intptr_t WindowProc(IWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  // No host registers the old systems' separate wheel message, so there is no
  // message number to translate into the standard wheel message.
  if (message == WM_DESTROY) {
    if (window) window->SetVisible(false);
    g_quitPosted = true;
    return 0;
  }
  if (g_game) return g_game->OnWindowMessage(window, message, wparam, lparam);
  return DefaultWindowProc(window, message, wparam, lparam);
}

void DispatchWindowEvent(IWindow* window, const SWindowEvent& e) {
  switch (e.type) {
    case EWindowEvent::kClose:
      WindowProc(window, WM_CLOSE, 0, 0);
      break;
    case EWindowEvent::kKeyDown:
      WindowProc(window, WM_KEYDOWN, static_cast<uintptr_t>(e.key), KeyParam(e, false));
      break;
    case EWindowEvent::kKeyUp:
      WindowProc(window, WM_KEYUP, static_cast<uintptr_t>(e.key), KeyParam(e, true));
      break;
    case EWindowEvent::kSysKeyDown:
      WindowProc(window, WM_SYSKEYDOWN, static_cast<uintptr_t>(e.key), KeyParam(e, false) | (1 << 29));
      break;
    case EWindowEvent::kSysKeyUp:
      WindowProc(window, WM_SYSKEYUP, static_cast<uintptr_t>(e.key), KeyParam(e, true) | (1 << 29));
      break;
    case EWindowEvent::kChar:
      // A double-byte character arrives as two character messages, lead byte first.
      for (int i = 0; i < 2 && e.text[i] != 0; ++i) {
        WindowProc(window, WM_CHAR, static_cast<uint8_t>(e.text[i]), 1);
      }
      break;
    case EWindowEvent::kMouseMove:
      WindowProc(window, WM_SETCURSOR, 0, 1);
      WindowProc(window, WM_MOUSEMOVE, e.buttons, MakePointParam(e.x, e.y));
      break;
    case EWindowEvent::kMouseDown:
    case EWindowEvent::kMouseUp:
      if (uint32_t m = MouseMessage(e.button, e.type == EWindowEvent::kMouseDown)) {
        WindowProc(window, m, e.buttons, MakePointParam(e.x, e.y));
      }
      break;
    case EWindowEvent::kMouseWheel: {
      uint32_t delta = static_cast<uint32_t>(e.wheel * WHEEL_DELTA) & 0xFFFF;
      WindowProc(window, WM_MOUSEWHEEL, (delta << 16) | (e.buttons & 0xFFFF), MakePointParam(e.x, e.y));
      break;
    }
    case EWindowEvent::kActivate:
      WindowProc(window, WM_ACTIVATEAPP, e.active ? 1 : 0, 0);
      break;
    case EWindowEvent::kMoved:
      WindowProc(window, WM_MOVE, 0, MakePointParam(e.x, e.y));
      break;
    case EWindowEvent::kResized:
      WindowProc(window, WM_SIZE, 0, MakePointParam(e.x, e.y));
      break;
    case EWindowEvent::kMaximized:
      WindowProc(window, WM_SIZE, SIZE_MAXIMIZED, 0);
      break;
    case EWindowEvent::kPaint:
      WindowProc(window, WM_PAINT, 0, 0);
      break;
    case EWindowEvent::kDisplayChanged:
      WindowProc(window, WM_DISPLAYCHANGE, 32, 0);
      break;
    case EWindowEvent::kMovieNotify:
      WindowProc(window, WM_MOVIE_NOTIFY, 0, 0);
      break;
    case EWindowEvent::kNone:
      break;
  }
}

// The outermost guard installs the handlers and forgets an earlier signal;
// inner guards (the loop inside a running game) leave them as they are.
int CCloseSignals::depth_ = 0;

CCloseSignals::CCloseSignals() {
  if (depth_++ > 0) return;
  g_closeSignal.store(0);
  ClearCloseRequest();
  struct sigaction action = {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &oldInt_);
  sigaction(SIGTERM, &action, &oldTerm_);
  // A write past the file-size limit then fails (EFBIG) as one on a full disk does, instead of ending the game.
  signal(SIGXFSZ, SIG_IGN);
}

CCloseSignals::~CCloseSignals() {
  if (--depth_ > 0) return;
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
  ClearCloseRequest();
}

namespace {

// Finishes the game's creation; false when its start hook refuses to start.
bool PrepareGame(CGame* game, CStartUp* startUp, IWindow* window) {
  game->SetStartUp(startUp);
  game->GeneralCreate();
  // The game's pictures can be read from here on.
  if (window) startUp->LoadWindowIcon(window);
  game->CreateAllModes();
  game->SetupAutoExtData();
  if (game->CanStart() == 0) return false;
  game->SetStartUp(startUp);
  game->SetDisplaySize(startUp->DesktopWidth(), startUp->DesktopHeight());
  game->SetWindowClipOrigin(startUp->DesktopLeft(), startUp->DesktopTop());
  game->SetWindowClipEnd(startUp->DesktopRight(), startUp->DesktopBottom());
  return true;
}

// Messages and frames until the quit message or until memory is short.
void RunFrames(CGame* game, CStartUp* startUp, IWindow* window) {
  int32_t frameTime = game->GetFrameTime();
  if (window) window->SetVisible(true);
  // The host's sleeps are already as fine as 1 ms: there is no timer period to begin.
  CCloseSignals signals;
  uint32_t periodStart = Now();
  uint32_t lastFrame = periodStart;

  for (;;) {
    bool slept = false;
    uint32_t now = 0;
    for (;;) {
      if (g_closeSignal.exchange(0) != 0 && !g_quitPosted) WindowProc(window, WM_CLOSE, 0, 0);
      if (MemoryShort()) return;
      SWindowEvent event;
      if (window && window->PollEvent(&event)) {
        DispatchWindowEvent(window, event);
        continue;
      }
      if (g_quitPosted) return;
      now = Now();
      // The frame is due frameTime - 5 ms after the period start: until then
      // the loop sleeps, waking early for the window's next event.
      const int64_t untilDue = int64_t{frameTime} - 5 - Diff(now, periodStart);
      if (untilDue > 0) {
        const auto wait = static_cast<uint32_t>(std::min(untilDue, kLongestWait));
        if (!window) {
          Sleep(wait);
        } else if (window->WaitEvent(&event, wait)) {
          DispatchWindowEvent(window, event);
        }
        slept = true;
        continue;
      }
      break;
    }
    if (startUp->OldUseGeneralFlag() != 0) {
      game->Frame(Diff(now, lastFrame));
    } else {
      game->FrameHook(Diff(now, lastFrame));
    }
    lastFrame = now;
    {
      int32_t lag = Diff(now, periodStart);
      if (lag < 0) lag = 0;
      // The frame time read before this frame: a frame that changes it takes
      // effect from the next wait on.
      periodStart = lag < frameTime ? now - static_cast<uint32_t>(lag) + static_cast<uint32_t>(frameTime) : now;
    }
    frameTime = game->GetFrameTime();
    // A game that cannot keep up still yields to the system once a frame.
    if (!slept) Sleep(1);
  }
}

}  // namespace

int MessageLoop(CGame* game, CStartUp* startUp, IWindow* window) {
  g_game = game;
  g_quitPosted = false;
  bool started = false;
  // Memory that runs out anywhere on this thread ends the game here, with
  // the game still whole for its teardown.
  if (UnlessMemoryRunsOut([&] { started = PrepareGame(game, startUp, window); }) && !started) {
    g_game = nullptr;
    return 0;
  }
  if (started) {
    UnlessMemoryRunsOut([&] { RunFrames(game, startUp, window); });
    if (MemoryShort()) EndForShortMemory();
  }
  // The end of every game that ran, the out-of-memory end too.
  UnlessMemoryRunsOut([&] { startUp->SaveSystemFileAtEnd(); });
  g_game = nullptr;
  return 1;
}

}  // namespace tsumugi
