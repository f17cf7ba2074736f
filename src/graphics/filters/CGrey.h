// Whole-screen filter: every pixel becomes its grey (luma in R, G and B, X := 0).
#pragma once

#include <cstdint>

namespace tsumugi {

class CGrey {
 public:
  virtual ~CGrey() = default;
  virtual void Apply();
  virtual void ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h);
};
extern CGrey* TheGrey;

}  // namespace tsumugi
