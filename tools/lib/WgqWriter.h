// Writing wgq music files: a 64-byte header whose byte 57 gives the kind, then
// an Ogg Vorbis stream (44,100 Hz stereo for the music players). Kind '2' puts a
// RIFF WAVE header in front of the stream: the RIFF tag and size, "WAVE", the
// "fmt " chunk with a format block of F bytes, and the "data" chunk header.
// The stream may come from the in-process encoder or from any other (oggenc).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi::tools {

inline constexpr int kWgqHeaderBytes = 64;
inline constexpr int kWgqKindOffset = 57;

// Every field of a wgq image, so tests can also write damaged ones.
struct SWgqImage {
  char kind = '0';
  // Kind '2': F, and the format block (a PCM WAVEFORMATEX of the stream's
  // shape, bytes past its 18 written as zero); formatBytes may be set to a
  // value the block does not hold to make a damaged file.
  int32_t formatBytes = 18;
  bool formatBytesMatchBlock = true;
  std::vector<uint8_t> ogg;
};

std::vector<uint8_t> BuildWgq(const SWgqImage& image);

// Encodes 44,100 Hz stereo PCM (interleaved) and wraps it as a wgq image of the
// given kind. Empty when the encoder refuses.
std::vector<uint8_t> EncodeWgq(const std::vector<int16_t>& stereoPcm, char kind = '0', float quality = 0.3f,
                               int serial = 1);

}  // namespace tsumugi::tools
