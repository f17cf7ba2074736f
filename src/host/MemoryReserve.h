// Room kept in the address space for the moments when the program must not run
// short, and the note that memory ran short.
//
// A reserve is a region mapped without access: it costs no memory, but it
// counts against the process's address-space limit, so while it is held every
// other allocation has that much less room, and once released that much room
// is there for whatever comes next. The program holds two: one for the
// out-of-memory end (released when memory runs short, so the box and the
// teardown have room) and one for the sound decoder's library, which does not
// check its own allocations (released around each of its calls when the
// address space has a limit, see platform/VorbisCalls.h).
#pragma once

#include <cstddef>

namespace tsumugi {

class CAddressReserve {
 public:
  CAddressReserve() = default;
  ~CAddressReserve();
  CAddressReserve(const CAddressReserve&) = delete;
  CAddressReserve& operator=(const CAddressReserve&) = delete;

  // Maps bytes of room (rounded up to whole pages); false when there is not
  // that much room. Taking a reserve that is held changes nothing.
  bool Take(size_t bytes);
  // Maps the size taken last again; false when the room is gone.
  bool TakeBack();
  void Release();
  bool Held() const { return region_ != nullptr; }
  // The size asked for last (also while released).
  size_t Bytes() const { return bytes_; }

 private:
  void* region_ = nullptr;
  size_t bytes_ = 0;
};

// The out-of-memory end's reserve.
CAddressReserve& EndReserve();

// Whether the process runs under a limit of its address space (RLIMIT_AS). A
// reserve counts against that limit only: without one, releasing a reserve
// makes no room (the region holds no memory and no commit charge).
bool AddressSpaceLimited();

// Whether bytes more of the address space can be had now (nothing is kept).
// What the libraries answer only as a failure (a window that cannot be made)
// is taken as memory that ran out when there is not even that much room.
bool AddressSpaceHasRoom(size_t bytes);

// Memory ran short somewhere an allocation could not be answered on the spot
// (a music thread, the sound mixer, the decoder's reserve that could not be
// taken back). Safe from any thread; the message loop ends the game with the
// out-of-memory end once it sees it.
void NoteMemoryShort();
bool MemoryShort();
// A new run starts with memory not short.
void ClearMemoryShort();

}  // namespace tsumugi
