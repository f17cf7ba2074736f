// The program's text input on SDL: typed text is delivered while started (the
// window system turns SDL_TEXTINPUT into character events), what the input
// method composes arrives as SDL's text-editing events and is kept here, the
// candidate window follows the point the game asks for, and kana readings are
// converted on anthy when the program is built with it.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "host/TextInput.h"

union SDL_Event;

namespace tsumugi {

class CAnthyConverter;
class CSdlWindowSystem;

class CSdlTextInput final : public ITextInput {
 public:
  CSdlTextInput();
  ~CSdlTextInput() override;

  void Start() override;
  void Stop() override;
  bool IsActive() const override;
  std::string Composition(int32_t* cursorBytes) const override;
  // The system keeps no composition position the program could read back.
  bool GetCompositionPoint(int32_t*, int32_t*) const override { return false; }
  void SetCompositionPoint(int32_t x, int32_t y) override;
  bool CanConvert() override;
  bool Convert(std::string_view readingUtf8, std::vector<std::string>* candidatesUtf8) override;
  // Composition points of the game window of windows are mapped through it.
  void MapThrough(const CSdlWindowSystem* windows) { windows_ = windows; }

 private:
  // Sees every event as SDL queues it; keeps the text-editing ones.
  static int WatchEvents(void* self, SDL_Event* event);
  void KeepComposition(const char* utf8, int32_t cursorCharacters);

  const CSdlWindowSystem* windows_ = nullptr;
  bool active_ = false;
  bool watching_ = false;
  mutable std::mutex compositionLock_;
  std::string composition_;  // code page 932
  int32_t compositionCursor_ = 0;
  std::unique_ptr<CAnthyConverter> anthy_;
};

}  // namespace tsumugi
