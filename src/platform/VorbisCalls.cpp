#include "platform/VorbisCalls.h"

#include "host/MemoryReserve.h"

namespace tsumugi {
namespace {

std::mutex& CallMutex() {
  static std::mutex mutex;
  return mutex;
}

// Guarded by CallMutex.
CAddressReserve& Reserve() {
  static CAddressReserve reserve;
  return reserve;
}
size_t g_reserveBytes = kDefaultVorbisReserveBytes;

// What a call may ask for of the reserve: the allocator takes its blocks from
// the system in steps, so a quarter of the need and 2 MiB are kept aside.
constexpr size_t kMarginBytes = size_t{2} << 20;

}  // namespace

bool TakeVorbisReserve(size_t bytes) {
  std::lock_guard<std::mutex> hold(CallMutex());
  Reserve().Release();
  g_reserveBytes = bytes;
  return Reserve().Take(bytes);
}

void ReleaseVorbisReserve(size_t bytes) {
  std::lock_guard<std::mutex> hold(CallMutex());
  Reserve().Release();
  g_reserveBytes = bytes;
}

bool FitsVorbisReserve(size_t need) {
  std::lock_guard<std::mutex> hold(CallMutex());
  if (need > g_reserveBytes) return false;
  return need + need / 4 + kMarginBytes <= g_reserveBytes;
}

CVorbisCallLock::CVorbisCallLock() : lock_(CallMutex()) {
  allowed_ = !MemoryShort();
  // Letting the reserve go and taking it back are two changes of the address
  // space's map at every call, a fifth of the music thread's time in a process
  // of several threads; without a limit of the address space they make no
  // room, so there the reserve stays where it is.
  if (allowed_ && Reserve().Held() && AddressSpaceLimited()) {
    Reserve().Release();
    released_ = true;
  }
}

CVorbisCallLock::~CVorbisCallLock() { TakeBack(); }

bool CVorbisCallLock::TakeBack() {
  if (!released_) return !MemoryShort();
  released_ = false;
  if (Reserve().TakeBack()) return true;
  NoteMemoryShort();
  return false;
}

}  // namespace tsumugi
