/*
 * Keeps one picture object per slot, created on first load and reused when the slot gets another
 * window. The array holds plain owning pointers, so Release has to delete each picture before it
 * drops the array.
 */
#include "text/CCutinWindowSet.h"

#include <cstdio>

#include "base/TextCut.h"
#include "graphics/CPicture.h"

namespace tsumugi {

CCutinWindowSet::CCutinWindowSet(int32_t slots) {
  slotCount = slots > 0 ? slots : 0;
  pictures = std::make_unique<CPicture*[]>(static_cast<size_t>(slotCount));
  numbers = std::make_unique<int32_t[]>(static_cast<size_t>(slotCount));
  for (int32_t k = 0; k < slotCount; ++k) {
    pictures[k] = nullptr;
    numbers[k] = -1;
  }
}

CCutinWindowSet::~CCutinWindowSet() { Release(); }

int CCutinWindowSet::Load(int32_t slot, int32_t number) {
  if (slot < 0 || slot >= slotCount || !pictures) return 0;
  if (!pictures[slot]) pictures[slot] = new CPicture();
  char name[kStemSize + 32];
  std::snprintf(name, sizeof name, "sys\\%s%d", stem, number);
  // Stored before the load and kept whatever its result: it tells which picture was last asked
  // for.
  numbers[slot] = number;
  return pictures[slot]->LoadDWQ(name, 0, 0);
}

CPicture* CCutinWindowSet::Picture(int32_t slot) const {
  return slot >= 0 && slot < slotCount && pictures ? pictures[slot] : nullptr;
}

void CCutinWindowSet::SetStem(const char* text) {
  if (text) CopyCp932Cut(stem, kStemSize, text, kStemSize - 1);
}

void CCutinWindowSet::Release() {
  if (pictures) {
    for (int32_t k = 0; k < slotCount; ++k) {
      if (pictures[k]) {
        pictures[k]->Release();
        delete pictures[k];
      }
    }
  }
  // With null arrays and slotCount 0, later Load and Picture calls return 0 and null, and a second
  // Release does nothing.
  pictures.reset();
  numbers.reset();
  slotCount = 0;
  currentSlot = 0;
}

}  // namespace tsumugi
