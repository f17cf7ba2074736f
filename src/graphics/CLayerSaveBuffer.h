// Backgrounds under sprites drawn over the finished screen (the drawn mouse
// cursor, notices, the click-wait cursor). The owner of a slot sizes it, saves
// the screen rectangle under the sprite and draws; at the start of the next
// frame the game puts every saved rectangle back and marks it dirty, so no
// trail is left. A slot goes empty -> sized (Alloc) -> saved (Save) -> sized
// again (Restore or Discard); its picture is reused while it is large enough.
#pragma once

#include <cstdint>

#include "graphics/CPicture.h"

namespace tsumugi {

class CLayerSaveBuffer {
 public:
  static constexpr int32_t kSlots = 64;

  struct SPoint {
    int32_t x, y;
  };
  struct SSize {
    int32_t w, h;
  };

  CLayerSaveBuffer();
  ~CLayerSaveBuffer();
  CLayerSaveBuffer(const CLayerSaveBuffer&) = delete;
  CLayerSaveBuffer& operator=(const CLayerSaveBuffer&) = delete;

  // Sizes the slot to w x h, keeping its picture when that is at least as large
  // both ways, and clears its saved flag. 0 for a slot outside 0..63 (nothing
  // changes) or when no picture of that size can be made (the slot is then empty).
  int Alloc(int32_t slot, int32_t w, int32_t h);
  // Copies the screen rectangle of the slot's size at (x, y) into the slot.
  // 0 for a slot out of range, unsized, or sized above its picture.
  int Save(int32_t slot, int32_t x, int32_t y);
  // Puts a saved background back opaque where it was taken (clipped to the clip
  // window), lists its rectangle as dirty and clears the saved flag. 0 and no
  // change for a slot out of range or not saved.
  int Restore(int32_t slot);
  // Forgets a saved background without putting it back; 0 for a slot out of range.
  int Discard(int32_t slot);
  // Deletes every slot's picture; every operation is refused afterwards.
  void Release();

  CPicture* pictures[kSlots] = {};  // owned, null until the slot is sized
  int32_t count = kSlots;
  int32_t saved[kSlots] = {};
  SPoint positions[kSlots] = {};
  SSize sizes[kSlots] = {};
  SSize capacities[kSlots] = {};

 private:
  bool InRange(int32_t slot) const { return slot >= 0 && slot < count; }
};

// The game's one buffer; made at game creation, released at teardown.
extern CLayerSaveBuffer* TheLayerSaveBuffer;

}  // namespace tsumugi
