// Text typed through the system's input method, and kana-to-kanji conversion.
//
// Typed characters themselves reach the game as window events (code page 932
// bytes, see Window.h); this interface switches their delivery on and off,
// tells what the input method is composing (the game shows it in its own text
// box until it is committed), places the input method's candidate window, and
// converts a kana reading into kanji candidates for the on-screen keyboard.
//
// Whether the input method converts at all (its on and off state) is the
// desktop's: a program can only start and stop the delivery, which brings the
// input method in and takes it out again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tsumugi {

class ITextInput {
 public:
  virtual ~ITextInput() = default;
  // Typed text is delivered (the input method may compose) from Start until Stop.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;

  // The text the input method is composing, in code page 932 (characters code
  // page 932 lacks left out), with its cursor as a byte offset into it; empty
  // while nothing is being composed, and once delivery stops.
  virtual std::string Composition(int32_t* cursorBytes) const = 0;

  // The point (client coordinates of the game window) where the input method
  // shows its composition; false when no input method can be placed.
  virtual bool GetCompositionPoint(int32_t* x, int32_t* y) const = 0;
  virtual void SetCompositionPoint(int32_t x, int32_t y) = 0;

  // Kana-to-kanji conversion: whether a converter is there at all, and the
  // candidates of a reading (both UTF-8) in the converter's order. false when
  // the conversion failed; the list is then left empty.
  virtual bool CanConvert() = 0;
  virtual bool Convert(std::string_view readingUtf8, std::vector<std::string>* candidatesUtf8) = 0;
};

// The host's text input (null without it): for the parts that take typed text
// and need not know the rest of the host.
ITextInput* HostTextInput();

}  // namespace tsumugi
