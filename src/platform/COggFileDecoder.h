// Streaming Ogg Vorbis decoding from an open file for the music players: the file
// is read 4096 bytes at a time and each Decode call hands out one chunk of at most
// 4096 / channels frames of interleaved signed 16-bit PCM (at most 8192 bytes).
// Each music player owns one and uses it on its worker thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace tsumugi {

class COggFileDecoder {
 public:
  static constexpr int32_t kOutputBytes = 8192;

  COggFileDecoder();
  ~COggFileDecoder();
  COggFileDecoder(const COggFileDecoder&) = delete;
  COggFileDecoder& operator=(const COggFileDecoder&) = delete;

  // Reads the three Vorbis headers from the file's current position. At most
  // byteLimit bytes are read from the file in all (a negative limit: to its end),
  // so a stream inside the pack archive never reads into the next file.
  // Returns true when the headers were read; the file stays owned by the caller.
  // Closes first when already open.
  bool Open(FILE* file, int64_t byteLimit = -1);
  // The next chunk of PCM into Output(); returns its byte count
  // (channels × frames × 2), 0 at the end of the stream or file, or when closed.
  int32_t Decode();
  // Clears the library states when open; the file is closed by its owner.
  void Close();

  bool IsOpen() const { return open_; }
  const uint8_t* Output() const { return reinterpret_cast<const uint8_t*>(output_); }
  int32_t Channels() const;
  // The rate the stream's header gives (an unsigned 32-bit field), as it stands.
  uint32_t SampleRate() const;
  int32_t FramesPerChunk() const { return framesPerChunk_; }

 private:
  struct SState;
  int32_t ReadMore();  // feeds up to 4096 bytes from the file; returns the count

  std::unique_ptr<SState> state_;
  FILE* file_ = nullptr;
  int64_t remaining_ = -1;
  bool open_ = false;
  bool ended_ = false;
  int32_t framesPerChunk_ = 0;
  bool needData_ = false;
  bool needPacket_ = false;
  bool needBlockIn_ = false;
  int16_t output_[kOutputBytes / 2] = {};
};

}  // namespace tsumugi
