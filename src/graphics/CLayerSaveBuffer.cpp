/*
 * Keeps copies of screen rectangles in numbered slots and puts them back later. Alloc sets the
 * size that Save and Restore work with, Save copies the pixels and notes the position, and Restore
 * uses both. The saved flag links the steps, so a background goes back at most once per Save.
 */
#include "graphics/CLayerSaveBuffer.h"

#include <new>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

CLayerSaveBuffer* TheLayerSaveBuffer = nullptr;

CLayerSaveBuffer::CLayerSaveBuffer() = default;

CLayerSaveBuffer::~CLayerSaveBuffer() { Release(); }

int CLayerSaveBuffer::Alloc(int32_t slot, int32_t w, int32_t h) {
  if (!InRange(slot)) return 0;
  CPicture*& picture = pictures[slot];
  if (!picture || capacities[slot].w < w || capacities[slot].h < h) {
    delete picture;
    picture = nullptr;
    // Cleared before the new allocation, so a failure leaves no capacity without a picture.
    capacities[slot] = {0, 0};
    auto* fresh = new (std::nothrow) CPicture(w, h, 0, 0);
    if (fresh && !fresh->HasPixels()) {
      delete fresh;
      fresh = nullptr;
    }
    if (fresh) {
      picture = fresh;
      // The picture's own sides are stored, not the request: CPicture turns a side above its limit
      // into 0, and Save then refuses the slot.
      capacities[slot] = {fresh->width, fresh->height};
    }
  }
  sizes[slot] = {w, h};
  saved[slot] = 0;
  return picture ? 1 : 0;
}

int CLayerSaveBuffer::Save(int32_t slot, int32_t x, int32_t y) {
  if (!InRange(slot) || !pictures[slot]) return 0;
  const SSize size = sizes[slot];
  if (size.w <= 0 || size.h <= 0 || capacities[slot].w < size.w || capacities[slot].h < size.h) return 0;
  // Rows and columns off the screen are not copied; the put back clips them away.
  pictures[slot]->GetScreenRect(x, y, size.w, size.h);
  saved[slot] = 1;
  positions[slot] = {x, y};
  return 1;
}

int CLayerSaveBuffer::Restore(int32_t slot) {
  if (!InRange(slot) || !pictures[slot] || !saved[slot]) return 0;
  const SSize size = sizes[slot];
  if (size.w <= 0 || size.h <= 0) return 0;
  const SPoint at = positions[slot];
  // The slot's size is passed because a reused picture can be larger: after 64 x 64, a 32 x 32
  // slot puts back only 32 x 32.
  pictures[slot]->Put(at.x, at.y, 0, 0, size.w, size.h, 0);
  AddDirtyRect(at.x, at.y, size.w, size.h);
  saved[slot] = 0;
  return 1;
}

int CLayerSaveBuffer::Discard(int32_t slot) {
  if (!InRange(slot)) return 0;
  saved[slot] = 0;
  return 1;
}

void CLayerSaveBuffer::Release() {
  for (int32_t i = 0; i < kSlots; ++i) {
    if (pictures[i]) {
      pictures[i]->Release();
      delete pictures[i];
      pictures[i] = nullptr;
    }
    saved[i] = 0;
  }
  // With a count of 0, InRange fails for every slot.
  count = 0;
}

}  // namespace tsumugi
