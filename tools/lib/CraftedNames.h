// Names chosen to fall into one place of a hash index under a hash key known
// to the one who chose them: the hostile list keys and picture names that the
// tests and benchmarks give the engine's indexes, whose own key (the process's,
// drawn at random) the chooser does not know.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tsumugi::tools {

// The first count of name(0), name(1), ... whose hash(name) has its low bits
// (hash & lowMask) below window. In any index of at most lowMask + 1 entries
// placed by the low bits of that hash they all start their probes within the
// first window entries.
template <typename Name, typename Hash>
std::vector<std::string> NamesInOneWindow(size_t count, uint64_t lowMask, uint64_t window, Name&& name, Hash&& hash) {
  std::vector<std::string> names;
  names.reserve(count);
  for (uint64_t k = 0; names.size() < count; ++k) {
    std::string candidate = name(k);
    if ((hash(candidate) & lowMask) < window) names.push_back(std::move(candidate));
  }
  return names;
}

}  // namespace tsumugi::tools
