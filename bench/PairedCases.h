// Drawing cases measured beside a peer doing the same work and beside a memcpy
// of one screen (the memory-bandwidth bound): the three take turns in every
// iteration, so that a busy machine disturbs them alike, and each keeps its
// best call. The table after the run prints each ratio as the peer's time over
// ours (above 1: ours is faster) and names the peer; where no library has the
// operation it says so and names the nearest operation measured instead.
//
// A frame type F gives Show() (installs its screen as ScreenPixels), Copy()
// (the memcpy of one screen) and Screen() (the screen's pixels, for the check
// that a plain-loop peer gives our pixels).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tsumugi::bench {

// samePixels: the peer is a plain loop that must give our pixels (checked
// once per screen size before the run).
template <class F>
struct SPairedCase {
  std::string name;
  std::function<void(F&)> ours;
  std::function<void(F&)> peer;
  std::string peerName;
  bool truePeer = true;
  bool samePixels = false;
};

// The best time of one call, in microseconds; Time gives the call's own.
class CBestTime {
 public:
  template <class Fn>
  double Time(Fn f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    benchmark::ClobberMemory();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (us < best_) best_ = us;
    return us;
  }
  double Us() const { return best_; }

 private:
  double best_ = 1e30;
};

template <class F>
class CPairedBench {
 public:
  // Our calls' time each case runs for at least: a few hundred calls of a
  // full-HD pass, so that the best call of each side is found on a busy machine
  // too (a fiftieth of a second gave about forty, and ratios that moved by a
  // tenth from run to run).
  static constexpr double kMinSeconds = 0.1;

  // kind names the first column ("blitter", "filter").
  CPairedBench(std::string kind, std::vector<SPairedCase<F>> cases) : kind_(std::move(kind)), cases_(std::move(cases)) {}

  // Registers every case on a frame of the size tagged `tag`; the bench keeps the frame.
  void Add(std::unique_ptr<F> frame, const std::string& tag) {
    F* f = frame.get();
    frames_.push_back(std::move(frame));
    tags_.push_back(tag);
    for (const SPairedCase<F>& c : cases_) {
      const std::string id = c.name + "/" + tag;
      if (c.samePixels && !SamePixels(*f, c)) differing_.push_back(id);
      SResult* result = &results_[id];
      benchmark::RegisterBenchmark(id.c_str(), [f, &c, result](benchmark::State& st) {
        CBestTime ours, peer, copy;
        // The peer's time over ours within each iteration: the two calls met
        // the same state of a shared machine.
        std::vector<double> ratios;
        int turn = 0;
        for (auto _ : st) {
          double oursUs = 0, peerUs = 0;
          f->Show();
          // Each iteration starts with the next of the three.
          for (int k = 0; k < 3; ++k) {
            switch ((turn + k) % 3) {
              case 0:
                oursUs = ours.Time([&] { c.ours(*f); });
                break;
              case 1:
                peerUs = peer.Time([&] { c.peer(*f); });
                break;
              default:
                copy.Time([&] { f->Copy(); });
                break;
            }
          }
          ++turn;
          if (oursUs > 0) ratios.push_back(peerUs / oursUs);
          st.SetIterationTime(ours.Us() * 1e-6);
        }
        double paired = 0;
        if (!ratios.empty()) {
          std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
          paired = ratios[ratios.size() / 2];
        }
        *result = {ours.Us(), peer.Us(), copy.Us(), paired};
        st.counters["tsumugi_us"] = result->ours;
        st.counters["peer_us"] = result->peer;
        st.counters["x_peer"] = result->peer / result->ours;
        st.counters["x_paired"] = result->paired;
        st.counters["memcpy_us"] = result->copy;
      })->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(kMinSeconds);
    }
  }

  void PrintTable() const {
    std::printf("\n%-36s %-10s %10s %10s %8s %8s %10s %9s  %s\n", kind_.c_str(), "size", "us", "peer us", "x peer",
                "x paired", "memcpy us", "memcpy/us", "peer");
    for (const std::string& tag : tags_) {
      for (const SPairedCase<F>& c : cases_) {
        const auto r = results_.find(c.name + "/" + tag);
        if (r == results_.end() || r->second.ours <= 0) continue;
        const SResult& t = r->second;
        std::printf("%-36s %-10s %10.1f %10.1f %8.2f %8.2f %10.1f %9.2f  %s%s\n", c.name.c_str(), tag.c_str(),
                    t.ours, t.peer, t.peer / t.ours, t.paired, t.copy, t.copy / t.ours,
                    c.truePeer ? "" : "NO TRUE PEER; nearest: ", c.peerName.c_str());
      }
    }
    std::printf(
        "Best single call of each, the three taking turns in rotation, over at least %.2f s of our calls. x peer: the "
        "peer's time over ours (above 1: faster than the peer); x paired: the median over the iterations of the "
        "peer's time over ours in the same iteration (the steadier figure on a busy machine); memcpy/us: a memcpy of "
        "one screen over ours (1 is the bandwidth bound). A plain loop is the same colour work written as a "
        "straightforward loop, built with the same optimisation and instruction sets.\n",
        kMinSeconds);
    for (const std::string& id : differing_)
      std::printf("WARNING: the plain loop of %s does not give our pixels; its ratio is not a fair one.\n", id.c_str());
  }

 private:
  struct SResult {
    double ours = 0, peer = 0, copy = 0, paired = 0;
  };

  static bool SamePixels(F& f, const SPairedCase<F>& c) {
    f.Show();
    const std::vector<uint32_t> start = f.Screen();
    c.ours(f);
    const std::vector<uint32_t> ours = f.Screen();
    f.Screen() = start;
    c.peer(f);
    const bool same = f.Screen() == ours;
    f.Screen() = start;
    return same;
  }

  std::string kind_;
  std::vector<SPairedCase<F>> cases_;
  std::vector<std::unique_ptr<F>> frames_;
  std::vector<std::string> tags_;
  std::map<std::string, SResult> results_;
  std::vector<std::string> differing_;
};

inline std::string SizeTag(int32_t w, int32_t h) {
  char tag[32];
  std::snprintf(tag, sizeof tag, "%dx%d", w, h);
  return tag;
}

}  // namespace tsumugi::bench
