// Text typed through the input method: committed text, the composition being
// typed, and kana-to-kanji candidates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tsumugi {

class ITextInput {
 public:
  virtual ~ITextInput() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  // Committed text since the last call, as code page 932 bytes.
  virtual std::string TakeCommitted() = 0;
  virtual std::string Composition() const = 0;
  // Kanji candidates for a kana reading (code page 932 in and out).
  virtual std::vector<std::string> Candidates(std::string_view readingCp932) = 0;
};

}  // namespace tsumugi
