// Whole-screen filter: the negative of every pixel (the X byte is kept).
#pragma once

#include <cstdint>

namespace tsumugi {

class CNega {
 public:
  virtual ~CNega() = default;
  virtual void Apply();
  virtual void ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h);
};
extern CNega* TheNega;

}  // namespace tsumugi
