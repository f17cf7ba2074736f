// The cut-in window buffer: a few picture slots holding the cut-in window
// pictures ("sys\" + stem + number) in use, with the picture number each holds.
// The message mode chooses the slots and draws them at its opacity.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CPicture;

class CCutinWindowSet {
 public:
  static constexpr int kStemSize = 256;

  // slotCount slots, every one empty (number -1); negative counts give none.
  explicit CCutinWindowSet(int32_t slotCount);
  ~CCutinWindowSet();
  CCutinWindowSet(const CCutinWindowSet&) = delete;
  CCutinWindowSet& operator=(const CCutinWindowSet&) = delete;

  // Loads "sys\<stem><number>" into the slot's picture (made when missing) and
  // remembers the number; returns the load result (0 for a slot outside the set).
  int Load(int32_t slot, int32_t number);
  // The slot's picture, or null.
  CPicture* Picture(int32_t slot) const;
  // The stem, cut to 255 bytes at a character boundary.
  void SetStem(const char* stem);
  void Release();

  int32_t slotCount = 0;
  int32_t currentSlot = 0;
  std::unique_ptr<CPicture*[]> pictures;  // slotCount, null until loaded
  std::unique_ptr<int32_t[]> numbers;     // slotCount, -1 for none
  char stem[kStemSize] = "ta_cutinwindow";
  int32_t percent = 100;                  // opacity of the windows
};

}  // namespace tsumugi
