#include "core/CFrameSkipState.h"

#include <algorithm>
#include <cstdint>

#include "base/Saturate.h"

namespace tsumugi {

void CFrameSkipState::Advance(int32_t elapsed) {
  lag = SaturateInt32(int64_t{lag} + elapsed);
  consumed = 0;
  if (lag < frameTime) {
    skipCount = 0;
    return;
  }
  // 64-bit products: odd settings must not overflow into a wrong count.
  const int64_t step = int64_t{adjust} * frameTime;
  if (step * skipCount < lag) ++skipCount;
  if (skipCount > 1 && step * (skipCount - 1) > lag) --skipCount;
  if (skipCount > maxSkipFrame) skipCount = maxSkipFrame;
}

void CFrameSkipState::Reset() {
  lag = 0;
  skipCount = 0;
  consumed = 1;
}

int32_t CFrameSkipState::Take(int32_t limit) {
  const int32_t result = std::min(skipCount, limit);
  lag = SaturateInt32(std::max<int64_t>(int64_t{lag} - int64_t{result} * frameTime, -int64_t{frameTime}));
  consumed = 1;
  return result;
}

}  // namespace tsumugi
