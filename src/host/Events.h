// Events and threads as the music threads use them: auto-reset events (a
// successful wait clears them, and several sets before a wait count once) and
// manual-reset events (set until reset; a set wakes every waiter), a wait on
// several at once that reports the lowest signalled index or a time-out, and a
// thread whose end can be waited for with a time-out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace tsumugi {

class CHostEvent {
 public:
  explicit CHostEvent(bool manualReset, bool initiallySet = false)
      : manualReset_(manualReset), set_(initiallySet) {}
  CHostEvent(const CHostEvent&) = delete;
  CHostEvent& operator=(const CHostEvent&) = delete;

  // Safe from any thread, including the audio mixing thread: it never waits
  // for more than the event table's short lock.
  void Set();
  void Reset();
  bool IsSet() const;
  bool IsManualReset() const { return manualReset_; }

 private:
  friend int WaitForEvents(CHostEvent* const* events, int count, uint32_t timeoutMilliseconds);
  bool manualReset_;
  bool set_;
};

constexpr int kWaitTimeout = -1;
constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// Index of the lowest signalled event (an auto-reset one is cleared by it; the
// others stay as they were), or kWaitTimeout when none was signalled within the
// time-out. A time-out of 0 only looks. Null entries are never signalled.
int WaitForEvents(CHostEvent* const* events, int count, uint32_t timeoutMilliseconds);
inline bool WaitForEvent(CHostEvent& event, uint32_t timeoutMilliseconds) {
  CHostEvent* one = &event;
  return WaitForEvents(&one, 1, timeoutMilliseconds) == 0;
}

// A worker thread. Its end can be waited for with a time-out; destroying the
// object (or Join) always waits for the end, so state the thread uses is never
// freed under it.
class CHostThread {
 public:
  CHostThread() = default;
  ~CHostThread();
  CHostThread(const CHostThread&) = delete;
  CHostThread& operator=(const CHostThread&) = delete;

  // Starts body on a new thread; false when a thread was already started and
  // not joined, or the system refused a thread. A name (at most 15 bytes are
  // kept) is what the system shows for the thread, in /proc and in tools such
  // as top.
  bool Start(std::function<void()> body, const char* name = nullptr);
  bool IsStarted() const { return thread_.joinable(); }
  // True once the body has returned (at once when nothing runs).
  bool WaitForEnd(uint32_t timeoutMilliseconds);
  // Waits for the end without a limit and lets the thread go.
  void Join();
  // True on the thread the body runs on.
  bool IsCurrent() const { return thread_.get_id() == std::this_thread::get_id(); }

 private:
  std::thread thread_;
  std::shared_ptr<CHostEvent> ended_;
};

}  // namespace tsumugi
