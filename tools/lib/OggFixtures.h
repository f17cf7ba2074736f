// Ogg Vorbis encoding for fixtures and the demo, in-process with libvorbisenc:
// the same PCM, quality and serial number always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace tsumugi::tools {

// Encodes interleaved signed 16-bit PCM (frames × channels samples) as one Ogg
// Vorbis stream. Empty when the encoder refuses the parameters (an unsupported
// rate or channel count).
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& pcm, int channels, int rate,
                                     float quality = 0.4f, int serial = 1);

// A sine tone: frames × channels interleaved samples, every channel the same,
// peak amplitude given as a 16-bit level.
std::vector<int16_t> SineTone(int frames, int channels, int rate, double frequency, int amplitude);

// The PCM's bytes in file order (little-endian).
std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& pcm);

}  // namespace tsumugi::tools
