// Whole-sound Ogg Vorbis decoding from memory: the compressed body of a sound
// file is decoded in one go into interleaved signed 16-bit PCM. One decoder is
// shared by every wave loader (see CWaveBuffer).
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

// One float sample as 16-bit PCM: the integer part of s × 32767 (toward zero),
// clamped to -32768..32767; NaN gives 0. Inline and without branches: it runs
// for every decoded sample, and loops of it become vector code.
inline int16_t OggSampleToPcm(float s) {
  double scaled = static_cast<double>(s) * 32767.0;  // exact: a float times 15 bits fits a double
  scaled = scaled == scaled ? scaled : 0.0;
  scaled = scaled < -32768.0 ? -32768.0 : scaled;
  scaled = scaled > 32767.0 ? 32767.0 : scaled;
  return static_cast<int16_t>(static_cast<int32_t>(scaled));
}

// Writes an error of the decoders to the debug output (the detail is not shown).
void ReportOggError(const char* message, const char* detail = nullptr);

class COggDecoder {
 public:
  COggDecoder();
  ~COggDecoder();
  COggDecoder(const COggDecoder&) = delete;
  COggDecoder& operator=(const COggDecoder&) = delete;

  // Starts decoding data[0..length): reads the three Vorbis headers and runs the
  // first decoding pass, writing PCM to output. Nothing is ever written at or
  // beyond output + outputCapacity: PCM past that is dropped. Returns the bytes
  // written by that pass; 0 on a header error (the decoder is then closed).
  // Closes first when already open.
  int32_t Open(const uint8_t* data, int32_t length, uint8_t* output, int32_t outputCapacity);
  // Decodes on until the end-of-stream page or the end of the input, writing at
  // output + offset (offset rounded down to an even count); closes at the end.
  // Returns the bytes written by this call (0 when closed).
  int32_t Decode(int32_t offset);
  // Clears the library states when open.
  void Close();

  bool IsOpen() const { return open_; }
  int32_t Channels() const;
  // The rate the stream's header gives (an unsigned 32-bit field), as it stands.
  uint32_t SampleRate() const;
  // Frames handed out per conversion step: 4096 / channels.
  int32_t FramesPerChunk() const { return framesPerChunk_; }

 private:
  struct SState;
  bool Feed();  // gives the sync layer up to 4096 more bytes; false when none are left

  std::unique_ptr<SState> state_;
  const uint8_t* data_ = nullptr;
  int32_t length_ = 0;
  int32_t remaining_ = 0;
  uint8_t* output_ = nullptr;
  int32_t outputCapacity_ = 0;
  bool open_ = false;
  int32_t framesPerChunk_ = 0;
};

// Decodes the whole body data[0..length) into output (at most capacity bytes)
// with the given decoder: Open, then Decode at the growing offset until a pass
// gives nothing. Returns the total bytes written.
int32_t DecodeOggToBuffer(COggDecoder& decoder, const uint8_t* data, int32_t length, uint8_t* output,
                          int32_t capacity);

}  // namespace tsumugi
