// Movie playback: video decoded into the game's frame, sound into the mixer,
// and an end notification delivered as a window event.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace tsumugi {

class IMovie {
 public:
  virtual ~IMovie() = default;
  virtual bool Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual bool IsFinished() const = 0;
  virtual int64_t PositionMilliseconds() const = 0;
  virtual void SetVolume(int32_t hundredthsOfDecibel) = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // Copies the current video picture into a 0x00RRGGBB frame of the given size.
  virtual bool CopyFrame(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) = 0;
};

class IMovies {
 public:
  virtual ~IMovies() = default;
  virtual std::unique_ptr<IMovie> Open(std::string_view hostPath) = 0;
};

}  // namespace tsumugi
