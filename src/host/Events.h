// Events as the music threads wait on them: auto-reset events (a successful
// wait clears them) and manual-reset events, and a wait on several at once
// that reports the lowest signalled index or a time-out.
#pragma once

#include <cstdint>

namespace tsumugi {

class CHostEvent {
 public:
  explicit CHostEvent(bool manualReset, bool initiallySet = false)
      : manualReset_(manualReset), set_(initiallySet) {}
  CHostEvent(const CHostEvent&) = delete;
  CHostEvent& operator=(const CHostEvent&) = delete;

  void Set();
  void Reset();

 private:
  friend int WaitForEvents(CHostEvent* const* events, int count, uint32_t timeoutMilliseconds);
  bool manualReset_;
  bool set_;
};

constexpr int kWaitTimeout = -1;
constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// Index of the lowest signalled event (an auto-reset one is cleared by it), or
// kWaitTimeout when none was signalled within the time-out.
int WaitForEvents(CHostEvent* const* events, int count, uint32_t timeoutMilliseconds);
inline bool WaitForEvent(CHostEvent& event, uint32_t timeoutMilliseconds) {
  CHostEvent* one = &event;
  return WaitForEvents(&one, 1, timeoutMilliseconds) == 0;
}

}  // namespace tsumugi
