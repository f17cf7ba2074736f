// JPEG bodies of DWQ pictures (kinds '5' and '7'): the program's own decoder of
// the baseline sequential Huffman subset that the game's pictures use.
//
// Accepted: SOI, DQT (8- or 16-bit tables 0-3), one SOF0 frame of 8-bit samples
// with three components (luminance H x V with H, V in 1..2; both chroma
// components 1 x 1), DHT (DC 0, DC 1, AC 0, AC 1), DRI, one interleaved SOS of
// the three components, EOI; every other segment is skipped by its length.
// Luminance uses the Huffman tables DC 0 / AC 0, both chroma components DC 1 /
// AC 1 (the scan's table selectors are not read).
//
// Every picture starts from a clean state: tables, restart interval and DC
// predictors come from its own markers only. Other frame types, other component
// counts or sampling factors, tables out of range and a scan without a frame or
// without its tables are refused. The decoder never reads past the given length
// and never writes outside the picture's plane; where a damaged or short
// entropy stream stops the decode, the rest of the picture is black.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tsumugi {

class CPicture;

// Sizes of the two work areas, each used from its first 8-byte boundary: the
// decoder's tables and the blocks of one MCU; one MCU of converted pixels.
inline constexpr size_t kJpegWorkAreaBytes = 40976;
inline constexpr size_t kJpegPixelAreaBytes = 1056;
// Largest width and height accepted, and the largest plane (the loader's limits).
inline constexpr int32_t kJpegMaxSide = 32768;
inline constexpr int64_t kJpegMaxPlaneBytes = int64_t{1} << 30;

// Decodes the stream into the picture's 32-bit plane, resized to the frame's
// size. 1 when the stream ended with an end-of-image marker or its scan was
// decoded whole; 0 when the picture or the work areas are missing, the stream
// is refused, or the entropy data could not be decoded (the MCUs decoded before
// stay, the rest is black). Every 0 writes one line on stderr.
int DecodeJpegBody(CPicture* picture, const uint8_t* stream, size_t length);

// The work areas and the scale table of the floating-point transform; called by
// OpenPicturePacks / ReleasePicturePacks. Create makes only what is missing and
// gives 1 when everything exists afterwards.
int CreateJpegWorkAreas();
void ReleaseJpegWorkAreas();

// "jpegMMX": 1 (the default) the 16-bit integer transform, 0 the floating-point one.
void SetJpegTransform(int jpegMMX);
int JpegTransform();

// The kernels of the integer path (tests and the benchmark): 0 the scalar
// references, 1 SSE2, 2 (the default) AVX2 where the processor has it; each
// level falls back to the one below where the build or the processor lacks it.
// The pixels are the same either way.
void SetJpegSimd(int kernels);

}  // namespace tsumugi
