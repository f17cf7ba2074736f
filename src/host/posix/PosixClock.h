// The real clock: a monotonic millisecond count and the local time.
#pragma once

#include "host/Clock.h"

namespace tsumugi {

class CPosixClock final : public IClock {
 public:
  uint32_t Ticks() override;
  void Sleep(uint32_t milliseconds) override;
  SLocalTime LocalTime() override;
  int64_t UnixSeconds() override;
};

}  // namespace tsumugi
