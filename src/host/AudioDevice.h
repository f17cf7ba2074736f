// The sound device: secondary buffers mixed by our own mixer, with the semantics
// the sound and music code expects of them:
// - volume in hundredths of a decibel, gain 10^(v/2000), kept within -10000..0
//   (-10000 is silence);
// - pan in hundredths of a decibel, -10000..10000, attenuating the opposite
//   channel (negative: the right channel is quieter);
// - frequency in samples a second (0: the buffer's own rate), resampled to the
//   device's rate;
// - a play cursor in bytes; Play continues from it, Stop keeps it, and a buffer
//   played once stops at its end with the cursor back at 0;
// - position notifications when the play cursor reaches an offset, including
//   the offset the cursor stands on when playing starts (offset 0 at play start)
//   and offset 0 again at every wrap of a looping buffer; kNotifyOnStop when a
//   playing buffer stops;
// - 8-bit PCM unsigned (128 is silence), 16-bit signed little-endian; mono or
//   stereo.
//
// Buffers may be used from any thread. Everything after the play cursor may be
// written at any time: the mixer reads a buffer only while it mixes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tsumugi {

struct SWaveFormat {
  uint16_t formatTag = 1;  // PCM
  uint16_t channels = 2;
  uint32_t samplesPerSecond = 44100;
  uint16_t bitsPerSample = 16;

  uint32_t BlockAlign() const { return uint32_t(channels) * (bitsPerSample / 8u); }
};

// The notification offset that fires when a playing buffer stops.
constexpr uint32_t kNotifyOnStop = 0xFFFFFFFFu;

constexpr int32_t kSilentVolume = -10000;

class ISoundBuffer {
 public:
  virtual ~ISoundBuffer() = default;
  // Copies bytes into the buffer at offset; a copy running past the end goes on
  // at the start (as a locked circular buffer). False, and nothing copied, when
  // offset is outside the buffer or bytes exceed its size.
  virtual bool Write(uint32_t offset, const void* data, uint32_t bytes) = 0;
  // Starts playing from the play cursor; on a playing buffer only the looping
  // choice changes.
  virtual void Play(bool looping) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual void SetVolume(int32_t hundredthsOfDecibel) = 0;  // clamped to -10000..0
  virtual void SetPan(int32_t hundredthsOfDecibel) = 0;     // clamped to -10000..10000
  virtual void SetFrequency(uint32_t samplesPerSecond) = 0;  // 0: the format's rate; else 100..200000
  virtual uint32_t PlayCursor() const = 0;
  virtual void SetPlayCursor(uint32_t offset) = 0;
  // notify(index) runs when the play cursor reaches offsets[index] (or when the
  // buffer stops, for kNotifyOnStop). It runs on the mixing thread or on the
  // thread that called Play or Stop, never while the mixer holds its lock, and
  // must not block. Offsets beyond the buffer are ignored. Replaces any earlier
  // set; count 0 removes them.
  virtual void SetNotifications(const uint32_t* offsets, int count, std::function<void(int)> notify) = 0;
  // 3D buffers: the position relative to the listener, who stands at the origin
  // facing +z with +y up (+x is to the right).
  virtual void SetPosition3D(float x, float y, float z) = 0;

  // What the buffer holds and the settings in force (after clamping).
  virtual uint32_t Size() const = 0;
  virtual SWaveFormat Format() const = 0;
  virtual int32_t Volume() const = 0;
  virtual int32_t Pan() const = 0;
  virtual uint32_t Frequency() const = 0;
  virtual bool IsThreeD() const = 0;
  // 3D buffers: stored only; the mixer applies no Doppler shift.
  virtual void SetVelocity3D(float x, float y, float z) = 0;
};

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  // Opens the output (once; later calls report the state). False when there is
  // no sound output at all: the game then runs silently.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The gain of the whole mix, in hundredths of a decibel (clamped to -10000..0).
  virtual void SetMasterVolume(int32_t hundredthsOfDecibel) = 0;
  // A new stopped buffer of the given size, cleared to silence, cursor at 0.
  // Null for a format the mixer cannot play (not PCM, not 1 or 2 channels, not
  // 8 or 16 bits, a rate outside 100..200000) or a size that is 0 or not a
  // whole number of frames.
  virtual std::unique_ptr<ISoundBuffer> CreateBuffer(const SWaveFormat& format, uint32_t bytes,
                                                     bool threeD) = 0;
  // The rate the device plays at (stereo, 16-bit).
  virtual uint32_t OutputRate() const = 0;
};

}  // namespace tsumugi
