// Whole-screen filter: scales each channel by its own percent (0-100, clamped);
// -1 for the green or blue percent repeats the previous one. X := 0.
#pragma once

#include <cstdint>

namespace tsumugi {

class CMulti {
 public:
  virtual ~CMulti() = default;
  virtual void Apply(int32_t rPercent, int32_t gPercent, int32_t bPercent);
  virtual void ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t rPercent, int32_t gPercent,
                         int32_t bPercent);
};
extern CMulti* TheMulti;

}  // namespace tsumugi
