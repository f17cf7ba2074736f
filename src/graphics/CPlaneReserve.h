// Spare blocks for pixel planes as large as the screen's, written through once
// before any picture takes them. The first write to a page of fresh memory
// costs the system a page fault: a plane of 1920 x 1080 takes about 2000, which
// on a virtual machine is several milliseconds. A picture that grows to the
// screen's size (the first large background, a screen's snapshot) would pay
// that in the frame it loads in. A spare block is paid for beforehand, a slice
// a frame, and the frame that needs a plane takes one that is ready.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tsumugi {

class CPlaneReserve {
 public:
  static constexpr int32_t kSpares = 2;
  static constexpr size_t kSliceBytes = size_t(1) << 20;

  // The size of the screen's plane in bytes: the spares are made this large
  // and a little more. A new size drops the spares kept; 0 keeps none.
  static void SetPlaneBytes(size_t bytes);
  // Whether a block of n bytes is one the spares are for: more than half of a
  // spare and no more than one (smaller blocks are cheap to make and would
  // waste it).
  static bool ScreenSized(size_t n);
  // A ready spare for a screen-sized block of n bytes, else null. Its bytes
  // are zero.
  static std::unique_ptr<uint8_t[]> Take(size_t n);
  // Writes through the next slice of the spare being made, while fewer than
  // kSpares are ready. Called once a frame.
  static void Step();
  // The spares ready now.
  static int32_t Ready();
};

}  // namespace tsumugi
