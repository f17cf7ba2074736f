// Runs a built program to its end as a user starts it from a shell, and hands
// back its exit status with what it wrote on stdout and stderr.
#pragma once

#include <string>
#include <vector>

namespace tsumugi::testing {

struct SProgramRun {
  int status = -1;  // the exit status, 128 + the signal that ended it, -1 when it did not end in time
  std::string out;
  std::string err;
};

// argv[0] is the program's path. environment: "NAME=value" entries that replace
// or add to the test's own. A program that has not ended after a minute is
// killed.
SProgramRun RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// The path of a built program: "tsumugi", "tools/pack".
std::string BuiltProgram(const std::string& name);

}  // namespace tsumugi::testing
