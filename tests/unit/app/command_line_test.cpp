// The program's command line: a game folder or none, the usage and the
// version on stdout, a line that is none of the usage's named on stderr.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/ToolStreams.h"

namespace tsumugi {
namespace {

// Each row feeds one argument list to ReadCommandLine with two temporary streams. Status -1 goes
// with the lines that are accepted with a folder or none, 0 with help and version, 2 with a
// refused line. A lone "-" is a folder name, not an option.
TEST(CommandLine, ReadsTheFolderAndAnswersHelpVersionAndBadLines) {
  const std::string usage = "usage: tsumugi [GAME_FOLDER]\n       tsumugi --help | --version\n";
  struct {
    std::vector<std::string> arguments;
    int status;
    const char* folder;  // the game folder read, null for none
    // Only the start of stdout is compared, so the help may go on after it; stderr is compared
    // whole.
    std::string outStart;
    std::string err;
  } const cases[] = {
      {{}, -1, nullptr, "", ""},
      {{"game"}, -1, "game", "", ""},
      {{"-"}, -1, "-", "", ""},
      {{"--help"}, 0, nullptr, usage + "\nRuns the game in GAME_FOLDER", ""},
      {{"-h"}, 0, nullptr, usage + "\n", ""},
      {{"--version"}, 0, nullptr, std::string("tsumugi ") + ProgramVersion() + "\n", ""},
      // --help and --version stand alone.
      {{"game", "--help"}, 2, nullptr, "", "tsumugi: --help stands alone, with no other argument\n" + usage},
      {{"--help", "extra"}, 2, nullptr, "", "tsumugi: --help stands alone, with no other argument\n" + usage},
      {{"-h", "-h"}, 2, nullptr, "", "tsumugi: -h stands alone, with no other argument\n" + usage},
      {{"--version", "extra"}, 2, nullptr, "", "tsumugi: --version stands alone, with no other argument\n" + usage},
      {{"--bogus", "--version"}, 2, nullptr, "", "tsumugi: unknown option '--bogus'\n" + usage},
      {{"--bogus"}, 2, nullptr, "", "tsumugi: unknown option '--bogus'\n" + usage},
      {{"game", "-x"}, 2, nullptr, "", "tsumugi: unknown option '-x'\n" + usage},
      {{"one", "two"}, 2, nullptr, "", "tsumugi: one game folder at most ('one', then 'two')\n" + usage},
  };
  for (const auto& c : cases) {
    std::string shown = c.arguments.empty() ? "(none)" : "";
    for (const std::string& a : c.arguments) shown += a + " ";
    std::string err;
    SCommandLine line;
    // The first value is just the lambda's 0; the real result is left in line.
    auto [unused, out] = testing::RunWithStreams(
        [&](FILE* o, FILE* e) {
          line = ReadCommandLine(c.arguments, o, e);
          return 0;
        },
        &err);
    EXPECT_EQ(line.status, c.status) << shown;
    EXPECT_EQ(line.gameFolder.has_value(), c.folder != nullptr) << shown;
    // A failed EXPECT does not stop the test, so the optional is checked again before it is read.
    if (c.folder && line.gameFolder) {
      EXPECT_EQ(*line.gameFolder, c.folder);
    }
    // rfind from position 0 can match only at the very start. An empty outStart matches any
    // output, hence the stricter check that follows.
    EXPECT_EQ(out.rfind(c.outStart, 0), 0u) << shown << "\n" << out;
    if (c.outStart.empty()) {
      EXPECT_EQ(out, "") << shown;
    }
    EXPECT_EQ(err, c.err) << shown;
  }
  // regex_match needs the whole string to fit: "1.2.3" passes, "1.2" or "1.2.3a" does not.
  EXPECT_TRUE(std::regex_match(ProgramVersion(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

}  // namespace
}  // namespace tsumugi
