// Writing vaw sound files: a 64-byte header whose byte 57 gives the body kind,
// a RIFF WAVE header (RIFF size, format chunk, data-chunk header), then the body:
// plain PCM (kind '0') or an Ogg Vorbis stream (any other kind, '2' here).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi::tools {

inline constexpr int kVawHeaderBytes = 64;
inline constexpr int kVawKindOffset = 57;

// Every field of a vaw image, so tests can also write damaged ones.
struct SVawImage {
  char kind = '0';
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t samplesPerSecond = 22050;
  uint16_t bitsPerSample = 16;
  uint32_t formatSize = 16;  // F; bytes past the 16 standard ones are written as zero
  // R and D; by default R = 20 + F + D (the decoded WAVE file less 8) and D the
  // body's length (for Ogg bodies the decoded PCM's length must be given).
  std::optional<uint32_t> riffSize;
  std::optional<uint32_t> dataSize;
  std::vector<uint8_t> body;  // the PCM, or the Ogg Vorbis stream
};

std::vector<uint8_t> BuildVaw(const SVawImage& image);

// A kind '0' image holding the PCM as it stands.
std::vector<uint8_t> BuildPcmVaw(uint16_t channels, uint32_t samplesPerSecond, uint16_t bitsPerSample,
                                 const std::vector<uint8_t>& pcm);

// A kind '2' image whose body is the 16-bit PCM encoded with libvorbisenc; the
// data size is the PCM's byte length. Empty when the encoder refuses.
std::vector<uint8_t> BuildOggVaw(uint16_t channels, uint32_t samplesPerSecond, const std::vector<int16_t>& pcm,
                                 float quality = 0.4f);

// Wraps a RIFF WAVE file (as sox writes it) as a vaw image of the given kind:
// its "fmt " and "data" chunks are found wherever they stand (other chunks are
// dropped) and written in the layout the engine reads. Kind '0' keeps the PCM;
// other kinds need the caller's Ogg stream of the same sound in ogg. Empty, with
// the reason in *error, when the WAVE file lacks either chunk.
std::vector<uint8_t> WaveFileToVaw(const std::vector<uint8_t>& wave, char kind, const std::vector<uint8_t>& ogg,
                                   std::string* error);

}  // namespace tsumugi::tools
