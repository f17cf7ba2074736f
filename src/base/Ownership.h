// Owned process-wide pointers: deleted and set back to null in one step, so a
// teardown that runs twice, or skips objects that never existed, is harmless.
#pragma once

namespace tsumugi {

template <class T>
void DeleteAndClear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace tsumugi
