// The save thumbnail: the screen reduced to a small picture when the story is
// left for a system screen, kept by the game and copied into every save slot.
// Two reducers: an exact one for whole-number factors (each output pixel the
// average of a factor x factor block, taken in 16-bit lanes with a truncated
// multiplier, so a uniform block of v gives v - 1 for factors that are not powers
// of two), and a general one for any size ratio. A mask picture can be blended
// over the result by its mask plane.
//
// Pixels are 32-bit, blue in bits 0-7, green 8-15, red 16-23; rows of the
// picture's own width, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tsumugi {

class CPicture;

class CMiniCGMaker {
 public:
  // 800 x 600 screen, 132 x 100 thumbnail, factor 6, exact reducer.
  CMiniCGMaker();

  // factor := f; the exact reducer is chosen when screen width / g and height / g
  // are the thumbnail's width and height, with g = f for f >= 1 and 1 otherwise,
  // or for f = 6 with an 800 x 600 screen and a 132 x 100 thumbnail.
  void SetFactor(int32_t f);

  // Fill the thumbnail (thumbnailWidth x thumbnailHeight) from a screen of the
  // maker's screen size. Both read and write only inside those sizes.
  void MakeExact(const uint32_t* screen, uint32_t* thumbnail) const;
  void MakeAverage(const uint32_t* screen, uint32_t* thumbnail) const;
  // The reducer the exact switch chooses.
  void Make(const uint32_t* screen, uint32_t* thumbnail) const;

  // Blends a 32-bit picture with a mask plane over the thumbnail from the
  // top-left corner, as far as both reach: each byte becomes (picture x e +
  // thumbnail x (127 - e)) >> 7 with e = mask byte >> 1. A picture without pixels
  // or mask plane, or kept as palette indices, changes nothing.
  void BlendPicture(uint32_t* thumbnail, const CPicture& picture) const;

  int32_t screenWidth = 800;
  int32_t screenHeight = 600;
  int32_t thumbnailWidth = 132;
  int32_t thumbnailHeight = 100;
  int32_t factor = 6;
  int32_t exact = 1;
};

// The number of thumbnail pixels the game's copy into a save slot moves for a
// size kind: 0 gives 4,800, 1 gives 13,200, -1 width x height, -2 the
// thumbnail's own size, any other 13,200; never more than the thumbnail holds
// (thumbW x thumbH) nor than the destination has room for. 0 when nothing is
// to be copied.
int64_t MiniCGCopyCount(int32_t kind, int32_t width, int32_t height, int32_t thumbW, int32_t thumbH,
                        int64_t destinationPixels);

// The picture name a save-mask key stands for: its first two characters, a
// backslash, then the whole key ("ev01a" gives "ev\ev01a"). Empty for a key
// shorter than two characters, which names no picture.
std::string SaveMaskPictureName(std::string_view key);

}  // namespace tsumugi
