// Movies decoded with the FFmpeg libraries: the container read by libavformat,
// pictures and sound decoded by libavcodec, pictures converted by libswscale into
// 0x00RRGGBB and sound converted by libswresample into 16-bit stereo at
// 44,100 Hz, written into a looping streaming buffer of the host's sound device
// (Host().audio at the time of Open). Without a sound device, or when it gives
// no buffer, the sound is decoded for its length only and not heard.
#pragma once

#include "host/Movies.h"

namespace tsumugi {

class CFfmpegMovies final : public IMovies {
 public:
  CFfmpegMovies();
  using IMovies::Open;
  std::unique_ptr<IMovie> Open(std::string_view hostPath, std::string* error) override;
};

}  // namespace tsumugi
