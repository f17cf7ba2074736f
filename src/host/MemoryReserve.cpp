/*
 * Holds address space by mapping inaccessible pages and frees it by unmapping them; a separate
 * atomic flag records a memory shortage. Take stores the size, Release keeps it, and TakeBack maps
 * it again.
 */
#include "host/MemoryReserve.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

namespace tsumugi {
namespace {

std::atomic<bool> g_memoryShort{false};

size_t PageRounded(size_t bytes) {
  const long page = sysconf(_SC_PAGESIZE);
  const size_t p = page > 0 ? static_cast<size_t>(page) : 4096;
  // With 4096-byte pages, 1 gives 4096 and 4097 gives 8192.
  return (bytes + p - 1) / p * p;
}

}  // namespace

CAddressReserve::~CAddressReserve() { Release(); }

bool CAddressReserve::Take(size_t bytes) {
  // The size must not change while held: Release computes the length to unmap from it.
  if (region_) return true;
  bytes_ = bytes;
  return TakeBack();
}

bool CAddressReserve::TakeBack() {
  if (region_) return true;
  // mmap refuses a zero length, so this succeeds with nothing held.
  if (bytes_ == 0) return true;
  void* region = mmap(nullptr, PageRounded(bytes_), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (region == MAP_FAILED) return false;
  region_ = region;
  return true;
}

void CAddressReserve::Release() {
  if (!region_) return;
  munmap(region_, PageRounded(bytes_));
  region_ = nullptr;
}

CAddressReserve& EndReserve() {
  static CAddressReserve reserve;
  return reserve;
}

bool AddressSpaceLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

bool AddressSpaceHasRoom(size_t bytes) {
  CAddressReserve probe;
  return probe.Take(bytes);
}

void NoteMemoryShort() { g_memoryShort.store(true); }
bool MemoryShort() { return g_memoryShort.load(); }
void ClearMemoryShort() { g_memoryShort.store(false); }

}  // namespace tsumugi
