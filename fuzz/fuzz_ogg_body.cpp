// Ogg Vorbis bodies from outside: decoded whole from memory into a block that
// may be too small (nothing is written past it), and streamed from a file chunk
// by chunk (no chunk larger than the output buffer).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/COggDecoder.h"
#include "platform/COggFileDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tsumugi::COggDecoder decoder;  // shared, as the wave loaders share theirs
  // A block sized from the input, as a sound's header sizes it.
  const int32_t capacity = size > 0 ? int32_t(data[0]) * 1024 + 16 : 0;
  std::vector<uint8_t> out(size_t(capacity) + 1);
  out[size_t(capacity)] = 0xA5;
  const int32_t written = tsumugi::DecodeOggToBuffer(decoder, data, int32_t(size), out.data(), capacity);
  if (written < 0 || written > capacity || out[size_t(capacity)] != 0xA5) __builtin_trap();

  FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  tsumugi::COggFileDecoder streaming;
  if (streaming.Open(f, int64_t(size))) {
    for (int chunks = 0; chunks < 100000; ++chunks) {
      const int32_t bytes = streaming.Decode();
      if (bytes <= 0) break;
      if (bytes > tsumugi::COggFileDecoder::kOutputBytes || bytes % (2 * streaming.Channels()) != 0) {
        __builtin_trap();
      }
    }
    streaming.Close();
  }
  std::fclose(f);
  return 0;
}
