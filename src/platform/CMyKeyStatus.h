// The key events of the current frame: one cell per Windows virtual-key code
// (0-255), 0 for no event. The window procedure writes 3 into a key's cell when
// the key goes down (and into the up- and down-arrow cells when the wheel
// turns); readers test bits of a cell; the frame empties the table after every
// frame.
#pragma once

#include <cstdint>

namespace tsumugi {

class CMyKeyStatus {
 public:
  static constexpr int32_t kKeyCount = 256;
  static constexpr int32_t kPressed = 3;

  virtual ~CMyKeyStatus() = default;

  // Sets every cell to 0.
  void Clear();
  // Writes kPressed into the key's cell; codes outside 0-255 change nothing.
  void MarkKeyDown(int32_t virtualKey);
  // The key's cell, 0 for codes outside 0-255.
  int32_t State(int32_t virtualKey) const;

  int32_t keys[kKeyCount] = {};
};

}  // namespace tsumugi
