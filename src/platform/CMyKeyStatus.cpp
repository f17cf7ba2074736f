/*
 * Clears, marks and reads the key cells; marking overwrites, so a key marked twice before the next
 * Clear still reads 3.
 */
#include "platform/CMyKeyStatus.h"

#include <algorithm>
#include <iterator>

namespace tsumugi {

void CMyKeyStatus::Clear() { std::fill(std::begin(keys), std::end(keys), 0); }

void CMyKeyStatus::MarkKeyDown(int32_t virtualKey) {
  if (virtualKey >= 0 && virtualKey < kKeyCount) keys[virtualKey] = kPressed;
}

int32_t CMyKeyStatus::State(int32_t virtualKey) const {
  return virtualKey >= 0 && virtualKey < kKeyCount ? keys[virtualKey] : 0;
}

}  // namespace tsumugi
