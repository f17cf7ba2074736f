// Long sweeps shared out over tests of their own, so that no test runs long
// and a busy machine still finishes each well inside its time: the count of
// parts for an amount of work, the share of one part, and its name.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace tsumugi::testing {

// Parts of at most perPart each for that much work (one at least).
inline size_t PartCount(size_t work, size_t perPart) { return std::max<size_t>(1, (work + perPart - 1) / perPart); }

// The share [first, second) of the work that part `part` of `parts` takes, the
// parts as even as the work allows.
inline std::pair<size_t, size_t> PartShare(size_t work, size_t part, size_t parts) {
  return {work * part / parts, work * (part + 1) / parts};
}

// The end of a test's name for the part: "_Part<n>" when there are more than one.
inline std::string PartName(size_t part, size_t parts) {
  return parts > 1 ? "_Part" + std::to_string(part + 1) : std::string();
}

}  // namespace tsumugi::testing
