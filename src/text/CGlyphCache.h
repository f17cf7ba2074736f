// The text renderer's cache of rendered lines, keyed by the raw line source and
// its drawing values. The pixels of every entry live in one strip of rows of a
// screen-sized picture; strips are handed out as a ring from the top, so the
// cache never allocates after it is made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/CPicture.h"

namespace tsumugi {

struct CacheEntry {
  int32_t length = 0;       // text length in bytes
  int32_t size = 0;         // requested font size
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
  int32_t spacing = 0;
  int32_t outline = 0;      // 0x00RRGGBB or -1
  int32_t width = 0;        // pixels
  int32_t height = 0;       // rows
  int32_t stripRow = 0;     // first row of the strip in the cache picture
  int32_t hasRuby = 0;      // the ruby cache picture holds the same rows
};

class CGlyphCache {
 public:
  static constexpr int32_t kTextSlotSize = 256;
  // Only texts shorter than this are looked up or stored.
  static constexpr int32_t kMaxKeyLength = 255;

  // Reads the screen size and "rubiFlag" of the text settings.
  CGlyphCache();
  ~CGlyphCache();
  CGlyphCache(const CGlyphCache&) = delete;
  CGlyphCache& operator=(const CGlyphCache&) = delete;

  void Release();
  // Forgets every entry; the pictures keep their pixels.
  void Clear();

  // Index of the matching entry or -1.
  int32_t Find(const char* text, int32_t length, int32_t size, int32_t r, int32_t g, int32_t b, int32_t spacing,
               int32_t outline) const;
  // True when a strip of that height can be written at the write row, after
  // evicting the oldest entries as needed.
  bool MakeRoom(int32_t height);
  // Stores the line (rows 0.. of the line picture, and of the ruby picture when
  // given and the cache keeps ruby); the new entry's index. Call MakeRoom first.
  int32_t Insert(int32_t length, int32_t size, const char* text, int32_t r, int32_t g, int32_t b, int32_t spacing,
                 int32_t outline, int32_t width, int32_t height, const CPicture* linePicture,
                 const CPicture* rubyPicture);

  // Puts the line part (width x height from (srcX, srcY) of the cache picture,
  // srcY being an entry's strip row plus the row offset) at (dstX, dstY), only
  // between the screen columns left and right, with bands of edge columns
  // fading in at the left and out at the right.
  void PutSoftEdged(int32_t left, int32_t right, int32_t edge, int32_t dstX, int32_t dstY, int32_t srcX,
                    int32_t srcY, int32_t width, int32_t height);
  void PutRubySoftEdged(int32_t left, int32_t right, int32_t edge, int32_t dstX, int32_t dstY, int32_t srcX,
                        int32_t srcY, int32_t width, int32_t height);

  const CacheEntry& Entry(int32_t index) const { return entries[static_cast<size_t>(index)]; }
  const char* EntryText(int32_t index) const { return texts.get() + static_cast<size_t>(index) * kTextSlotSize; }

  // --- fields ----------------------------------------------------------------
  CPicture cachePicture;
  std::unique_ptr<CPicture> rubyCachePicture;  // only with "rubiFlag"
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  int32_t capacity = 0;  // screenHeight / 16
  std::vector<CacheEntry> entries;
  std::unique_ptr<char[]> texts;  // capacity slots of kTextSlotSize bytes
  int32_t keepsRuby = 0;
  int32_t count = 0;
  int32_t oldest = 0;   // entry k of the ring is (oldest + k) % capacity
  int32_t writeRow = 0;
  int32_t freeRows = 0;

  // The growing put's effect: colour and opacity percent (the message mode's
  // set-up replaces them).
  int32_t effectColorR = 255;
  int32_t effectColorG = 255;
  int32_t effectColorB = 255;
  int32_t effectOpacity = 100;

 private:
  void PutSoftEdgedFrom(CPicture* picture, int32_t left, int32_t right, int32_t edge, int32_t dstX, int32_t dstY,
                        int32_t srcX, int32_t srcY, int32_t width, int32_t height);
};

}  // namespace tsumugi
