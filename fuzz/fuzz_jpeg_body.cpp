// JPEG bodies from outside: arbitrary bytes decoded into a fresh picture. The
// decode may refuse or stop early, but it stays inside the stream and the plane,
// and a picture it sized has exactly the frame's pixels.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/CPicture.h"
#include "graphics/JpegBody.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!tsumugi::CreateJpegWorkAreas()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that any read past the end shows.
  std::vector<uint8_t> stream(data, data + size);
  for (int transform = 0; transform < 2; ++transform) {
    tsumugi::SetJpegTransform(transform);
    tsumugi::CPicture picture;
    int result = tsumugi::DecodeJpegBody(&picture, stream.data(), stream.size());
    if (result != 0 && result != 1) std::abort();
    if (picture.HasPixels() && int64_t{picture.width} * picture.height * 4 > picture.pixelCapacity) std::abort();
  }
  tsumugi::SetJpegTransform(1);
  return 0;
}
