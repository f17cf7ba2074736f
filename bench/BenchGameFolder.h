// A fresh game folder for a benchmark: made under /tmp, the working folder
// while it stands, with the headless host installed; removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/headless/HeadlessHost.h"

namespace tsumugi::bench {

class CBenchGameFolder {
 public:
  CBenchGameFolder() {
    char pattern[] = "/tmp/tsumugi-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    host_.Install();
  }
  ~CBenchGameFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  CBenchGameFolder(const CBenchGameFolder&) = delete;
  CBenchGameFolder& operator=(const CBenchGameFolder&) = delete;

 private:
  std::filesystem::path path_, previous_;
  CHeadlessHost host_;
};

}  // namespace tsumugi::bench
