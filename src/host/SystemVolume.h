// The system's master volume: read, set, and restored at exit.
#pragma once

#include <cstdint>

namespace tsumugi {

class ISystemVolume {
 public:
  virtual ~ISystemVolume() = default;
  // 0..65535, as the mixer lines count.
  virtual bool Get(uint32_t* volume) = 0;
  virtual bool Set(uint32_t volume) = 0;
  virtual void Restore() = 0;
};

}  // namespace tsumugi
