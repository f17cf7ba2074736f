/*
 * Keeps rendered text lines as strips of a screen-sized picture that is filled from top to bottom
 * and then reused from the top, oldest line first. A caller looks a line up with Find and, on a
 * miss, calls MakeRoom and then Insert, which takes the rows at writeRow. The entries form a ring
 * of their own, starting at oldest. Ruby goes into a second picture at the same rows, so one
 * stripRow serves both.
 */
#include "text/CGlyphCache.h"

#include <algorithm>
#include <cstring>

#include "graphics/ScreenPixels.h"
#include "text/TextSettings.h"

namespace tsumugi {
namespace {

// Rows 0..h-1, columns 0..w-1 of from (pixels and mask) to rows toRow.. of to.
void CopyStrip(const CPicture& from, CPicture* to, int32_t toRow, int32_t w, int32_t h) {
  // Clipped to both pictures, so a line wider than the cache keeps its left part.
  w = std::min({w, from.width, to->width});
  h = std::min({h, from.height, to->height - toRow});
  if (w <= 0 || h <= 0 || toRow < 0 || !from.HasPixels() || !to->HasPixels()) return;
  uint32_t* plane = to->WritePixels32();
  for (int32_t y = 0; y < h; ++y) {
    std::memcpy(plane + size_t(toRow + y) * size_t(to->width), from.Pixels32() + size_t(y) * size_t(from.width),
                size_t(w) * 4);
    if (from.mask && to->mask) {
      std::memcpy(to->mask + size_t(toRow + y) * size_t(to->width), from.mask + size_t(y) * size_t(from.width),
                  size_t(w));
    }
  }
}

void ClearPlanes(CPicture* p) {
  if (p->HasPixels()) std::memset(p->WriteIndices(), 0, size_t(p->width) * size_t(p->height) * 4);
  if (p->mask) std::memset(p->mask, 0, size_t(p->width) * size_t(p->height));
}

}  // namespace

CGlyphCache::CGlyphCache()
    : cachePicture(std::max(ScreenPixels.width, 1), std::max(ScreenPixels.height, 1), 1, 0) {
  screenWidth = ScreenPixels.width;
  screenHeight = ScreenPixels.height;
  ClearPlanes(&cachePicture);
  // Fixed at construction: turning ruby on later does not give an existing cache its second
  // picture.
  keepsRuby = TextSettings.rubiFlag ? 1 : 0;
  if (keepsRuby) {
    rubyCachePicture = std::make_unique<CPicture>(cachePicture.width, cachePicture.height, 1, 0);
    ClearPlanes(rubyCachePicture.get());
  }
  // One entry per 16 rows: a height of 600 gives 37. Lines lower than 16 rows can therefore run
  // out of entries before they run out of rows.
  capacity = std::max(screenHeight, 0) / 16;
  entries.assign(size_t(capacity), CacheEntry{});
  texts = std::make_unique<char[]>(size_t(std::max(capacity, 1)) * kTextSlotSize);
  Clear();
}

CGlyphCache::~CGlyphCache() { Release(); }

void CGlyphCache::Release() {
  cachePicture.Release();
  rubyCachePicture.reset();
  entries.clear();
  texts.reset();
  capacity = 0;
  count = 0;
}

void CGlyphCache::Clear() {
  // The old pixels stay in the picture; with no entry pointing at them they are simply overwritten
  // later.
  count = 0;
  oldest = 0;
  writeRow = 0;
  freeRows = screenHeight;
}

int32_t CGlyphCache::Find(const char* text, int32_t length, int32_t size, int32_t r, int32_t g, int32_t b,
                          int32_t spacing, int32_t outline) const {
  if (!text || capacity <= 0 || length < 0 || length >= kMaxKeyLength) return -1;
  for (int32_t k = 0; k < count; ++k) {
    // Walks the ring from the oldest entry: with capacity 37 and oldest 35, k = 3 gives index 1.
    const int32_t i = (oldest + k) % capacity;
    const CacheEntry& e = entries[size_t(i)];
    if (e.length != length || e.size != size) continue;
    if (std::memcmp(EntryText(i), text, size_t(length)) != 0) continue;
    if (e.r == r && e.g == g && e.b == b && e.spacing == spacing && e.outline == outline) return i;
  }
  return -1;
}

// Evicts the oldest lines until height rows are free in one piece from writeRow. With 100 rows, A
// at 0 and B at 40, each 40 high, writeRow is 80 and 20 rows are free. Asking for 40 evicts A and
// moves writeRow to 0. After C is inserted there, asking for 50 evicts B, and rows 40 to 99 are
// free. A false result can leave the cache empty.
bool CGlyphCache::MakeRoom(int32_t height) {
  if (capacity <= 0 || height < 0) return false;
  if (height <= freeRows && count < capacity) return true;
  const int32_t evictions = count;
  for (int32_t n = 0; n < evictions; ++n) {
    const CacheEntry& e = entries[size_t(oldest)];
    if (e.stripRow < writeRow) {
      // The ring has wrapped past it: the rows from the top up to its end are free.
      writeRow = 0;
      freeRows = e.stripRow + e.height;
    } else {
      freeRows += e.height;
      const int32_t next = (oldest + 1) % capacity;
      // Nothing follows until the bottom of the picture.
      if (count > 1 && entries[size_t(next)].stripRow < writeRow) freeRows = screenHeight - writeRow;
    }
    oldest = (oldest + 1) % capacity;
    --count;
    // An eviction has already freed an entry, so the rows are all that is left to check.
    if (height <= freeRows) return true;
  }
  return false;
}

int32_t CGlyphCache::Insert(int32_t length, int32_t size, const char* text, int32_t r, int32_t g, int32_t b,
                            int32_t spacing, int32_t outline, int32_t width, int32_t height,
                            const CPicture* linePicture, const CPicture* rubyPicture) {
  // Refuses instead of evicting, so MakeRoom has to succeed for the same height first.
  if (capacity <= 0 || count >= capacity || length < 0 || length >= kMaxKeyLength || height > freeRows) return -1;
  const int32_t index = (oldest + count) % capacity;
  CacheEntry& e = entries[size_t(index)];
  e.length = length;
  e.size = size;
  e.r = r;
  e.g = g;
  e.b = b;
  e.spacing = spacing;
  e.outline = outline;
  e.width = width;
  e.height = height;
  e.stripRow = writeRow;
  // Without ruby nothing is copied, and these rows of the ruby picture may still show an evicted
  // line's ruby. PutRubySoftEdged does not look at the entry, so the caller must check this flag.
  e.hasRuby = (keepsRuby && rubyPicture) ? 1 : 0;
  char* slot = texts.get() + size_t(index) * kTextSlotSize;
  std::memcpy(slot, text, size_t(length));
  slot[length] = '\0';
  slot[length + 1] = '\0';
  writeRow += height;
  freeRows -= height;
  ++count;
  if (linePicture) CopyStrip(*linePicture, &cachePicture, e.stripRow, width, height);
  if (e.hasRuby && rubyCachePicture) CopyStrip(*rubyPicture, rubyCachePicture.get(), e.stripRow, width, height);
  return index;
}

// Draws a line that fades in over edge columns from left and fades out over edge columns before
// right. Each fade is eight bands, at 11, 22, 33 up to 88 percent and back down, with the middle
// at full strength.
void CGlyphCache::PutSoftEdgedFrom(CPicture* picture, int32_t left, int32_t right, int32_t edge, int32_t dstX,
                                   int32_t dstY, int32_t srcX, int32_t srcY, int32_t width, int32_t height) {
  // Nothing left of left or right of right, nothing outside the destination.
  const int32_t first = std::max(dstX, left);
  const int32_t end = std::min(dstX + width, right);
  // Columns [a, b) of the screen, clipped.
  auto band = [&](int32_t a, int32_t b, int percent) {
    a = std::max(a, first);
    b = std::min(b, end);
    if (b <= a) return;
    // Clipping on the left moves the source by the same amount: with dstX 90 and left 100, reading
    // starts at srcX + 10.
    const int32_t sx = srcX + (a - dstX);
    if (percent >= 100) {
      picture->Put(a, dstY, sx, srcY, b - a, height, 1);
    } else {
      picture->TransMaskPut(a, dstY, sx, srcY, b - a, height, percent);
    }
  };
  for (int32_t k = 0; k < 8; ++k) {
    // Each band ends where the next begins, so no column is missed or drawn twice when edge is not
    // a multiple of 8: edge 20 gives the borders 0, 2, 5, 7, 10, 12, 15, 17, 20.
    band(left + k * edge / 8, left + (k + 1) * edge / 8, (k + 1) * 100 / 9);
  }
  for (int32_t k = 0; k < 8; ++k) {
    band(right - edge + k * edge / 8, right - edge + (k + 1) * edge / 8, (8 - k) * 100 / 9);
  }
  band(left + edge, right - edge, 100);
}

void CGlyphCache::PutSoftEdged(int32_t left, int32_t right, int32_t edge, int32_t dstX, int32_t dstY, int32_t srcX,
                               int32_t srcY, int32_t width, int32_t height) {
  PutSoftEdgedFrom(&cachePicture, left, right, edge, dstX, dstY, srcX, srcY, width, height);
}

void CGlyphCache::PutRubySoftEdged(int32_t left, int32_t right, int32_t edge, int32_t dstX, int32_t dstY,
                                   int32_t srcX, int32_t srcY, int32_t width, int32_t height) {
  if (!keepsRuby || !rubyCachePicture) return;
  PutSoftEdgedFrom(rubyCachePicture.get(), left, right, edge, dstX, dstY, srcX, srcY, width, height);
}

}  // namespace tsumugi
