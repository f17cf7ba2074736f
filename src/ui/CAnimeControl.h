// The sheet-animation arithmetic every animated part shares (buttons, the drawn
// cursor, faces, animated parts and layers): eight types over n frames at v
// ticks per frame.
//   1 loop            5 loop, cross-faded
//   2 once            6 once, cross-faded
//   3 ping-pong loop  7 ping-pong loop, cross-faded
//   4 ping-pong once  8 ping-pong once, cross-faded
// A ping-pong sequence runs 0 .. n-1 .. 1 (length 2n-2); a sequence that runs
// once stays on its last position (frame n-1, or frame 0 for ping-pong). Any
// other type counts as 1; a pattern or speed below 1 counts as 1.
#pragma once

#include <cstdint>

namespace tsumugi {

class CPicture;

// The frames an animation shows at one counter value: the current frame, the
// frame it fades towards and the current frame's share of the cross-fade
// (always 100 for the types without a cross-fade).
struct SAnimeFrame {
  int32_t current = 0;
  int32_t next = 0;
  int32_t percent = 100;
};

// Positions in one pass of the sequence: 2n - 2 (at least 1) for ping-pong, else n.
int32_t AnimeSequenceLength(int32_t type, int32_t pattern);
// 1 for the types that run once (2, 4, 6, 8).
int32_t AnimeRunsOnce(int32_t type);
// Ticks of one pass: sequence length x speed.
int32_t AnimeTotalTicks(int32_t type, int32_t pattern, int32_t speed);
// The frames shown at counter.
SAnimeFrame AnimeFrameAt(int32_t type, int32_t pattern, int32_t speed, int32_t counter);
// The counter after ticks more ticks: wrapped for a looping type, held at the
// total for a type that runs once. *reachedEnd (may be null) is set to 1 when
// the sum reached the total.
int32_t AnimeAdvance(int32_t type, int32_t pattern, int32_t speed, int32_t counter, int32_t ticks,
                     int32_t* reachedEnd = nullptr);

// The bare counter record, embedded by parts that animate something themselves.
class CAnimeControl {
 public:
  CAnimeControl() = default;
  // Sets pattern, speed and type, and restarts at counter 0.
  void Set(int32_t pattern, int32_t speed, int32_t type);
  // Adds ticks to the counter and updates the frames; 1 when the counter
  // reached or passed the end of the sequence in this step, else 0.
  int32_t Calc(int32_t ticks);
  // Counter back to 0 and the frames updated.
  void Restart();
  int32_t TotalTicks() const { return AnimeTotalTicks(type, pattern, speed); }

  int32_t pattern = 1;
  int32_t speed = 1;
  int32_t type = 1;
  int32_t counter = 0;
  int32_t currentFrame = 0;
  int32_t nextFrame = 0;
  int32_t blendPercent = 100;
};

// Draws the frame of a sheet whose frames run row by row (framesPerRow across,
// cells of w x h), or the cross-fade of two frames, at (x, y) through the mask:
// percent 100 the current frame, 0 the next frame, between them both blended.
void PutAnimeFrames(CPicture* sheet, int32_t x, int32_t y, int32_t w, int32_t h, int32_t framesPerRow,
                    const SAnimeFrame& frame);

}  // namespace tsumugi
