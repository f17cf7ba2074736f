// The one random generator of the program. Every random draw of the game comes
// from here, in a fixed order, so a seed fixes the whole game's random sequence.
#pragma once

#include <cstdint>

namespace tsumugi {

class CSystemRandom {
 public:
  static constexpr uint32_t kInitialState = 1;

  // x = x * 214013 + 2531011 (mod 2^32); the value is (x >> 16) & 0x7FFF.
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  void Seed(uint32_t seed) { state_ = seed; }
  uint32_t State() const { return state_; }

 private:
  uint32_t state_ = kInitialState;
};

// The process-wide generator.
CSystemRandom& SystemRandom();

}  // namespace tsumugi
