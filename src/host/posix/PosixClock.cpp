/*
 * Serves tick counts from the monotonic clock, which setting the date does not move, and calendar
 * time from the real-time clock.
 */
#include "host/posix/PosixClock.h"

#include <time.h>

namespace tsumugi {

uint32_t CPosixClock::Ticks() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
  return static_cast<uint32_t>(ms);
}

void CPosixClock::Sleep(uint32_t milliseconds) {
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal ends nanosleep early with the remaining time written back to ts, so the next round
  // sleeps only the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

SLocalTime CPosixClock::LocalTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  SLocalTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.dayOfWeek = local.tm_wday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.milliseconds = static_cast<int>(ts.tv_nsec / 1000000L);
  return t;
}

int64_t CPosixClock::UnixSeconds() { return static_cast<int64_t>(time(nullptr)); }

}  // namespace tsumugi
