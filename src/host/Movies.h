// Movie playback: video decoded into the game's 0x00RRGGBB frame, sound into a
// streaming buffer of the host's sound device, and an end notification.
//
// Decoding is frame-driven: nothing runs on a thread of its own. The owner calls
// Update once per frame; it decodes the pictures up to the movie's position and
// keeps the sound written ahead of the device's play cursor. The position
// follows the host's clock (Host().clock), so on the headless host with its
// virtual clock every run shows the same pictures at the same times.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tsumugi {

// What of a movie file can be shown and heard.
struct SMovieStreams {
  bool videoStream = false;     // the file has a video stream
  bool videoDecodable = false;  // its pictures can be decoded
  bool soundStream = false;     // the file has a sound stream
  bool soundDecodable = false;  // its sound can be decoded
  bool soundRouted = false;     // the sound plays through the host's sound device
};

class IMovie {
 public:
  virtual ~IMovie() = default;
  // Starts playing, or goes on after Pause or Stop; false when nothing of the
  // movie can be played.
  virtual bool Play() = 0;
  // Holds the position; the sound stops until Play.
  virtual void Pause() = 0;
  // Ends playing: the sound stops, the last picture stays, the position is kept.
  virtual void Stop() = 0;
  // True once the movie has played to its end.
  virtual bool IsFinished() const = 0;
  virtual int64_t PositionMilliseconds() const = 0;
  // Moves to a position (clamped to the movie); the next pictures and the sound
  // continue from there. False when the file cannot be positioned.
  virtual bool Seek(int64_t milliseconds) = 0;
  // -10000..0; other values are refused and leave the volume as it was.
  virtual void SetVolume(int32_t hundredthsOfDecibel) = 0;
  // The video's own size; 0 x 0 without a decodable video stream.
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // Copies the current picture, scaled to width x height, into 0x00RRGGBB
  // pixels (pitch in pixels); false while there is no picture yet.
  virtual bool CopyFrame(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) = 0;

  virtual SMovieStreams Streams() const = 0;
  // The length as far as known: the file's own figure, exact once it has ended.
  virtual int64_t DurationMilliseconds() const = 0;
  // Counts the pictures that became current; a change means a new picture.
  virtual uint64_t FrameNumber() const = 0;
  // Decodes up to the current position (see the top of this file). Once every
  // picture has been shown and the sound has played, the movie is finished and
  // the end notification runs, once, from inside this call.
  virtual void Update() = 0;
  virtual void SetEndNotify(std::function<void()> notify) = 0;
};

class IMovies {
 public:
  virtual ~IMovies() = default;
  // Opens a movie file at a host path. Null, with the reason in *error (when
  // given), when the file cannot be read as a movie.
  virtual std::unique_ptr<IMovie> Open(std::string_view hostPath, std::string* error) = 0;
  std::unique_ptr<IMovie> Open(std::string_view hostPath) { return Open(hostPath, nullptr); }
};

}  // namespace tsumugi
