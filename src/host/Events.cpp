#include "host/Events.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>

namespace tsumugi {
namespace {

// One lock and one condition for every event: waits on several events stay
// simple and there are only a handful of waiters in the whole program. Both
// live until the process is gone and are never destroyed: the exit handlers
// must not wait on a condition that a thread still waits on (a forked child
// would wait there for threads it does not have, for ever).
std::mutex& EventLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::condition_variable& EventChanged() {
  static std::condition_variable* cv = new std::condition_variable;
  return *cv;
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

bool CHostEvent::IsSet() const {
  std::lock_guard<std::mutex> lock(EventLock());
  return set_;
}

int WaitForEvents(CHostEvent* const* events, int count, uint32_t timeoutMilliseconds) {
  std::unique_lock<std::mutex> lock(EventLock());
  auto signalled = [&]() -> int {
    for (int i = 0; i < count; ++i) {
      if (events[i] && events[i]->set_) return i;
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

CHostThread::~CHostThread() { Join(); }

bool CHostThread::Start(std::function<void()> body, const char* name) {
  if (thread_.joinable() || !body) return false;
  auto ended = std::make_shared<CHostEvent>(true);
  char shown[16] = {};
  if (name) std::strncpy(shown, name, sizeof shown - 1);
  try {
    thread_ = std::thread([ended, body = std::move(body), shown] {
      if (shown[0]) pthread_setname_np(pthread_self(), shown);
      body();
      ended->Set();
    });
  } catch (const std::exception&) {
    // No thread to be had, or no memory for its state: not started.
    return false;
  }
  ended_ = std::move(ended);
  return true;
}

bool CHostThread::WaitForEnd(uint32_t timeoutMilliseconds) {
  if (!thread_.joinable() || !ended_) return true;
  return WaitForEvent(*ended_, timeoutMilliseconds);
}

void CHostThread::Join() {
  if (thread_.joinable()) {
    // A thread that ends itself cannot wait for itself: let it go.
    if (IsCurrent()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
  ended_.reset();
}

}  // namespace tsumugi
