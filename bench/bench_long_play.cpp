// A long play in one process: the demo game played through ten times over
// in one run on the headless host with the virtual clock (see DemoPlayer.h),
// each pass the whole story read as a reader does (the name entry, every page,
// a quick save and its quick load, the history, the choice, the route chart,
// the status screens, back to the title) and then every screen sat on in turn
// (the system screens, the extras screens, the galleries, the movie, the
// selection and status screens, the cards and every mini-game). Back at the
// title after each pass it prints the process's resident size, the part of it
// that is the process's own memory (anonymous: the heap, the stacks; the rest
// is files' pages, the libraries and fonts, which the system drops and reads
// back as memory runs short on the machine), and what the allocator holds: the
// bytes in use and the bytes it keeps from the system, so that a growth shows
// whether it is the program's (in use) or the allocator's (kept but free).
//
// Goal: no growth of the resident size after the second pass (of its own
// memory, which a growth of the program would show).
//
// --passes N plays N passes (default 10); --size WxH plays at that screen size;
// --window shows the game in a window and plays its sound on the sound device
// as the program does (SDL's; the display from DISPLAY), the clock still
// virtual and the input still the player's.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DemoPlayer.h"
#include "host/sdl/SdlHost.h"

namespace {

using namespace tsumugi;
using namespace tsumugi::bench;

// A figure in KiB of the kernel's account of this process ("VmRSS", "RssAnon").
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int passes = 10;
  int32_t w = 800, h = 600;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--passes") == 0 && i + 1 < argc) passes = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--window") == 0) window = true;
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &w, &h);
  }
  std::printf("Long play: the demo played through %d times in one run at %dx%d (%s, virtual clock); after each "
              "pass, back at the title (pass 0: at the title at the start):\n",
              passes, w, h, window ? "in a window, sound on the device" : "headless");
  std::printf("%5s %8s %8s %12s %10s %14s %14s\n", "pass", "frames", "screens", "resident MB", "own MB",
              "heap in use MB", "heap kept MB");
  std::fflush(stdout);
  std::vector<long> resident, own;
  // The game's own lines (its log, its boxes) stay out of the table.
  if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
  std::unique_ptr<CSdlHost> sdl;
  if (window) sdl = std::make_unique<CSdlHost>();
  const auto shown = [&](SHost& seam) {
    if (!sdl) return;
    seam.windows = sdl->Seam().windows;
    seam.audio = sdl->Seam().audio;
    seam.movies = sdl->Seam().movies;
    seam.textInput = sdl->Seam().textInput;
    seam.systemVolume = sdl->Seam().systemVolume;
  };
  const SPlayResult r = PlayDemo(w, h, [&](CPlayer& player) {
    player.PlayPasses(passes, LongPlayStops(), [&](int pass) {
      const struct mallinfo2 heap = mallinfo2();
      resident.push_back(StatusKiB("VmRSS"));
      own.push_back(StatusKiB("RssAnon"));
      std::printf("%5d %8d %8zu %12.1f %10.1f %14.1f %14.1f\n", pass, player.Frames(), player.ModesSeen().size(),
                  resident.back() / 1024.0, own.back() / 1024.0, (heap.uordblks + heap.hblkhd) / 1048576.0,
                  (heap.arena + heap.hblkhd) / 1048576.0);
      std::fflush(stdout);
    });
  }, shown);
  if (!r.finished || static_cast<int>(resident.size()) != passes + 1) {
    std::printf("the long play did not play through (%zu of %d passes)\n", std::max<size_t>(resident.size(), 1) - 1,
                passes);
    return 1;
  }
  // The kernel counts resident pages as the stacks and the allocator's spare
  // pages move: a megabyte beyond the second pass is that, not a growth.
  constexpr long kNoiseKiB = 1024;
  auto growth = [](const std::vector<long>& v) {
    long most = 0;
    for (size_t i = 3; i < v.size(); ++i) most = std::max(most, v[i] - v[2]);
    return most;
  };
  const size_t second = std::min<size_t>(2, resident.size() - 1);
  std::printf("After the second pass: resident %.1f MB, its own %.1f MB; the most they grew beyond that in the later "
              "passes: %.1f MB and %.1f MB. Goal: no growth of its own memory after the second pass (within %.0f MB): "
              "%s\n",
              resident[second] / 1024.0, own[second] / 1024.0, growth(resident) / 1024.0, growth(own) / 1024.0,
              kNoiseKiB / 1024.0, growth(own) <= kNoiseKiB ? "met" : "NOT met");
  return 0;
}
