// Movies made with the ffmpeg program from its own test sources, in the
// container and codecs the game's movie names expect ("default.wmv": Windows
// Media video and sound in an ASF file).
//   movie/default.wmv   the demo's movie: 4 s of a moving test pattern at
//                       320 x 240 with a tone, 15 pictures a second
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tsumugi::tools {

inline constexpr const char* kDemoMovieName = "default.wmv";

// True when the ffmpeg program can be run.
bool HaveMovieEncoder();

// Writes gameFolder/movie/default.wmv. False, with the reason in *error, when
// ffmpeg is missing or fails.
bool WriteDemoMovie(const std::filesystem::path& gameFolder, std::string* error);

// A small movie for tests: plain colours one after another (0x00RRGGBB), each
// shown for secondsPerColour, and a sine tone over the whole length.
struct SMovieFixture {
  int32_t width = 64;
  int32_t height = 48;
  int32_t framesPerSecond = 10;
  std::vector<uint32_t> colours = {0xFF0000, 0x0000FF};
  double secondsPerColour = 1.0;
  bool video = true;
  bool sound = true;
  int32_t soundRate = 22050;
  int32_t soundChannels = 1;
  int32_t toneFrequency = 440;
};

// Writes the movie to file (an ASF file whatever its name), through a
// temporary file beside it.
bool WriteMovieFixture(const std::filesystem::path& file, const SMovieFixture& movie, std::string* error);

}  // namespace tsumugi::tools
