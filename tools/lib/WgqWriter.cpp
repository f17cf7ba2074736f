/*
 * Builds wgq images in memory around an Ogg Vorbis stream. EncodeWgq gets the stream from the
 * encoder and passes it to BuildWgq, which can also be called directly with a ready stream. Only
 * kind '2' gets the RIFF part; for other kinds the stream directly follows the 64-byte header.
 */
#include "lib/WgqWriter.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "lib/OggFixtures.h"

namespace tsumugi::tools {
namespace {

void Append(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

void Append32(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  WriteLE32(b, v);
  out.insert(out.end(), b, b + 4);
}

void Append16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<uint8_t> BuildWgq(const SWgqImage& image) {
  std::vector<uint8_t> out(kWgqHeaderBytes, 0);
  out[kWgqKindOffset] = static_cast<uint8_t>(image.kind);
  if (image.kind == '2') {
    // The real block length, which may differ from the F written below; a negative F gives an
    // empty block, since resize needs a valid size.
    const int32_t blockBytes = image.formatBytesMatchBlock ? std::max(image.formatBytes, 0) : 18;
    Append(out, "RIFF");
    // With the default 18-byte block this is 38 plus the stream, so 1000 stream bytes give 1038.
    Append32(out, static_cast<int32_t>(4 + 8 + blockBytes + 8 + image.ogg.size()));
    Append(out, "WAVE");
    Append(out, "fmt ");
    Append32(out, image.formatBytes);
    std::vector<uint8_t> block;
    Append16(block, 1);  // PCM: the shape the stream decodes to
    Append16(block, 2);
    Append32(block, 44100);
    Append32(block, 176400);
    Append16(block, 4);
    Append16(block, 16);
    Append16(block, 0);
    block.resize(static_cast<size_t>(blockBytes), 0);
    out.insert(out.end(), block.begin(), block.end());
    Append(out, "data");
    // Unlike an Ogg vaw's, this size is the compressed stream's length.
    Append32(out, static_cast<int32_t>(image.ogg.size()));
  }
  out.insert(out.end(), image.ogg.begin(), image.ogg.end());
  return out;
}

std::vector<uint8_t> EncodeWgq(const std::vector<int16_t>& stereoPcm, char kind, float quality, int serial) {
  SWgqImage image;
  image.kind = kind;
  image.ogg = EncodeOggVorbis(stereoPcm, 2, 44100, quality, serial);
  if (image.ogg.empty()) return {};
  return BuildWgq(image);
}

}  // namespace tsumugi::tools
