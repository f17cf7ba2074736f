#include "host/sdl/SdlMessageBoxes.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "host/CMessageBoxDialog.h"
#include "host/CloseRequest.h"
#include "host/sdl/SdlGraphics.h"

namespace tsumugi {
namespace {

// How often a waiting box looks for the request to end the program.
constexpr int kWaitStepMilliseconds = 50;

bool IsInputEvent(uint32_t type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}

// The window an event belongs to, 0 for events of no window.
uint32_t EventWindow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

std::optional<EMessageBoxKey> BoxKey(const SDL_KeyboardEvent& key) {
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return EMessageBoxKey::kReturn;
    case SDLK_SPACE: return EMessageBoxKey::kSpace;
    case SDLK_ESCAPE: return EMessageBoxKey::kEscape;
    case SDLK_TAB: return (key.keysym.mod & KMOD_SHIFT) ? EMessageBoxKey::kBackTab : EMessageBoxKey::kTab;
    case SDLK_LEFT:
    case SDLK_UP: return EMessageBoxKey::kLeft;
    case SDLK_RIGHT:
    case SDLK_DOWN: return EMessageBoxKey::kRight;
    default: return std::nullopt;
  }
}

void Present(SDL_Window* window, CMessageBoxDialog& dialog) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const std::vector<uint32_t>& picture = dialog.Picture();
  const int width = std::min(surface->w, int(dialog.Width()));
  const int height = std::min(surface->h, int(dialog.Height()));
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (surface->w > width || surface->h > height) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF));
  }
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, picture.data(), int(dialog.Width()) * 4,
                    surface->format->format, surface->pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
}

// Whether an event that arrives while the box is open goes back to the game
// afterwards: events of other windows that are not input (the game window's
// close, exposure, focus). Input meant for them is dropped, as for a window a
// modal box disables, and so is the quit event SDL makes when the box, as the
// only window, is closed.
bool KeepForGame(const SDL_Event& e, uint32_t boxId) {
  return EventWindow(e) != boxId && !IsInputEvent(e.type) && e.type != SDL_QUIT;
}

// Waits for the box's answer.
EMessageBoxAnswer RunBox(SDL_Window* window, CMessageBoxDialog& dialog, std::vector<SDL_Event>* kept) {
  const uint32_t id = SDL_GetWindowID(window);
  for (;;) {
    if (CloseRequested()) return dialog.CancelAnswer();
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, kWaitStepMilliseconds)) continue;
    if (EventWindow(e) != id) {
      if (KeepForGame(e, id)) kept->push_back(e);
      continue;
    }
    std::optional<EMessageBoxAnswer> answer;
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return dialog.CancelAnswer();
        break;
      case SDL_KEYDOWN:
        // A key held down from before the box opened does not answer it.
        if (e.key.repeat == 0) {
          if (std::optional<EMessageBoxKey> key = BoxKey(e.key)) answer = dialog.OnKey(*key);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) dialog.OnMouseDown(e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) answer = dialog.OnMouseUp(e.button.x, e.button.y);
        break;
      default:
        break;
    }
    if (answer) return *answer;
    Present(window, dialog);
  }
}

}  // namespace

CSdlMessageBoxes::CSdlMessageBoxes(IFonts* fonts) : fonts_(fonts), thread_(std::this_thread::get_id()) {}

EMessageBoxAnswer CSdlMessageBoxes::Show(std::string_view text, std::string_view caption,
                                         EMessageBoxButtons buttons, EMessageBoxIcon icon) {
  WriteErrorReportLine(text, caption);
  std::fflush(stderr);

  CMessageBoxDialog dialog(fonts_, text, buttons, icon);
  const EMessageBoxAnswer unseen = dialog.CancelAnswer();
  if (!dialog.CanDraw() || std::this_thread::get_id() != thread_) return unseen;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return unseen;
  PreferWindowPixels();
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
  EMessageBoxAnswer answer = unseen;
  SDL_Window* window = nullptr;
  if (!invisible || openWithoutDisplay_) {
    window = SDL_CreateWindow(Cp932ToUtf8Lossy(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, dialog.Width(),
                              dialog.Height(), SDL_WINDOW_ALWAYS_ON_TOP);
  }
  if (window) {
    // The game hides the system pointer over its window; the box needs it.
    const int cursor = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_RaiseWindow(window);
    Present(window, dialog);
    if (opened_) opened_(SDL_GetWindowID(window));
    const uint32_t id = SDL_GetWindowID(window);
    std::vector<SDL_Event> kept;
    answer = RunBox(window, dialog, &kept);
    SDL_DestroyWindow(window);
    SDL_ShowCursor(cursor);
    // The box's own leftover events go with it; the game's come back in order.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (KeepForGame(e, id)) kept.push_back(e);
    }
    for (SDL_Event& k : kept) SDL_PushEvent(&k);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return answer;
}

}  // namespace tsumugi
