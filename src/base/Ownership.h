// Owned pointers: deleted and set back to null in one step, so a
// teardown that runs twice, or skips objects that never existed, is harmless.
#pragma once

namespace tsumugi {

template <class T>
void DeleteAndClear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

// The same for parts that free what they own in Release() before they go.
template <class T>
void ReleaseAndDelete(T*& pointer) {
  if (!pointer) return;
  pointer->Release();
  delete pointer;
  pointer = nullptr;
}

}  // namespace tsumugi
