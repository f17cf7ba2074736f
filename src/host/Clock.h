// Time as the game sees it: a 32-bit millisecond tick count that wraps, sleeps
// to the millisecond, and the local wall-clock fields that saves and logs stamp.
#pragma once

#include <cstdint>

namespace tsumugi {

struct SLocalTime {
  int year = 0;
  int month = 0;      // 1-12
  int day = 0;        // 1-31
  int dayOfWeek = 0;  // 0 Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32: compare with
  // unsigned differences.
  virtual uint32_t Ticks() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  virtual SLocalTime LocalTime() = 0;
  // Seconds since the Unix epoch (the random seed's "current time").
  virtual int64_t UnixSeconds() = 0;
};

// The host's clock (null without one): for the parts that read only the clock
// and need not know the rest of the host.
IClock* HostClock();

}  // namespace tsumugi
