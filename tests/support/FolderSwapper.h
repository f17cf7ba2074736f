// A folder swapped with a symbolic link in a loop, as a hostile process
// beside the game would: while a CFolderSwapper lives, a thread exchanges the
// two names (renameat2 with RENAME_EXCHANGE, one atomic step) again and
// again, so that at any moment the folder's name may be the folder or the
// link. At the end the folder stands at its own name again.
#pragma once

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <string>
#include <thread>

namespace tsumugi::testing {

class CFolderSwapper {
 public:
  // Both are absolute host paths; the link stands at its name already.
  CFolderSwapper(std::string folder, std::string link) : folder_(std::move(folder)), link_(std::move(link)) {
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        if (Exchange()) ++swaps_;
      }
    });
  }
  ~CFolderSwapper() { Stop(); }
  CFolderSwapper(const CFolderSwapper&) = delete;
  CFolderSwapper& operator=(const CFolderSwapper&) = delete;

  // The swaps made so far.
  long Swaps() const { return swaps_.load(); }
  // Whether the exchange works here at all (a file system without it fails each).
  bool Works() const { return works_.load(); }
  void Stop() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    thread_.join();
    if (swaps_.load() % 2 != 0) Exchange();
  }

 private:
  bool Exchange() {
    const bool done = renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE) == 0;
    if (done) works_.store(true);
    return done;
  }

  std::string folder_;
  std::string link_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> works_{false};
  std::atomic<long> swaps_{0};
  std::thread thread_;
};

}  // namespace tsumugi::testing
