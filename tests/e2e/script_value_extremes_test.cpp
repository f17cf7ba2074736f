// Extreme values in the script variables the selection screens, the shop, the
// owned items, the status, party and card screens read: the story of each
// tour sets its variables (the heroines on the circle, the places open, the
// object set, the points and what is for sale and owned, the party's stats,
// the cards played, the game date) as the demo's stretches do, then each of
// them alone, then all at once, to INT_MAX, INT_MIN and -1, and the game is
// taken into the screen through the real entry point on the headless host,
// with the pointer sweeping it and clicking. Under the sanitizers every run
// must be clean: no overflow, no bad access, no leak.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "e2e/DemoPlay.h"
#include "e2e/ScreenTour.h"
#include "e2e/SweepStory.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr ETour kTours[] = {ETour::kHeroin, ETour::kPlace, ETour::kObject, ETour::kShop, ETour::kItems,
                            ETour::kStatus, ETour::kParty, ETour::kCards,  ETour::kChart};
constexpr const char* kTourNames[] = {"Heroin", "Place", "Object", "Shop", "Items", "Status", "Party", "Cards", "Chart"};
constexpr struct {
  const char* label;
  int64_t value;
} kValues[] = {{"IntMax", INT_MAX}, {"IntMin", INT_MIN}, {"MinusOne", -1}};

// The story's lines that give a number: "  name = n", and the numbers handed
// to a user command or function ("usercmd 4 1", "userfn 8 1").
const std::regex kNumberLine(R"(^(  [A-Za-z0-9]+ = |  usercmd 4 |  userfn [0-9]+ )-?[0-9]+$)");

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The story with the number of line n (every numeric line with n past the
// last) set to the value.
std::string WithValue(const std::vector<std::string>& lines, size_t n, int64_t value) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    if ((n >= lines.size() || i == n) && std::regex_match(lines[i], m, kNumberLine)) {
      out += m[1].str() + std::to_string(value) + "\n";
    } else {
      out += lines[i] + "\n";
    }
  }
  return out;
}

class ScriptValueExtremes : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(ScriptValueExtremes, EveryVariableRunsClean) {
  const ETour tour = kTours[std::get<0>(GetParam())];
  const int64_t value = kValues[std::get<1>(GetParam())].value;
  CDemoPlay play;
  const std::vector<std::string> lines = Lines(StoryFor(tour));

  // As the demo sets them, the tour reaches the screen.
  ASSERT_NO_FATAL_FAILURE(WriteSweepStory(play.folder.Path(), StoryFor(tour).c_str()));
  std::vector<int32_t> modes;
  play.Run([&](CGameCallBack& g, int frame) { Tour(play, g, tour, frame, modes); }, TourFrames(tour));
  ASSERT_NE(std::find(modes.begin(), modes.end(), TargetMode(tour)), modes.end());
  const std::string systemFile = play.folder.Read("sav/sysfile2.sav");

  int cases = 0;
  for (size_t n = 0; n <= lines.size(); ++n) {
    if (n < lines.size() && !std::regex_match(lines[n], kNumberLine)) continue;
    ++cases;
    const std::string what = n < lines.size() ? lines[n] : std::string("every number");
    std::fprintf(stderr, "case: %s [%s] %lld\n", kTourNames[std::get<0>(GetParam())], what.c_str(),
                 static_cast<long long>(value));
    ASSERT_NO_FATAL_FAILURE(WriteSweepStory(play.folder.Path(), WithValue(lines, n, value).c_str()));
    EXPECT_GT(RunTour(play, tour, systemFile, modes), 0) << what << " " << value;
  }
  EXPECT_GT(cases, 3);
}

INSTANTIATE_TEST_SUITE_P(Stories, ScriptValueExtremes,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kTours)),
                                            ::testing::Range<size_t>(0, std::size(kValues))),
                         [](const auto& info) {
                           return std::string(kTourNames[std::get<0>(info.param)]) + "_" +
                                  kValues[std::get<1>(info.param)].label;
                         });

}  // namespace
}  // namespace tsumugi
