#include "host/Events.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tsumugi {
namespace {

// One lock and one condition for every event: waits on several events stay
// simple and there are only a handful of waiters in the whole program.
std::mutex& EventLock() {
  static std::mutex m;
  return m;
}
std::condition_variable& EventChanged() {
  static std::condition_variable cv;
  return cv;
}

}  // namespace

void CHostEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(EventLock());
    set_ = true;
  }
  EventChanged().notify_all();
}

void CHostEvent::Reset() {
  std::lock_guard<std::mutex> lock(EventLock());
  set_ = false;
}

int WaitForEvents(CHostEvent* const* events, int count, uint32_t timeoutMilliseconds) {
  std::unique_lock<std::mutex> lock(EventLock());
  auto signalled = [&]() -> int {
    for (int i = 0; i < count; ++i) {
      if (events[i]->set_) return i;
    }
    return kWaitTimeout;
  };
  int index = kWaitTimeout;
  auto ready = [&] { return (index = signalled()) != kWaitTimeout; };
  if (timeoutMilliseconds == kWaitForever) {
    EventChanged().wait(lock, ready);
  } else if (!EventChanged().wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), ready)) {
    return kWaitTimeout;
  }
  if (!events[index]->manualReset_) events[index]->set_ = false;
  return index;
}

}  // namespace tsumugi
