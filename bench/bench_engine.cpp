// The whole engine: the demo game played through on the headless host, as a
// player would (the title, the name entry, every page read, the choice, the
// end and back to the title), with the virtual clock and the sound rendered in
// lockstep, at 800 x 600, 1280 x 720 and 1920 x 1080 (the backgrounds written at
// the screen's size, the other pictures as the demo has them). Text is set in
// the installed fonts, as the program sets it.
//
// For each size it prints the cost of a frame (the time from one frame's logic
// step to the next, less the benchmark's own work in between) as a fraction of
// the 50 ms frame: the median, the 95th percentile and the worst frame, with
// the frame that was worst; and the processor time the whole process used per
// second of play while the game sat on a text page that was complete and
// waiting, as a share of one core (every page is held for three seconds; the
// figure is that of the most expensive page, the mean of all pages beside it).
// Each size is played three times, each in a process of its own, the sizes
// taking turns; a frame's cost is its lowest of the three (the play is the same
// each time), so that other work on the machine does not count.
//
// Goals: the worst frame under 0.20 of the frame at 1920 x 1080; a static page
// under 2 % of one core.
//
// --top-layer N keeps a standing screen filter (31 the negative, 128 sepia,
// 129 grey) on the top layer over the whole story, so that its text comes in
// under it; every size then also prints the cost of the frames of text coming
// in on a window page.
//
// --frames prints, for each size, a checksum of every picture the window
// showed, frame by frame (the play is the same every time), so that a change
// of the drawing can be shown to show the same frames; the checksums' work
// then counts in the processor time of the pages.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>


#include "DemoPlayer.h"

namespace {

using namespace tsumugi;
using namespace tsumugi::bench;
namespace fs = std::filesystem;

// One play in this process (a child of the benchmark).
SPlayResult PlayOnce(int32_t w, int32_t h) { return PlayDemo(w, h, {}); }

// Writes a result through a pipe and reads it back.
void WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t k = write(fd, p, n);
    if (k <= 0) return;
    p += k;
    n -= static_cast<size_t>(k);
  }
}
bool ReadAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t k = read(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}
void SendVector(int fd, const std::vector<double>& v) {
  const uint64_t n = v.size();
  WriteAll(fd, &n, sizeof n);
  WriteAll(fd, v.data(), n * sizeof(double));
}
bool ReceiveVector(int fd, std::vector<double>* v) {
  uint64_t n = 0;
  if (!ReadAll(fd, &n, sizeof n) || n > 1000000) return false;
  v->resize(n);
  return ReadAll(fd, v->data(), n * sizeof(double));
}

bool PlayInChild(int32_t w, int32_t h, SPlayResult* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(fds[0]);
    // The game's own lines (its log, its boxes) stay out of the table.
    if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
    SPlayResult r = PlayOnce(w, h);
    const int32_t finished = r.finished ? 1 : 0;
    WriteAll(fds[1], &finished, sizeof finished);
    WriteAll(fds[1], &r.framesSum, sizeof r.framesSum);
    SendVector(fds[1], r.frameMs);
    SendVector(fds[1], r.pageCpu);
    SendVector(fds[1], r.frameMode);
    SendVector(fds[1], r.comingMs);
    SendVector(fds[1], r.comingWhole);
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  int32_t finished = 0;
  bool ok = ReadAll(fds[0], &finished, sizeof finished) &&
            ReadAll(fds[0], &out->framesSum, sizeof out->framesSum) && ReceiveVector(fds[0], &out->frameMs) &&
            ReceiveVector(fds[0], &out->pageCpu) && ReceiveVector(fds[0], &out->frameMode) &&
            ReceiveVector(fds[0], &out->comingMs) && ReceiveVector(fds[0], &out->comingWhole);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  out->finished = finished != 0;
  out->pages = static_cast<int>(out->pageCpu.size());
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5));
  return v[i];
}

// The checksum of the frames shown in the first run, and whether the others agree.
void PrintFramesSum(const std::vector<SPlayResult>& r) {
  std::printf("    shown frames checksum %016llx%s\n", static_cast<unsigned long long>(r[0].framesSum),
              std::all_of(r.begin(), r.end(), [&](const SPlayResult& x) { return x.framesSum == r[0].framesSum; })
                  ? ""
                  : " (the runs differ)");
}

}  // namespace

int main(int argc, char** argv) {
  // --detail: the ten most expensive frames of each size, with their modes.
  // --frames: the checksum of the frames shown at each size.
  // --only WxH: that size alone; --runs N: N plays a size; --foreground-writes:
  // saves synced to the disk within their frame.
  bool detail = false;
  int runCount = kRuns;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--detail") == 0) detail = true;
    if (std::strcmp(argv[i], "--frames") == 0) SumFrames = true;
    if (std::strcmp(argv[i], "--foreground-writes") == 0) g_foregroundWrites = true;
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runCount = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--screens") == 0) SitOnScreens = true;
    if (std::strcmp(argv[i], "--whole") == 0) EveryFrameWhole = true;
    if (std::strcmp(argv[i], "--top-layer") == 0 && i + 1 < argc) TopLayerFilter = std::atoi(argv[++i]);
  }
  const struct {
    int32_t w, h;
  } sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}};
  std::vector<std::vector<SPlayResult>> runs(std::size(sizes));
  auto wanted = [&](size_t s) {
    return only.empty() || only == std::to_string(sizes[s].w) + "x" + std::to_string(sizes[s].h);
  };
  for (int run = 0; run < runCount; ++run) {
    for (size_t s = 0; s < std::size(sizes); ++s) {
      if (!wanted(s)) continue;
      SPlayResult r;
      if (!PlayInChild(sizes[s].w, sizes[s].h, &r) || !r.finished) {
        std::fprintf(stderr, "the demo did not play through at %dx%d\n", sizes[s].w, sizes[s].h);
        return 1;
      }
      runs[s].push_back(std::move(r));
    }
  }
  if (SitOnScreens) {
    std::printf("Screens sat on, share of one core over %d frames with the pointer held (lowest of %d runs)%s\n",
                kScreenStay - kScreenSettle, runCount, EveryFrameWhole ? ", every frame drawn whole" : "");
    std::printf("%-10s", "size");
    for (const SScreenStop& stop : kScreenStops) std::printf(" %8s", stop.name);
    std::printf("\n");
    for (size_t s = 0; s < std::size(sizes); ++s) {
      if (!wanted(s)) continue;
      std::printf("%4dx%-5d", sizes[s].w, sizes[s].h);
      for (size_t k = 0; k < std::size(kScreenStops); ++k) {
        double best = 1e30;
        for (const SPlayResult& x : runs[s]) best = std::min(best, k < x.pageCpu.size() ? x.pageCpu[k] : 1e30);
        std::printf(" %7.2f%%", best * 100);
      }
      std::printf("\n");
      if (SumFrames) PrintFramesSum(runs[s]);
    }
    return 0;
  }
  std::printf("Whole engine: the demo played through on the headless host (virtual clock, %d runs a size)\n", runCount);
  std::printf("%-10s %7s %9s %9s %9s %7s   %s\n", "size", "frames", "median", "95th", "worst", "at", "static page, share of one core (worst / mean of pages)");
  bool goalsMet = true;
  for (size_t s = 0; s < std::size(sizes); ++s) {
    if (!wanted(s)) continue;
    const std::vector<SPlayResult>& r = runs[s];
    size_t frames = r[0].frameMs.size();
    for (const SPlayResult& x : r) frames = std::min(frames, x.frameMs.size());
    std::vector<double> best(frames, 1e30);
    for (const SPlayResult& x : r)
      for (size_t i = 0; i < frames; ++i) best[i] = std::min(best[i], x.frameMs[i]);
    const auto worstAt = std::max_element(best.begin(), best.end());
    std::vector<double> pages(r[0].pageCpu.size(), 1e30);
    for (const SPlayResult& x : r)
      for (size_t i = 0; i < pages.size() && i < x.pageCpu.size(); ++i) pages[i] = std::min(pages[i], x.pageCpu[i]);
    double pageWorst = 0, pageSum = 0;
    for (double p : pages) {
      pageWorst = std::max(pageWorst, p);
      pageSum += p;
    }
    const double worst = *worstAt / kFrameMs;
    char tag[32];
    std::snprintf(tag, sizeof tag, "%dx%d", sizes[s].w, sizes[s].h);
    std::printf("%-10s %7zu %9.3f %9.3f %9.3f %7td   %6.2f %% / %6.2f %%  (%zu pages)\n", tag, frames,
                Percentile(best, 0.5) / kFrameMs, Percentile(best, 0.95) / kFrameMs, worst,
                worstAt - best.begin() + 1, pageWorst * 100, pages.empty() ? 0.0 : pageSum / pages.size() * 100,
                pages.size());
    if (TopLayerFilter >= 0) {
      // The frames of text coming in, each its lowest of the runs, apart by
      // how the first run drew them (the play is the same every time).
      size_t n = r[0].comingMs.size();
      for (const SPlayResult& x : r) n = std::min(n, x.comingMs.size());
      std::vector<double> kinds[2];  // by changes, whole
      for (size_t i = 0; i < n; ++i) {
        double best = 1e30;
        for (const SPlayResult& x : r) best = std::min(best, x.comingMs[i]);
        kinds[i < r[0].comingWhole.size() && r[0].comingWhole[i] != 0 ? 1 : 0].push_back(best);
      }
      for (int k = 0; k < 2; ++k) {
        std::printf("    text coming in under top-layer effect %d, %-10s %4zu frames, median %.3f, 95th %.3f\n",
                    TopLayerFilter, k ? "whole:" : "by changes:", kinds[k].size(), Percentile(kinds[k], 0.5) / kFrameMs,
                    Percentile(kinds[k], 0.95) / kFrameMs);
      }
    }
    if (SumFrames) PrintFramesSum(r);
    if (detail) {
      std::vector<size_t> order(frames);
      for (size_t i = 0; i < frames; ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return best[a] > best[b]; });
      for (size_t k = 0; k < 10 && k < frames; ++k)
        std::printf("    frame %5zu  mode %2.0f  %7.2f ms\n", order[k] + 1, r[0].frameMode[order[k]], best[order[k]]);
      std::printf("    pages:");
      for (double p : pages) std::printf(" %.2f%%", p * 100);
      std::printf("\n");
    }
    if (sizes[s].w == 1920 && worst >= 0.20) goalsMet = false;
    if (pageWorst >= 0.02) goalsMet = false;
  }
  std::printf("Frame cost as a fraction of the 50 ms frame (each frame's lowest of the runs). Goals: worst frame under "
              "0.20 at 1920x1080, a static page under 2 %% of one core: %s\n",
              goalsMet ? "met" : "NOT met");
  return 0;
}
