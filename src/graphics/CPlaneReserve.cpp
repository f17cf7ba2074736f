#include "graphics/CPlaneReserve.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace tsumugi {
namespace {

// Room beyond the plane for the lead and alignment a picture block adds.
constexpr size_t kSlack = 4096;

struct SReserve {
  std::mutex lock;
  size_t blockBytes = 0;
  std::vector<std::unique_ptr<uint8_t[]>> ready;
  std::unique_ptr<uint8_t[]> making;
  size_t written = 0;
};

// Whether a block of n bytes is one a spare of blockBytes is for.
bool ForSpare(size_t n, size_t blockBytes) { return n > blockBytes / 2 && n <= blockBytes; }

SReserve& Reserve() {
  // Kept to the end of the program: pictures destroyed late never reach it.
  static SReserve* reserve = new SReserve;
  return *reserve;
}

}  // namespace

void CPlaneReserve::SetPlaneBytes(size_t bytes) {
  SReserve& r = Reserve();
  std::lock_guard<std::mutex> hold(r.lock);
  const size_t blockBytes = bytes == 0 ? 0 : bytes + kSlack;
  if (blockBytes == r.blockBytes) return;
  r.blockBytes = blockBytes;
  r.ready.clear();
  r.making.reset();
  r.written = 0;
}

bool CPlaneReserve::ScreenSized(size_t n) {
  SReserve& r = Reserve();
  std::lock_guard<std::mutex> hold(r.lock);
  return ForSpare(n, r.blockBytes);
}

std::unique_ptr<uint8_t[]> CPlaneReserve::Take(size_t n) {
  SReserve& r = Reserve();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.ready.empty() || !ForSpare(n, r.blockBytes)) return nullptr;
  std::unique_ptr<uint8_t[]> block = std::move(r.ready.back());
  r.ready.pop_back();
  return block;
}

void CPlaneReserve::Step() {
  SReserve& r = Reserve();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.blockBytes == 0 || static_cast<int32_t>(r.ready.size()) >= kSpares) return;
  if (!r.making) {
    // Not written yet, so the system has not given it pages.
    r.making.reset(new (std::nothrow) uint8_t[r.blockBytes]);
    r.written = 0;
    if (!r.making) return;
  }
  const size_t slice = std::min(kSliceBytes, r.blockBytes - r.written);
  std::memset(r.making.get() + r.written, 0, slice);
  r.written += slice;
  if (r.written >= r.blockBytes) {
    r.ready.push_back(std::move(r.making));
    r.written = 0;
  }
}

int32_t CPlaneReserve::Ready() {
  SReserve& r = Reserve();
  std::lock_guard<std::mutex> hold(r.lock);
  return static_cast<int32_t>(r.ready.size());
}

}  // namespace tsumugi
