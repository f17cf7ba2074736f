/*
 * Makes the demo and test movies by running ffmpeg as a child process. The two public writers
 * differ only in the inputs and codecs they ask for; both hand their arguments to RunEncoder,
 * which adds the options common to all output, lets ffmpeg write a temporary file and renames it
 * onto the target when that succeeds. RunProgram does the spawning and collects stderr, which ends
 * up in the caller's error text.
 */
#include "lib/DemoMovie.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

extern char** environ;

namespace tsumugi::tools {
namespace {

// Runs a program found on PATH with its standard input and output closed to
// /dev/null; true when it exits with 0. What it wrote to stderr comes back in
// *output.
bool RunProgram(const std::vector<std::string>& args, std::string* output) {
  output->clear();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    *output = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // File actions run in the order they were added, so stderr must be pointed at the pipe before
  // the original descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv;
  // The pointers reach into the strings of args, which therefore must stay unchanged until the
  // spawn has returned.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write end before reading: while it stays open, read would never
  // report the end of the stream and the loop below would hang.
  close(pipeEnds[1]);
  // posix_spawnp returns the error number itself instead of setting errno.
  if (spawned != 0) {
    close(pipeEnds[0]);
    *output = args[0] + ": " + std::strerror(spawned);
    return false;
  }
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
    if (n > 0) {
      // Past 64 KiB the text is thrown away but still read, because a child blocked on a full pipe
      // would never exit.
      if (output->size() < 65536) output->append(chunk, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *output = std::strerror(errno);
      return false;
    }
  }
  // A child ended by a signal counts as a failure too, whatever it had done by then.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs ffmpeg writing an ASF file to target through a temporary file beside it.
bool RunEncoder(std::vector<std::string> inputsAndCodecs, const std::filesystem::path& target, std::string* error) {
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::filesystem::path temporary = target.string() + ".tmp";
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
  args.insert(args.end(), inputsAndCodecs.begin(), inputsAndCodecs.end());
  // The same sources give the same bytes on every build.
  for (const char* a : {"-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-f", "asf"}) {
    args.emplace_back(a);
  }
  // ffmpeg applies options to the file named after them, so the output path goes last. Its ending
  // ".tmp" names no container, which is why "-f asf" is given explicitly.
  args.push_back(temporary.string());
  std::string output;
  if (!RunProgram(args, &output)) {
    std::filesystem::remove(temporary, ec);
    if (error) *error = "ffmpeg could not make " + target.string() + (output.empty() ? "" : ": " + output);
    return false;
  }
  // Both names lie in the same folder, so the rename replaces an older target in one step and a
  // failed run leaves that one as it was.
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    if (error) *error = "cannot write " + target.string();
    return false;
  }
  return true;
}

// Gives the colour in ffmpeg's notation, always six digits: 0x0000FF becomes "0x0000FF", zeros
// kept. The mask drops the top byte, which would otherwise add digits.
std::string Hex(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", colour & 0xFFFFFFu);
  return text;
}

}  // namespace

bool HaveMovieEncoder() {
  std::string output;
  return RunProgram({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-version"}, &output);
}

bool WriteDemoMovie(const std::filesystem::path& gameFolder, std::string* error) {
  // Input 0 is the picture and input 1 the sound; with one stream of each kind, ffmpeg picks both
  // without a -map.
  return RunEncoder({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=15:duration=4", "-f", "lavfi", "-i",
                     "sine=frequency=523:beep_factor=2:sample_rate=44100:duration=4", "-c:v", "wmv2", "-b:v",
                     "400k", "-c:a", "wmav2", "-b:a", "64k", "-ac", "2"},
                    gameFolder / "movie" / kDemoMovieName, error);
}

bool WriteMovieFixture(const std::filesystem::path& file, const SMovieFixture& movie, std::string* error) {
  // A picture needs both the flag and at least one colour; without them the movie can still be
  // sound alone.
  if ((!movie.video || movie.colours.empty()) && !movie.sound) {
    if (error) *error = "a movie needs a picture or a sound";
    return false;
  }
  // The tone's length. An empty colour list counts as one colour, so a movie of sound alone still
  // lasts secondsPerColour.
  const double seconds = movie.secondsPerColour * double(movie.colours.empty() ? 1 : movie.colours.size());
  std::vector<std::string> args;
  std::string filter;
  int inputs = 0;
  if (movie.video && !movie.colours.empty()) {
    for (uint32_t colour : movie.colours) {
      args.insert(args.end(), {"-f", "lavfi", "-i",
                               "color=c=" + Hex(colour) + ":s=" + std::to_string(movie.width) + "x" +
                                   std::to_string(movie.height) + ":r=" + std::to_string(movie.framesPerSecond) +
                                   ":d=" + std::to_string(movie.secondsPerColour)});
      filter += "[" + std::to_string(inputs++) + ":v]";
    }
    // Each colour is an input of its own, joined in order. The two default colours give
    // "[0:v][1:v]concat=n=2:v=1:a=0[v]".
    filter += "concat=n=" + std::to_string(movie.colours.size()) + ":v=1:a=0[v]";
  }
  // The tone is added after the colours, so its index equals the number of picture inputs: 2 with
  // the default colours, 0 without a picture.
  const int soundInput = inputs;
  if (movie.sound) {
    args.insert(args.end(), {"-f", "lavfi", "-i",
                             "sine=frequency=" + std::to_string(movie.toneFrequency) +
                                 ":sample_rate=" + std::to_string(movie.soundRate) +
                                 ":duration=" + std::to_string(seconds)});
  }
  if (!filter.empty()) {
    args.insert(args.end(), {"-filter_complex", filter, "-map", "[v]", "-c:v", "wmv2", "-b:v", "200k"});
  }
  if (movie.sound) {
    args.insert(args.end(), {"-map", std::to_string(soundInput) + ":a", "-c:a", "wmav2", "-b:a", "32k", "-ac",
                             std::to_string(movie.soundChannels)});
  }
  return RunEncoder(args, file, error);
}

}  // namespace tsumugi::tools
