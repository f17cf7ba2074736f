#include "host/sdl/SdlTextInput.h"

#include <SDL.h>

#ifdef TSUMUGI_HAVE_ANTHY
#include "host/anthy/AnthyConverter.h"
#endif

namespace tsumugi {
namespace {

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

CSdlTextInput::CSdlTextInput() {
#ifdef TSUMUGI_HAVE_ANTHY
  anthy_ = std::make_unique<CAnthyConverter>();
#endif
}

CSdlTextInput::~CSdlTextInput() = default;

void CSdlTextInput::Start() {
  active_ = true;
  if (VideoUp()) SDL_StartTextInput();
}

void CSdlTextInput::Stop() {
  active_ = false;
  if (VideoUp()) SDL_StopTextInput();
}

bool CSdlTextInput::IsActive() const { return VideoUp() ? SDL_IsTextInputActive() == SDL_TRUE : active_; }

void CSdlTextInput::SetCompositionPoint(int32_t x, int32_t y) {
  if (!VideoUp()) return;
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (!window) return;
  // Client coordinates are the renderer's logical ones; the input method
  // wants window coordinates (they differ in full screen).
  int wx = x, wy = y;
  if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
    SDL_RenderLogicalToWindow(renderer, static_cast<float>(x), static_cast<float>(y), &wx, &wy);
  }
  SDL_Rect rect{wx, wy, 1, 1};
  SDL_SetTextInputRect(&rect);
}

bool CSdlTextInput::CanConvert() {
#ifdef TSUMUGI_HAVE_ANTHY
  return anthy_ && anthy_->Available();
#else
  return false;
#endif
}

bool CSdlTextInput::Convert(std::string_view readingUtf8, std::vector<std::string>* candidatesUtf8) {
  candidatesUtf8->clear();
#ifdef TSUMUGI_HAVE_ANTHY
  return anthy_ && anthy_->Convert(readingUtf8, candidatesUtf8);
#else
  (void)readingUtf8;
  return false;
#endif
}

}  // namespace tsumugi
