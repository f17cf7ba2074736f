// Runs a piece of a test in a child process with a deadline, so that an open
// that blocks (on a FIFO, a server that never answers) fails its case instead
// of hanging the tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tsumugi::testing {

// What `run` returned, run in a child process; nullopt when the child has not
// ended within the deadline (it is then killed) or did not end normally.
std::optional<std::string> RunWithDeadline(const std::function<std::string()>& run);

// What `open` gave, with everything it wrote to stdout and stderr.
std::string WithOutput(const std::function<std::string()>& open);

}  // namespace tsumugi::testing
