// Runs a tool's entry that writes its listing to one stream and its complaints
// to another, and hands back what it returned with the text of both streams.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace tsumugi::testing {

// run(out, errors) returns the tool's result; the errors' text goes to *err,
// the result and the listing's text are returned.
template <class FRun>
std::pair<int, std::string> RunWithStreams(FRun&& run, std::string* err) {
  FILE* out = std::tmpfile();
  FILE* errors = std::tmpfile();
  int result = run(out, errors);
  auto text = [](FILE* s) {
    std::string t(static_cast<size_t>(std::ftell(s)), '\0');
    std::rewind(s);
    t.resize(std::fread(t.data(), 1, t.size(), s));
    std::fclose(s);
    return t;
  };
  *err = text(errors);
  return std::pair{result, text(out)};
}

}  // namespace tsumugi::testing
