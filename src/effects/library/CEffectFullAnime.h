// Effect 79: streams numbered full-screen palette pictures "dwq\an\anAAANNN.dwq" (AAA the animation, NNN the
// picture, three digits each) straight into the screen buffer. Words: 0 frames (20), 1 animation number (0),
// 2 frames per picture (1), 3 skip repeats: a picture already drawn is not drawn again (0), 4-15 kept.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectFullAnime : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 79;

  explicit CEffectFullAnime(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

  // The file name of a picture: "dwq\an\an" with the hundreds (all digits above
  // the tens), tens and units of the animation, then of the picture. False for
  // a negative number.
  static bool FileName(int32_t animation, int32_t picture, char (&name)[48]);

  // The last drawn picture number, shared by all layers; -1 after every Start.
  int32_t lastDrawn = -1;

 private:
  std::vector<uint8_t> indices_;
};

// Reads one full-animation picture from file, at most budget bytes (a negative
// budget: no limit): 64 bytes of DWQ header, the 14-byte file header and the
// 40-byte info header of an 8-bit bitmap, the palette of its colours used (0 is
// 256; 4 bytes each: blue, green, red, reserved) and width x height palette
// indices, top row first without padding. False, with nothing promised about the
// outputs, when the bit count is not 8, more than 256 colours are used, the
// width or height differ from the ones asked for or the data ends early.
// palette: 256 entries (0x00RRGGBB); indices: width x height bytes.
bool ReadFullAnimePicture(FILE* file, int64_t budget, int32_t width, int32_t height, uint32_t* palette,
                          uint8_t* indices);

}  // namespace tsumugi
