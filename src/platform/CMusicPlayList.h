// Play lists of the music players. A music request names either a play list
// "wgq\NAME.mml" or, when there is none, a single music file "wgq\NAME.wgq".
// A play list is code page 932 text: names separated by spaces and commas, and
// repeated groups "[N:" ... "]" (N = 0 or no digits: for ever), nested up to 15
// deep. The list ends at the end of the text or at its first carriage return.
//
// Both files are looked for in the file system only, never in the pack archive;
// the music files themselves are then read through the file layer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tsumugi {

class CMusicPlayList {
 public:
  static constexpr int32_t kDepthCount = 16;  // depth 0 is the top level
  static constexpr int32_t kNameLimit = 255;
  static constexpr int32_t kInitialCapacity = 1024;
  static constexpr int32_t kCountDigitLimit = 15;

  // Where reading stands: together with the text it decides every later name,
  // so two equal cursors of one list yield the same names from there on.
  struct SCursor {
    int32_t depth = 0;
    int32_t position = 0;
    // "[" read beyond the deepest group: played once each, their "]" skipped.
    int32_t overflowDepth = 0;
    int32_t counts[kDepthCount] = {};
    int32_t starts[kDepthCount] = {};
    bool operator==(const SCursor& other) const;
  };

  CMusicPlayList();

  // Loads the list for a music request and rewinds it: the play list when
  // "wgq\NAME.mml" opens, else the one name itself when "wgq\NAME.wgq" opens;
  // false (the list unchanged) when neither does.
  bool Load(const char* name);
  // Replaces the text (cut at its first zero byte) and rewinds.
  void SetText(std::string_view text);

  // The next music name, or nullptr ("no name") at the end of the list. An
  // endless group, or the list's own return to its start after a "]" without
  // "[", that goes round once without a name also answers "no name", so
  // reading always ends.
  const char* NextName();
  // Back to the start of the list: depth 0, position 0.
  void Rewind();

  const SCursor& Cursor() const { return cursor_; }
  std::string_view Text() const { return {text_.data(), static_cast<size_t>(length_)}; }
  int32_t Capacity() const { return static_cast<int32_t>(text_.size()); }

 private:
  uint8_t At(int32_t position) const {
    return position < length_ ? static_cast<uint8_t>(text_[static_cast<size_t>(position)]) : 0;
  }

  std::vector<char> text_;
  int32_t length_ = 0;
  SCursor cursor_;
  char name_[kNameLimit + 1] = {};
};

}  // namespace tsumugi
