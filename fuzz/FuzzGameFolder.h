// A temporary game folder for the picture fuzz targets: made on first use, with
// a folder "dwq" and a headless host installed, and removed when the run ends.
// It is the working folder only while an input runs, since libFuzzer reads its
// corpus by the relative paths it was given.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/headless/HeadlessHost.h"

namespace tsumugi::fuzzing {

class CFuzzGameFolder {
 public:
  // setup runs once, inside the new folder.
  template <class Setup>
  explicit CFuzzGameFolder(const Setup& setup) : outside_(open(".", O_RDONLY | O_DIRECTORY)) {
    static const int folder = Make(setup);
    if (outside_ < 0 || fchdir(folder) != 0) std::abort();
  }
  ~CFuzzGameFolder() {
    if (fchdir(outside_) != 0) std::abort();
    close(outside_);
  }
  CFuzzGameFolder(const CFuzzGameFolder&) = delete;
  CFuzzGameFolder& operator=(const CFuzzGameFolder&) = delete;

 private:
  template <class Setup>
  static int Make(const Setup& setup) {
    char pattern[] = "/tmp/tsumugi-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0 || mkdir("dwq", 0755) != 0) std::abort();
    static const std::string made = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    (new CHeadlessHost())->Install();  // kept for the whole run
    setup();
    return open(".", O_RDONLY | O_DIRECTORY);
  }

  int outside_;
};

// Writes an input as a file of the game folder; false when it cannot be written.
inline bool WriteFuzzInput(const char* hostPath, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(hostPath, "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace tsumugi::fuzzing
