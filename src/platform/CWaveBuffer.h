// The wave loader: one sound file read into memory as plain PCM, ready to be
// copied into a sound buffer. Sounds are vaw files (a 64-byte header whose byte
// 57 is the body kind, a RIFF WAVE header, then PCM or an Ogg Vorbis stream) from
// "vaw\" (sound effects, system sounds), loose voices from "cdvaw\XX\" and voices
// from voice packs ("cdvaw\XX.vtb" with "cdvaw\XX.vpk"), all opened through the
// file layer, so they also come from the pack archive.
//
// Every instance shares one Ogg Vorbis decoder, one buffer for compressed bodies
// and the cache of voice-pack tables; loads are sequential on the game thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace tsumugi {

// The kept format: the first 18 bytes of the file's format chunk.
struct SWaveFormatEx {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t averageBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

class CWaveBuffer {
 public:
  static constexpr int32_t kHeaderBytes = 64;
  static constexpr int32_t kKindOffset = 57;
  static constexpr int32_t kCompressedBufferBytes = 0x190000;
  static constexpr int32_t kSpareBytes = 8192;
  static constexpr int32_t kMaxPcmFormatBytes = 112;
  static constexpr int32_t kMaxOggFormatBytes = 104;
  static constexpr int32_t kMaxCachedTables = 1024;
  static constexpr int32_t kNameBytes = 256;
  // The largest RIFF size taken: a sound of more than 128 MiB of PCM is refused
  // rather than allocated.
  static constexpr uint32_t kMaxRiffSize = 128u << 20;

  CWaveBuffer();
  virtual ~CWaveBuffer();
  CWaveBuffer(const CWaveBuffer&) = delete;
  CWaveBuffer& operator=(const CWaveBuffer&) = delete;

  // Frees the PCM block; once no instance remains, also the shared decoder,
  // compressed-data buffer and table cache.
  void Release();

  // "vaw\folder\name.vaw", or "vaw\name.vaw" when the folder is null or empty.
  // 1 on success, 0 when the file cannot be opened or read.
  int LoadVaw(const char* folder, const char* name);
  // The loose voice "cdvaw\XX\name.vaw", XX being the name's first two bytes.
  int LoadVoice(const char* name);
  // The voice from its pack. A request for the voice already held returns 1 at
  // once (the letter case of the name does not matter).
  int LoadPackedVoice(const char* name);
  // Reads one vaw image from the file's current position and closes the file.
  // size is the image's byte length, or -1 for a loose file read to its end;
  // available bounds what may be read from the stream in all (-1: unbounded),
  // which keeps a file inside the pack archive from reading into the next one.
  // 1 on success; 0 (with a line on stderr) for an image the loader refuses.
  int CreateBuffer(FILE* file, int64_t size, int64_t available = -1);

  // The sound now held.
  const uint8_t* GetPcm() const { return pcm_; }
  int32_t GetPcmSize() const { return pcmSize_; }
  const SWaveFormatEx& GetFormat() const { return format_; }
  int32_t GetChannels() const { return format_.channels; }
  int32_t GetSamplesPerSecond() const { return static_cast<int32_t>(format_.samplesPerSecond); }
  int32_t GetBitsPerSample() const { return format_.bitsPerSample; }
  int32_t GetAverageBytesPerSecond() const { return static_cast<int32_t>(format_.averageBytesPerSecond); }
  // R + 8 for PCM bodies, R for Ogg bodies.
  int32_t GetRiffTotal() const { return riffTotal_; }
  // The name of the sound held, empty when none.
  const char* GetName() const { return name_; }

  // Tables now in the shared cache (for tests).
  static int32_t CachedTableCount();

 private:
  enum class ESource { kNone, kVaw, kVoice };
  int LoadNamed(const char* fileName, const char* name, ESource source);
  // Drops the sound held: no name, no PCM (the block itself is kept).
  void Forget();

  int32_t riffTotal_ = 0;
  int32_t capacity_ = 0;
  SWaveFormatEx format_;
  std::unique_ptr<uint8_t[]> block_;
  uint8_t* pcm_ = nullptr;
  int32_t pcmSize_ = 0;
  char name_[kNameBytes] = {};
  // What kind of load the name belongs to: a voice request never takes a sound
  // effect or system sound of the same name for the voice.
  ESource source_ = ESource::kNone;
  const char* loadingName_ = nullptr;  // for the messages of a refused load
};

}  // namespace tsumugi
