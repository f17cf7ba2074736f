/*
 * Turns a tick counter into the sheet cells to draw. Callers keep the counter, ask AnimeFrameAt
 * what it shows and move it on with AnimeAdvance; CAnimeControl keeps one itself and does both in
 * Calc, advancing first so that its frames match the new counter. PutAnimeFrames maps frame
 * numbers to cells and picks a plain or a blended draw. Type, pattern and speed are normalised
 * inside the functions, so raw settings may be passed.
 */
#include "ui/CAnimeControl.h"

#include <algorithm>

#include "graphics/CPicture.h"

namespace tsumugi {
namespace {

int32_t NormalType(int32_t type) { return type >= 1 && type <= 8 ? type : 1; }
bool PingPong(int32_t type) {
  const int32_t t = NormalType(type);
  return t == 3 || t == 4 || t == 7 || t == 8;
}
bool CrossFades(int32_t type) { return NormalType(type) >= 5; }

}  // namespace

int32_t AnimeRunsOnce(int32_t type) { return NormalType(type) % 2 == 0 ? 1 : 0; }

int32_t AnimeSequenceLength(int32_t type, int32_t pattern) {
  const int32_t n = std::max<int32_t>(1, pattern);
  if (!PingPong(type)) return n;
  // Forward and back without repeating the two ends; held inside int32 for absurd patterns.
  const int64_t there = 2 * static_cast<int64_t>(n) - 2;
  // Four frames give 6 positions (0 1 2 3 2 1); a single frame would give 0, which is raised to 1
  // so that no caller divides by zero.
  return static_cast<int32_t>(std::clamp<int64_t>(there, 1, INT32_MAX));
}

int32_t AnimeTotalTicks(int32_t type, int32_t pattern, int32_t speed) {
  const int64_t total = static_cast<int64_t>(AnimeSequenceLength(type, pattern)) * std::max<int32_t>(1, speed);
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

SAnimeFrame AnimeFrameAt(int32_t type, int32_t pattern, int32_t speed, int32_t counter) {
  SAnimeFrame f;
  const int32_t n = std::max<int32_t>(1, pattern);
  const int32_t v = std::max<int32_t>(1, speed);
  const int32_t c = std::max<int32_t>(0, counter);
  const int32_t length = AnimeSequenceLength(type, n);
  const bool pingPong = PingPong(type);
  // The share falls within each frame's ticks: at speed 4 it runs 100, 75, 50, 25 and then the
  // next frame takes over at 100.
  f.percent = CrossFades(type) ? static_cast<int32_t>(static_cast<int64_t>(v - c % v) * 100 / v) : 100;
  if (n == 1) return f;
  int32_t g = c / v;
  int32_t h = g + 1;
  if (AnimeRunsOnce(type)) {
    // A ping-pong that runs once rests one position past its pass: with n = 4 that is position 6,
    // which fold turns into 8 - 6 - 2 = frame 0.
    const int32_t last = pingPong ? length : length - 1;
    g = std::min(g, last);
    h = std::min(h, last);
  } else {
    g %= length;
  }
  h %= length;
  auto fold = [&](int32_t p) {
    return pingPong && p >= n ? static_cast<int32_t>(2 * static_cast<int64_t>(n) - p - 2) : p;
  };
  f.current = fold(g);
  f.next = fold(h);
  return f;
}

int32_t AnimeAdvance(int32_t type, int32_t pattern, int32_t speed, int32_t counter, int32_t ticks,
                     int32_t* reachedEnd) {
  const int64_t total = AnimeTotalTicks(type, pattern, speed);
  int64_t sum = static_cast<int64_t>(std::max<int32_t>(0, counter)) + std::max<int32_t>(0, ticks);
  if (reachedEnd) *reachedEnd = sum >= total ? 1 : 0;
  // A sequence that runs once stops at the total itself, so reachedEnd is set again on every later
  // call; a loop keeps the ticks beyond the total.
  sum = AnimeRunsOnce(type) ? std::min(sum, total) : sum % total;
  return static_cast<int32_t>(sum);
}

void CAnimeControl::Set(int32_t p, int32_t v, int32_t t) {
  pattern = p;
  speed = v;
  type = t;
  Restart();
}

void CAnimeControl::Restart() {
  counter = 0;
  // Zero ticks leave the counter alone and only refresh the frames.
  Calc(0);
}

int32_t CAnimeControl::Calc(int32_t ticks) {
  int32_t reached = 0;
  counter = AnimeAdvance(type, pattern, speed, counter, ticks, &reached);
  const SAnimeFrame f = AnimeFrameAt(type, pattern, speed, counter);
  currentFrame = f.current;
  nextFrame = f.next;
  blendPercent = f.percent;
  return reached;
}

void PutAnimeFrames(CPicture* sheet, int32_t x, int32_t y, int32_t w, int32_t h, int32_t framesPerRow,
                    const SAnimeFrame& frame) {
  if (!sheet || !sheet->loaded) return;
  const int32_t perRow = std::max<int32_t>(1, framesPerRow);
  auto cellX = [&](int32_t k) { return (k % perRow) * w; };
  auto cellY = [&](int32_t k) { return (k / perRow) * h; };
  if (frame.percent >= 100) {
    sheet->Put(x, y, cellX(frame.current), cellY(frame.current), w, h, 1);
  } else if (frame.percent <= 0) {
    sheet->Put(x, y, cellX(frame.next), cellY(frame.next), w, h, 1);
  } else {
    sheet->ChangeTransPut(x, y, cellX(frame.current), cellY(frame.current), w, h, frame.percent,
                          100 - frame.percent, sheet, cellX(frame.next), cellY(frame.next));
  }
}

}  // namespace tsumugi
