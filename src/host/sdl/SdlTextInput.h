// The program's text input on SDL: typed text is delivered while started (the
// window system turns SDL_TEXTINPUT into character events), the composition
// window follows the point the game asks for, and kana readings are converted
// on anthy when the program is built with it.
#pragma once

#include <memory>

#include "host/TextInput.h"

namespace tsumugi {

class CAnthyConverter;

class CSdlTextInput final : public ITextInput {
 public:
  CSdlTextInput();
  ~CSdlTextInput() override;

  void Start() override;
  void Stop() override;
  bool IsActive() const override;
  // The system keeps no composition position the program could read back.
  bool GetCompositionPoint(int32_t*, int32_t*) const override { return false; }
  void SetCompositionPoint(int32_t x, int32_t y) override;
  bool CanConvert() override;
  bool Convert(std::string_view readingUtf8, std::vector<std::string>* candidatesUtf8) override;

 private:
  bool active_ = false;
  std::unique_ptr<CAnthyConverter> anthy_;
};

}  // namespace tsumugi
