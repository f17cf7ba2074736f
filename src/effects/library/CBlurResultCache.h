// What a blur computed for each layer, kept while everything it was computed
// from stands still: the values that fix its geometry (the key: kernel size,
// area, picture size and place, screen size) and the picture pixels it read
// (compared with a copy of them), so a still blur costs a comparison and a put
// instead of the blur; a picture whose pixel stamp has not moved since its
// pixels were kept needs no comparison at all. A blur asks every frame what
// to do: a key not seen the frame before draws straight onto the screen (the
// blur is changing, nothing is kept); the same key again computes into the
// kept result and puts it; from then on the result is put as it is while the
// pixels read are the same. Pixels that change draw straight again until they
// stand still.
//
// The kept planes stay with the layer for the next blur. Fresh memory costs
// its first touch, so planes that must grow grow a slice a frame while the
// blur draws straight, and no frame pays for a whole screen of new memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsumugi {

class CBlurResultCache {
 public:
  static constexpr int32_t kLayers = 32;

  enum class EUse {
    kDraw,    // draw straight onto the screen
    kFill,    // compute into Result, then put it
    kReplay,  // put Result as it is
  };

  // The picture region a blur reads: rows top..bottom - 1 and columns
  // left..right - 1 of a plane of the given pitch (in pixels).
  // stamp: the picture's pixel stamp, or 0 when none is known.
  struct SInput {
    const uint32_t* pixels = nullptr;
    int64_t pitch = 0;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    uint64_t stamp = 0;
  };

  // The growth of the kept planes in one frame, in bytes.
  static constexpr size_t kGrowthPerFrame = size_t(1) << 20;

  // resultCount: the pixels of the result Result will be asked for.
  EUse Decide(int32_t layer, const std::vector<int64_t>& key, const SInput& input, size_t resultCount);
  // True when Decide would put the kept result as it is (nothing changes).
  bool WouldReplay(int32_t layer, const std::vector<int64_t>& key, const SInput& input) const;
  // The layer's kept result, count pixels (the count given to Decide; its
  // contents are kept when the size is the same).
  uint32_t* Result(int32_t layer, size_t count);
  // Forgets the layer's result (a blur starting anew on it).
  void Forget(int32_t layer);

 private:
  enum class EState {
    kNew,        // the key was seen once; nothing is kept
    kKept,       // the input and the result of it are kept
    kInputOnly,  // the input is kept, not a result of it
  };
  struct SEntry {
    std::vector<int64_t> key;
    EState state = EState::kNew;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> result;
    // Where the kept pixels were read from, and the stamp they had then.
    SInput from;
  };
  // The kept pixels against the input: by the stamp where it stands, else
  // compared; a comparison that finds them the same takes the input's place
  // and stamp.
  static bool SameInput(SEntry& e, const SInput& input);
  static bool SameInput(const SEntry& e, const SInput& input, bool* compared);
  static void KeepInput(SEntry& e, const SInput& input);
  // Grows the planes towards the sizes needed, a slice a frame; true once
  // they have them.
  static bool Grown(SEntry& e, size_t inputCount, size_t resultCount);
  // Forgets what the entry kept; its planes stay for the next blur.
  static void Reset(SEntry& e);

  SEntry entries_[kLayers];
};

}  // namespace tsumugi
