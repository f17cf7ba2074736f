// What a layer effect drew last on each layer, so that a frame can tell that
// drawing the layer again would draw the same: the values that fix the drawing
// (the key) and, once the same key has been drawn twice running, a copy of the
// picture pixels (and mask) it read. While the drawing changes frame by frame
// nothing is copied. A drawing that reads no pixels (an empty read) is known
// by its key from its first drawing.
#pragma once

#include <cstdint>
#include <vector>

namespace tsumugi {

class CLayerDrawMemo {
 public:
  static constexpr int32_t kLayers = 32;

  // width x height pixels from (left, top) of a plane of the given pitch, and
  // of its mask when there is one.
  struct SRead {
    const uint32_t* pixels = nullptr;
    const uint8_t* mask = nullptr;
    int64_t pitch = 0;
    int64_t left = 0, top = 0, width = 0, height = 0;
  };

  // After the layer was drawn from the key and the pixels read.
  void Drawn(int32_t layer, const std::vector<int64_t>& key, const SRead& read);
  // The same for a drawing that may have drawn a random number (knowable
  // false): such a drawing cannot be known again, and nothing is kept.
  void Drawn(int32_t layer, bool knowable, const std::vector<int64_t>& key, const SRead& read);
  // True when drawing from these would draw what the last drawing drew.
  bool Same(int32_t layer, const std::vector<int64_t>& key, const SRead& read) const;
  void Forget(int32_t layer);

 private:
  struct SEntry {
    std::vector<int64_t> key;
    bool kept = false;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> mask;
  };
  static bool SameRead(const SEntry& e, const SRead& read);
  static void Keep(SEntry& e, const SRead& read);

  SEntry entries_[kLayers];
};

}  // namespace tsumugi
