// JPEG streams for fixtures and benchmarks, made with the system's libjpeg
// encoder, and a reference decode of a stream by the same library to compare
// the engine's own decoder against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi::tools {

struct SJpegFixtureOptions {
  // Luminance sampling; chroma is always 1 x 1. 2 x 2 is 4:2:0, 2 x 1 is
  // 4:2:2, 1 x 1 is 4:4:4.
  int lumaH = 2;
  int lumaV = 2;
  int quality = 85;
  int restartInterval = 0;  // in MCUs; 0 for none
  bool optimizeCoding = false;
  // Outside the engine's subset, for refusal tests.
  bool progressive = false;
  bool arithmetic = false;
  bool grayscale = false;
  // Written as a comment segment before the frame header when not empty.
  std::string comment;
};

// A deterministic test picture of 0x00RRGGBB pixels: gradients, hard edges,
// fine stripes and noise, so that every kind of coefficient occurs.
std::vector<uint32_t> MakeJpegTestImage(int32_t width, int32_t height, uint32_t seed);

// The JPEG stream of the pixels (width x height, 0x00RRGGBB); empty when the
// encoder refuses.
std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, const uint32_t* pixels,
                                const SJpegFixtureOptions& options);

enum class EJpegReferenceDct { kFast, kFloat };

struct SJpegReference {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

// The library's decode with the chosen inverse transform and chroma repeated
// without filtering; nothing when it refuses the stream.
std::optional<SJpegReference> ReferenceDecodeJpeg(const uint8_t* data, size_t size, EJpegReferenceDct dct);

// Decodes into a caller's buffer of width x height pixels (the benchmark's
// form: no allocation, the byte above the colour is left as the library wrote
// it). False on any error or another size.
bool ReferenceDecodeJpegInto(const uint8_t* data, size_t size, EJpegReferenceDct dct, int32_t width,
                             int32_t height, uint32_t* out);

}  // namespace tsumugi::tools
