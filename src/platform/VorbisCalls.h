// Every call into the Vorbis library that may allocate goes through
// VorbisCall: the library does not check its allocations (a failed one is
// written through), so each such call runs with a reserve of the address space
// released for it, under one lock for every decoder on every thread, and the
// reserve is taken back after it (under a limit of the address space, the only
// room a reserve holds; without one the reserve stays). A reserve that cannot
// be taken back means memory is short (NoteMemoryShort): the call that was
// made stands, but no later call is made, and the decoders end their streams.
// A stream whose headers would have one call ask for more than the reserve
// holds is refused before the library sees them (FitsVorbisReserve).
#pragma once

#include <cstddef>
#include <mutex>

namespace tsumugi {

// The room every call is given: 8 MiB, many times what a stream of the usual
// kind asks for in any one call (under 1 MiB at every setting of the
// reference encoder).
constexpr size_t kDefaultVorbisReserveBytes = size_t{8} << 20;

// Takes the reserve of that size (the program does at start); false when there
// is no such room. Without a reserve taken the calls run as they are, but
// streams are still held to the reserve's size.
bool TakeVorbisReserve(size_t bytes = kDefaultVorbisReserveBytes);
// Lets the reserve go and sets the size streams are held to (tests).
void ReleaseVorbisReserve(size_t bytes = kDefaultVorbisReserveBytes);

// Whether one call that allocates need bytes (an upper bound) has room in the
// reserve, with a margin for how the allocator lays its blocks out.
bool FitsVorbisReserve(size_t need);

class CVorbisCallLock {
 public:
  CVorbisCallLock();
  ~CVorbisCallLock();
  CVorbisCallLock(const CVorbisCallLock&) = delete;
  CVorbisCallLock& operator=(const CVorbisCallLock&) = delete;

  // False once memory is short: the call is not to be made.
  bool Allowed() const { return allowed_; }
  // Whether the reserve was let go for this call (not when the address space
  // has no limit: there it would make no room).
  bool Released() const { return released_; }
  // Takes the reserve back; false when it cannot be (memory is short).
  bool TakeBack();

 private:
  std::unique_lock<std::mutex> lock_;
  bool allowed_ = false;
  bool released_ = false;
};

// Runs call() as one library call; false when it was not made (memory is short)
// or the reserve could not be taken back after it.
template <typename Call>
bool VorbisCall(Call&& call) {
  CVorbisCallLock lock;
  if (!lock.Allowed()) return false;
  call();
  return lock.TakeBack();
}

}  // namespace tsumugi
