// The skip counter: how many frames a mode may catch up in one step when
// frames come late. The frame adds each frame's elapsed time to the lag and
// moves the skip count by at most one per frame; a mode takes the count through
// CGameCallBack::UseSkipFrame, which pays the lag back.
#pragma once

#include <cstdint>

namespace tsumugi {

class CFrameSkipState {
 public:
  CFrameSkipState() = default;

  // The frame's update: lag += elapsed, nothing taken yet, and the skip count
  // raised or lowered by one towards what the lag calls for, at most maxSkipFrame.
  void Advance(int32_t elapsed);
  // Lag and skip count back to 0, marked as taken.
  void Reset();
  // The frames a mode steps now: the skip count, at most limit; the lag is paid
  // back by that many frame times, but never below minus one frame time.
  int32_t Take(int32_t limit);

  int32_t maxSkipFrame = 3;   // most frames per step
  int32_t frameTime = 50;     // milliseconds
  int32_t adjust = 10;        // "skipAdjustFrame"
  int32_t lag = 0;            // milliseconds
  int32_t skipCount = 0;      // frames a mode may step at once this frame
  int32_t consumed = 1;       // 1 when a mode took the skip count this frame
};

}  // namespace tsumugi
