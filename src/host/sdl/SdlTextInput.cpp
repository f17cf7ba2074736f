/*
 * Switches SDL's typed text on and off, keeps a code page 932 copy of what the input method is
 * composing, and passes kana readings to anthy where it is built in. Editing events reach
 * WatchEvents as SDL queues them, and KeepComposition stores text and cursor for Composition to
 * read under one lock. The watch exists only after a Start made with video up.
 */
#include "host/sdl/SdlTextInput.h"

#include <SDL.h>

#include <string_view>

#include "host/sdl/SdlKeyMap.h"
#include "host/sdl/SdlWindowSystem.h"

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

CSdlTextInput::~CSdlTextInput() {
  // The watch holds a bare pointer to this object, so it must go before the members do.
  if (watching_) SDL_DelEventWatch(&CSdlTextInput::WatchEvents, this);
}

void CSdlTextInput::Start() {
  active_ = true;
  if (!VideoUp()) return;
  // Each start of SDL's events begins with no watchers: the watch is put
  // (back) with every start of delivery.
  SDL_DelEventWatch(&CSdlTextInput::WatchEvents, this);
  // Without the removal above, a second Start would register the watch twice and handle each
  // editing event twice.
  SDL_AddEventWatch(&CSdlTextInput::WatchEvents, this);
  watching_ = true;
  SDL_StartTextInput();
}

void CSdlTextInput::Stop() {
  active_ = false;
  if (VideoUp()) SDL_StopTextInput();
  KeepComposition("", 0);
}

int CSdlTextInput::WatchEvents(void* self, SDL_Event* event) {
  auto* input = static_cast<CSdlTextInput*>(self);
  if (event->type == SDL_TEXTEDITING) {
    input->KeepComposition(event->edit.text, event->edit.start);
  } else if (event->type == SDL_TEXTEDITING_EXT && event->editExt.text) {
    // The text is only copied here: CSdlWindow::Translate frees it when it takes the event from
    // the queue.
    input->KeepComposition(event->editExt.text, event->editExt.start);
  }
  return 0;
}

void CSdlTextInput::KeepComposition(const char* utf8, int32_t cursorCharacters) {
  // The cursor counts characters: the bytes of code page 932 before it are
  // those of the characters before it that code page 932 has.
  const std::string_view text(utf8 ? utf8 : "");
  // Finds the byte where the cursor's character starts, skipping UTF-8 continuation bytes. For
  // "あい" with cursor 1, cut stops at 3 and the stored cursor becomes 2 bytes. A cursor past the
  // end, or negative, lands at the end.
  size_t cut = 0;
  for (int32_t seen = 0; cut < text.size(); ++cut) {
    if ((static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) continue;
    if (seen++ == cursorCharacters) break;
  }
  std::string composed;
  int32_t cursor = 0;
  for (const std::string& c : TextToCp932Characters(text.substr(0, cut))) composed += c;
  cursor = static_cast<int32_t>(composed.size());
  for (const std::string& c : TextToCp932Characters(text.substr(cut))) composed += c;
  std::lock_guard<std::mutex> hold(compositionLock_);
  composition_ = std::move(composed);
  compositionCursor_ = cursor;
}

std::string CSdlTextInput::Composition(int32_t* cursorBytes) const {
  std::lock_guard<std::mutex> hold(compositionLock_);
  *cursorBytes = compositionCursor_;
  return composition_;
}

// SDL's state wins while video is up, since creating a game window also stops text input without
// touching active_.
bool CSdlTextInput::IsActive() const { return VideoUp() ? SDL_IsTextInputActive() == SDL_TRUE : active_; }

void CSdlTextInput::SetCompositionPoint(int32_t x, int32_t y) {
  if (!VideoUp()) return;
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (!window) return;
  // The input method wants window coordinates (they differ from the client
  // area's in full screen).
  int32_t wx = x, wy = y;
  // For a window other than the game's, the mapping leaves wx and wy at x and y.
  if (windows_) windows_->ClientToWindow(window, x, y, &wx, &wy);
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
