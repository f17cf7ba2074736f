#include "host/sdl/SdlMessageBoxes.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "host/CMessageBoxDialog.h"
#include "host/CloseRequest.h"
#include "host/MemoryReserve.h"
#include "host/sdl/SdlGraphics.h"
#include "host/sdl/SdlWindowSystem.h"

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

// Along one side: the box's start, centred on [overStart, overEnd), then kept
// inside [screenStart, screenEnd).
int32_t PlaceAlong(int32_t size, int32_t overStart, int32_t overEnd, int32_t screenStart, int32_t screenEnd) {
  int64_t start = (int64_t{overStart} + overEnd - size) / 2;
  start = std::min<int64_t>(start, int64_t{screenEnd} - size);
  start = std::max<int64_t>(start, screenStart);
  return static_cast<int32_t>(start);
}

// The usable part of the screen nearest to over's middle (the one that shows
// it, when one does); of the first screen without over.
SRect ScreenFor(const SRect* over) {
  const int count = SDL_GetNumVideoDisplays();
  const int64_t midX = over ? (int64_t{over->left} + over->right) / 2 : 0;
  const int64_t midY = over ? (int64_t{over->top} + over->bottom) / 2 : 0;
  SRect best;
  int64_t bestDistance = -1;
  for (int i = 0; i < count; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayUsableBounds(i, &b) != 0 && SDL_GetDisplayBounds(i, &b) != 0) continue;
    const SRect r{b.x, b.y, b.x + b.w, b.y + b.h};
    if (!over) return r;
    const int64_t dx = std::max<int64_t>({r.left - midX, midX - (r.right - 1), 0});
    const int64_t dy = std::max<int64_t>({r.top - midY, midY - (r.bottom - 1), 0});
    if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
      best = r;
      bestDistance = dx * dx + dy * dy;
    }
  }
  return best;
}

}  // namespace

SRect PlaceMessageBox(int32_t width, int32_t height, const SRect* over, const SRect& screen) {
  const SRect& middle = over ? *over : screen;
  const int32_t x = PlaceAlong(width, middle.left, middle.right, screen.left, screen.right);
  const int32_t y = PlaceAlong(height, middle.top, middle.bottom, screen.top, screen.bottom);
  return {x, y, x + width, y + height};
}

CSdlMessageBoxes::CSdlMessageBoxes(IFonts* fonts) : fonts_(fonts), thread_(std::this_thread::get_id()) {}

CSdlMessageBoxes::~CSdlMessageBoxes() = default;

void CSdlMessageBoxes::Prepare(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
                               EMessageBoxIcon icon) {
  if (FindPrepared(text, caption, buttons, icon)) return;
  SPrepared box{std::string(text), std::string(caption), buttons, icon, ErrorReportLine(text, caption),
                Cp932ToUtf8Lossy(caption), {}};
  box.dialog = std::make_unique<CMessageBoxDialog>(fonts_, text, buttons, icon);
  // The picture is composed now; showing it only copies it.
  box.dialog->Picture();
  prepared_.push_back(std::move(box));
}

CSdlMessageBoxes::SPrepared* CSdlMessageBoxes::FindPrepared(std::string_view text, std::string_view caption,
                                                            EMessageBoxButtons buttons, EMessageBoxIcon icon) {
  for (SPrepared& box : prepared_) {
    if (box.text == text && box.caption == caption && box.buttons == buttons && box.icon == icon) return &box;
  }
  return nullptr;
}

EMessageBoxAnswer CSdlMessageBoxes::Show(std::string_view text, std::string_view caption,
                                         EMessageBoxButtons buttons, EMessageBoxIcon icon) {
  if (SPrepared* box = FindPrepared(text, caption, buttons, icon)) {
    std::fputs(box->line.c_str(), stderr);
    std::fflush(stderr);
    box->dialog->Reset();
    if (!box->dialog->CanDraw() || std::this_thread::get_id() != thread_) return box->dialog->CancelAnswer();
    // The window is the one thing the box still has to make: the end's
    // reserve gives it room, and is kept again afterwards.
    CAddressReserve& reserve = EndReserve();
    const bool held = reserve.Held();
    reserve.Release();
    const EMessageBoxAnswer answer = ShowInWindow(*box->dialog, box->title.c_str());
    if (held && !reserve.TakeBack()) NoteMemoryShort();
    return answer;
  }
  WriteErrorReportLine(text, caption);
  std::fflush(stderr);

  CMessageBoxDialog dialog(fonts_, text, buttons, icon);
  if (!dialog.CanDraw() || std::this_thread::get_id() != thread_) return dialog.CancelAnswer();
  return ShowInWindow(dialog, Cp932ToUtf8Lossy(caption).c_str());
}

EMessageBoxAnswer CSdlMessageBoxes::ShowInWindow(CMessageBoxDialog& dialog, const char* titleUtf8) {
  const EMessageBoxAnswer unseen = dialog.CancelAnswer();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return unseen;
  PreferWindowPixels();
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
  EMessageBoxAnswer answer = unseen;
  SDL_Window* window = nullptr;
  if (!invisible || openWithoutDisplay_) {
    SRect over;
    const bool hasOver = windows_ && windows_->GameWindowOnDisplay(&over);
    const SRect at = PlaceMessageBox(dialog.Width(), dialog.Height(), hasOver ? &over : nullptr,
                                     ScreenFor(hasOver ? &over : nullptr));
    window = SDL_CreateWindow(titleUtf8, at.left, at.top, dialog.Width(), dialog.Height(), SDL_WINDOW_ALWAYS_ON_TOP);
  }
  if (window) {
    // The game hides the system pointer over its window; the box needs it.
    const int cursor = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    const uint32_t id = SDL_GetWindowID(window);
    // The window goes, the pointer comes back and the game's events return in
    // order, also when memory runs out while the box is open.
    std::vector<SDL_Event> kept;
    struct SClose {
      SDL_Window* window;
      int cursor;
      uint32_t id;
      std::vector<SDL_Event>& kept;
      ~SClose() {
        SDL_DestroyWindow(window);
        SDL_ShowCursor(cursor);
        SDL_Event e;
        try {
          while (SDL_PollEvent(&e)) {
            if (KeepForGame(e, id)) kept.push_back(e);
          }
        } catch (const std::bad_alloc&) {
          // What did not fit is dropped: the game is ending for want of memory.
        }
        for (SDL_Event& k : kept) SDL_PushEvent(&k);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
      }
    } close{window, cursor, id, kept};
    SDL_RaiseWindow(window);
    Present(window, dialog);
    if (opened_) opened_(id);
    answer = RunBox(window, dialog, &kept);
    return answer;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return answer;
}

}  // namespace tsumugi
