// The text input of tests and tools: it records whether delivery is on and
// where the composition window was put, and converts readings with a small
// fixed table, so every run gives the same candidates. Tests may add readings
// or switch conversion off.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/TextInput.h"

namespace tsumugi {

class CHeadlessTextInput final : public ITextInput {
 public:
  CHeadlessTextInput();

  void Start() override { active = true, ++starts; }
  void Stop() override { active = false, ++stops, composition.clear(); }
  bool IsActive() const override { return active; }
  // composition while delivery is on; its cursor at compositionCursor, or at
  // its end while that is -1.
  std::string Composition(int32_t* cursorBytes) const override;
  bool GetCompositionPoint(int32_t* x, int32_t* y) const override;
  void SetCompositionPoint(int32_t x, int32_t y) override;
  bool CanConvert() override { return conversionAvailable; }
  // The table's candidates of the reading, or only the reading itself for one
  // the table lacks; failing (false) when failConversion is set.
  bool Convert(std::string_view readingUtf8, std::vector<std::string>* candidatesUtf8) override;

  bool active = false;
  int starts = 0;
  int stops = 0;
  std::string composition;  // code page 932
  int32_t compositionCursor = -1;
  bool hasComposition = true;  // false: as a system without an input method
  int32_t compositionX = 0;
  int32_t compositionY = 0;
  int compositionMoves = 0;
  bool conversionAvailable = true;
  bool failConversion = false;
  std::map<std::string, std::vector<std::string>> table;  // UTF-8 reading to candidates
  std::vector<std::string> readings;  // every reading asked for, in order
};

}  // namespace tsumugi
