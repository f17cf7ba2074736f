/*
 * Assembles vaw images in memory and returns them as byte vectors. BuildVaw does the layout and
 * fills in the sizes the caller left unset; the other builders fill an SVawImage and hand it over.
 * WaveFileToVaw first walks the chunks of a WAVE file to recover its format and samples. Numbers
 * are read and written low byte first, and the builders that can fail return an empty vector.
 */
#include "lib/VawWriter.h"

#include <algorithm>
#include <cstring>

#include "lib/OggFixtures.h"

namespace tsumugi::tools {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Indexes without a bounds check, so the caller must know that four bytes exist from at onwards.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

std::vector<uint8_t> BuildVaw(const SVawImage& image) {
  std::vector<uint8_t> out(kVawHeaderBytes, 0);
  out[kVawKindOffset] = static_cast<uint8_t>(image.kind);
  const uint32_t f = image.formatSize;
  const uint32_t d = image.dataSize.value_or(static_cast<uint32_t>(image.body.size()));
  // R counts what follows its own field: "WAVE" (4), two chunk headers (8 each), F and D. With F =
  // 16 and a 100-byte body, D = 100 and R = 136.
  const uint32_t r = image.riffSize.value_or(20 + f + d);
  PutTag(out, "RIFF");
  Put32(out, r);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, f);
  const uint16_t blockAlign = static_cast<uint16_t>(image.channels * (image.bitsPerSample / 8));
  std::vector<uint8_t> format;
  Put16(format, image.formatTag);
  Put16(format, image.channels);
  Put32(format, image.samplesPerSecond);
  Put32(format, image.samplesPerSecond * blockAlign);
  Put16(format, blockAlign);
  Put16(format, image.bitsPerSample);
  // Makes the block as long as the F written above: 18 adds two zero bytes, less than 16 cuts
  // fields off the end.
  format.resize(f, 0);
  out.insert(out.end(), format.begin(), format.end());
  PutTag(out, "data");
  Put32(out, d);
  out.insert(out.end(), image.body.begin(), image.body.end());
  return out;
}

std::vector<uint8_t> BuildPcmVaw(uint16_t channels, uint32_t samplesPerSecond, uint16_t bitsPerSample,
                                 const std::vector<uint8_t>& pcm) {
  SVawImage image;
  image.channels = channels;
  image.samplesPerSecond = samplesPerSecond;
  image.bitsPerSample = bitsPerSample;
  image.body = pcm;
  return BuildVaw(image);
}

std::vector<uint8_t> BuildOggVaw(uint16_t channels, uint32_t samplesPerSecond, const std::vector<int16_t>& pcm,
                                 float quality) {
  SVawImage image;
  image.kind = '2';
  image.channels = channels;
  image.samplesPerSecond = samplesPerSecond;
  image.bitsPerSample = 16;
  image.body = EncodeOggVorbis(pcm, channels, static_cast<int>(samplesPerSecond), quality);
  if (image.body.empty()) return {};
  // Must be set here, as the default would be the compressed length; 1000 samples, counted over
  // all channels, give D = 2000.
  image.dataSize = static_cast<uint32_t>(pcm.size() * 2);
  return BuildVaw(image);
}

std::vector<uint8_t> WaveFileToVaw(const std::vector<uint8_t>& wave, char kind, const std::vector<uint8_t>& ogg,
                                   std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return std::vector<uint8_t>{};
  };
  if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 || std::memcmp(wave.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF WAVE file");
  }
  std::vector<uint8_t> format;
  std::vector<uint8_t> data;
  bool haveFormat = false, haveData = false;
  for (size_t at = 12; at + 8 <= wave.size();) {
    const uint32_t length = Get32(wave, at + 4);
    const size_t body = at + 8;
    // A length running past the end of the file is cut to the bytes present, so a truncated chunk
    // still yields its data.
    const size_t end = body + std::min<size_t>(length, wave.size() - body);
    if (std::memcmp(wave.data() + at, "fmt ", 4) == 0) {
      format.assign(wave.begin() + static_cast<long>(body), wave.begin() + static_cast<long>(end));
      haveFormat = true;
    } else if (std::memcmp(wave.data() + at, "data", 4) == 0) {
      data.assign(wave.begin() + static_cast<long>(body), wave.begin() + static_cast<long>(end));
      haveData = true;
    }
    // Odd chunks carry a pad byte: one at 12 with length 5 has its body at 20 and its successor at
    // 26. The stated length is used, not the cut one, so an overlong chunk ends the walk.
    at = body + length + (length & 1);
  }
  // The last field read below takes bytes 14 and 15, hence the minimum of 16.
  if (!haveFormat || format.size() < 16) return fail("the WAVE file has no format chunk");
  if (!haveData) return fail("the WAVE file has no data chunk");
  SVawImage image;
  image.kind = kind;
  image.formatTag = Get16(format, 0);
  image.channels = Get16(format, 2);
  image.samplesPerSecond = Get32(format, 4);
  image.bitsPerSample = Get16(format, 14);
  image.formatSize = 16;
  if (kind == '0') {
    image.body = data;
  } else {
    if (ogg.empty()) return fail("an Ogg body needs the Ogg stream");
    image.body = ogg;
    image.dataSize = static_cast<uint32_t>(data.size());
  }
  return BuildVaw(image);
}

}  // namespace tsumugi::tools
