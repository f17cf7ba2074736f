// The out-of-memory end: when memory runs out where no one can answer it (an
// allocation that fails on the frame thread, or one noted by a music thread,
// the sound mixer or the sound decoder's reserve), the game shows the
// out-of-memory box and ends the way the close box ends it: the writes on
// their way to the disk finish, the system file is saved as at every end
// (written whole to a new file and renamed over the old one, so a write that
// fails leaves the old file), the system volume is put back, and the program
// exits with kOutOfMemoryStatus. Nothing dies by a signal or an abort.
//
// What the end needs is made ready at start (PrepareOutOfMemoryBoxes, then
// TakeMemoryReserves): the out-of-memory boxes, whose pictures and lines are
// composed then, and the room of the end's reserve, released when the end
// begins so that the box's window and the teardown have memory.
#pragma once

#include <cstddef>
#include <new>

namespace tsumugi {

// The exit status of a game that ended for want of memory.
constexpr int kOutOfMemoryStatus = 3;

// The room the end's reserve holds: the box's window, the teardown and the
// last saves.
constexpr size_t kEndReserveBytes = size_t{16} << 20;

// Makes the out-of-memory boxes ready on the host's message boxes.
void PrepareOutOfMemoryBoxes();
// Takes the reserves (the end's and the sound decoder's); false when there is
// not that much room (the program then ends with OutOfMemoryBeforeTheGame).
bool TakeMemoryReserves();
// The end before the game begins: the out-of-memory box as it was made
// ready; returns kOutOfMemoryStatus.
int OutOfMemoryBeforeTheGame();
// The line of an end before even the host is there; returns kOutOfMemoryStatus.
int OutOfMemoryAtStart();

// A run of the game starts with memory not short and no end shown.
void BeginMemoryWatch();
// Shows the end's box once a run (its text on stderr when the program is
// asked to end already) and asks the program to end: every later box is a
// stderr line and waits for no one. Throws nothing.
void EndForShortMemory();
// Whether the end was shown in this run.
bool EndedForShortMemory();

// Runs step; a std::bad_alloc it throws ends the game for want of memory.
// False when it did.
template <typename Step>
bool UnlessMemoryRunsOut(Step&& step) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
    EndForShortMemory();
    return false;
  }
}

}  // namespace tsumugi
