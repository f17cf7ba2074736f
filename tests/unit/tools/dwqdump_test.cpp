/*
 * Runs the DWQ picture dumper inside the test process and compares its status, its two output
 * streams and the PNG it leaves behind. The fixture writes one set of pictures both as loose files
 * and inside a pack archive, so a request can reach the same bytes by either way. InGame and File
 * build the two kinds of request and Dump runs them. Paths in the requests are relative, so the
 * tests depend on the temporary folder being the current directory. The last test needs no files:
 * it checks how command line arguments turn into a request or a complaint.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "lib/DwqDump.h"
#include "lib/DwqWriter.h"
#include "lib/PackWriter.h"
#include "lib/PicturePackWriter.h"
#include "support/TempGameFolder.h"
#include "support/ToolStreams.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

// out and err are the streams handed to the tool. processOut is kept apart from them, so that text
// printed past those streams is noticed.
struct SRun {
  int result;
  std::string out;
  std::string err;
  std::string processOut;  // what reached the process's own standard output
};

// The capture has to start before the tool runs and be fetched exactly once afterwards, as
// googletest allows one capture of the standard output at a time.
SRun Dump(const tools::SDwqDumpRequest& request) {
  ::testing::internal::CaptureStdout();
  std::string err;
  auto [result, out] = testing::RunWithStreams(
      [&](FILE* o, FILE* e) { return tools::DumpDwq(request, o, e); }, &err);
  return {result, out, err, ::testing::internal::GetCapturedStdout()};
}

// levels is a count, not the number of a level: 0 searches no picture packs, 1 searches level 0,
// and 3 is needed to reach level 2.
tools::SDwqDumpRequest InGame(const std::string& folder, const std::string& name, int levels = 0) {
  tools::SDwqDumpRequest r;
  r.gameFolder = folder;
  r.name = name;
  r.packLevels = levels;
  r.outPath = "out.png";
  return r;
}

// Asks for a picture by its path alone; with no game folder or name set, no lookup in a game takes
// place.
tools::SDwqDumpRequest File(const std::string& path) {
  tools::SDwqDumpRequest r;
  r.picturePath = path;
  r.outPath = "out.png";
  return r;
}

// The same pictures loose ("loose/dwq/bg/...") and packed ("packed/iospack.zuq",
// with the picture packs "dwq\bg0" and "dwq\bg2" inside): a sound one, one
// shorter than a DWQ header, a text file and one cut inside its rows.
class DwqDumpTool : public ::testing::Test {
 protected:
  void SetUp() override {
    tools::SDwqPicture p;
    p.kind = '2';
    p.width = 4;
    p.height = 2;
    p.pixels.assign(8, 0x336699);
    p.mask.assign(8, 255);
    const std::vector<uint8_t> good = tools::BuildDwq(p);
    ASSERT_FALSE(good.empty());
    // Keeps the 64-byte header, 54 bytes of BMP headers and 10 bytes of the rows, so the headers
    // can be read and the failure comes from the rows.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 64 + 54 + 10);
    const std::vector<uint8_t> shortFile(20, 0);
    // 100 bytes are enough for the 64-byte header, so this file gets past the length check that
    // stops the 20-byte one and is refused for its kind byte 'x'.
    const std::vector<uint8_t> text(100, 'x');
    std::vector<tools::SPackEntry> packed;
    for (const auto& [name, bytes] : {std::pair{"bg01", good}, {"short", shortFile}, {"text", text}, {"cut", cut}}) {
      // The loose file and the archive entry get the same bytes, so a difference between the two
      // in the tests comes from the lookup and not from the picture.
      folder.Write(std::string("loose/dwq/bg/") + name + ".dwq", bytes);
      packed.push_back({"dwq\\bg", std::string(name) + ".dwq", bytes});
    }
    tools::SPicturePackFiles pictures;
    // Level 0 has the damaged bg02 and a sound bg03. Neither is stored as a file of its own, so
    // they can be reached only through the picture pack.
    ASSERT_TRUE(tools::BuildPicturePack({{"bg02", cut}, {"bg03", good}}, {}, &pictures));
    // Both parts of bg0 have to be added before `pictures` is filled again for bg2. There is no
    // bg1, so the levels have a gap that the messages must show as "levels 0 and 2".
    packed.push_back({"dwq", "bg0.gtb", pictures.index});
    packed.push_back({"dwq", "bg0.gpk", pictures.data});
    // Level 2 holds a newer bg03 and a bg05 of its own.
    ASSERT_TRUE(tools::BuildPicturePack({{"bg03", good}, {"bg05", good}}, {}, &pictures));
    packed.push_back({"dwq", "bg2.gtb", pictures.index});
    packed.push_back({"dwq", "bg2.gpk", pictures.data});
    folder.Write("packed/iospack.zuq", tools::BuildPackArchive(packed));
  }

  CTempGameFolder folder;
};

TEST_F(DwqDumpTool, NamesWhatWasLookedForWhereAndWhyInOneLine) {
  const std::string pack = "from the pack packed/iospack.zuq: ";
  const std::string loose = "from the folder loose: ";
  // Names may be asked for with either slash and are reported with a backslash. The level advised
  // is the highest one that holds the picture plus one, because the option is a count: bg05 is in
  // level 2, so the advice is 3.
  struct {
    tools::SDwqDumpRequest request;
    std::string line;
  } cases[] = {
      {InGame("packed", "bg/missing"), "\"bg\\missing\" " + pack + "dwq\\bg\\missing.dwq is not in the pack"},
      {InGame("packed", "bg\\missing", 1),
       "\"bg\\missing\" " + pack + "dwq\\bg\\missing.dwq is not in the pack, nor in the picture packs of level 0"},
      // A name the levels searched lack is named with the levels that hold it.
      {InGame("packed", "bg/bg03"), "\"bg\\bg03\" " + pack +
                                        "dwq\\bg\\bg03.dwq is not in the pack; the picture packs of levels 0 and 2 "
                                        "hold it (--pack-level 3 reads them)"},
      {InGame("packed", "bg/bg05", 1), "\"bg\\bg05\" " + pack +
                                           "dwq\\bg\\bg05.dwq is not in the pack, nor in the picture packs of level "
                                           "0; the picture packs of level 2 hold it (--pack-level 3 reads them)"},
      {InGame("loose", "bg/missing"), "\"bg\\missing\" " + loose + "there is no file dwq\\bg\\missing.dwq"},
      {InGame("loose", "bg01"),
       "\"bg01\" " + loose + "there is no file dwq\\bg01.dwq (the game looks a script's \"bg01\" up as bg\\bg01)"},
      {InGame("packed", "bg/short"),
       "\"bg\\short\" " + pack + "dwq\\bg\\short.dwq is not a DWQ picture (it has 20 bytes, less than the 64-byte header)"},
      {InGame("loose", "bg/text"), "\"bg\\text\" " + loose +
                                       "dwq\\bg\\text.dwq is not a DWQ picture (its kind byte 'x' names a BMP file "
                                       "header after the header, and none is there)"},
      {InGame("packed", "bg/cut"), "\"bg\\cut\" " + pack + "dwq\\bg\\cut.dwq has a damaged body (its rows are truncated)"},
      {InGame("packed", "bg/bg02", 1), "\"bg\\bg02\" from the picture pack dwq\\bg0.gpk in the pack packed/iospack.zuq: "
                                       "its entry bg02 has a damaged body (its rows are truncated)"},
      {File("none.dwq"), "none.dwq: there is no such file"},
      {File("loose/dwq/bg/short.dwq"),
       "loose/dwq/bg/short.dwq: it is not a DWQ picture (it has 20 bytes, less than the 64-byte header)"},
      {File("loose/dwq/bg/cut.dwq"), "loose/dwq/bg/cut.dwq: it has a damaged body (its rows are truncated)"},
  };
  // Taken once, before the first run: a run that left the process in another directory would also
  // break the relative paths of the rows after it.
  const auto before = std::filesystem::current_path();
  for (const auto& c : cases) {
    SRun run = Dump(c.request);
    EXPECT_EQ(run.result, 1) << c.line;
    // The whole text is compared, so a second line or a missing line end fails as well.
    EXPECT_EQ(run.err, "dwqdump: cannot load " + c.line + "\n");
    EXPECT_EQ(run.out, "") << c.line;
    // The engine's lookup diagnostics stay off the standard output.
    EXPECT_EQ(run.processOut, "") << c.line;
    // A failed load must not leave an output file, not even an empty one.
    EXPECT_FALSE(folder.Exists("out.png")) << c.line;
    EXPECT_EQ(std::filesystem::current_path(), before) << c.line;
  }
}

TEST_F(DwqDumpTool, LoadsFromThePackThePicturePacksAndLooseFiles) {
  struct {
    tools::SDwqDumpRequest request;
    std::string line;
  } cases[] = {
      {InGame("packed", "bg/bg01"), "bg\\bg01: 4 x 2, kind '2', 32-bit pixels, mask from the file"},
      // Level 0 of every other prefix is missing from the pack: the engine's
      // lookups of those indexes say so on the standard output.
      {InGame("packed", "bg/bg03", 1), "bg\\bg03: 4 x 2, kind '2', 32-bit pixels, mask from the file"},
      {InGame("loose", "bg/bg01"), "bg\\bg01: 4 x 2"},
      {File("loose/dwq/bg/bg01.dwq"), "loose/dwq/bg/bg01.dwq: 4 x 2"},
  };
  for (const auto& c : cases) {
    SRun run = Dump(c.request);
    EXPECT_EQ(run.result, 0) << c.line << "\n" << run.err;
    EXPECT_EQ(run.out.rfind(c.line, 0), 0u) << run.out;
    // The first line end must be the last character, so the output is exactly one line. Empty
    // output would pass here, since npos equals 0 - 1 in size_t; the prefix check above is what
    // catches it.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.processOut, "") << c.line;
    EXPECT_TRUE(folder.Exists("out.png")) << c.line;
    // Removed after each row, so that the next row's check for out.png cannot be met by the
    // picture of the row before.
    std::filesystem::remove(folder.Path() + "/out.png");
  }
}

// The command line: a --pack-level value that is no level count is named
// with what is wrong with it; other lines that are no form of the usage have
// nothing more to say than the usage.
TEST(DwqDumpArguments, SayWhatIsWrongWithThePackLevel) {
  // The number must take up the whole value, so "2x" and the empty string are no numbers. One too
  // large for 64 bits is still a number and is reported as out of range. An option as the last
  // argument has no value to read, which gives a message of its own.
  struct {
    std::vector<std::string> arguments;
    bool read;
    std::string complaint;
  } cases[] = {
      {{"--pack-level", "3", "game", "bg/bg01", "out.png"}, true, ""},
      {{"--pack-level", "100", "game", "bg/bg01", "out.png"}, true, ""},
      {{"--pack-level", "x", "game", "bg/bg01", "out.png"}, false, "--pack-level 'x': not a number (N is 0 to 100)"},
      {{"--pack-level", "2x", "game", "bg/bg01", "out.png"}, false, "--pack-level '2x': not a number (N is 0 to 100)"},
      {{"--pack-level", "", "game", "bg/bg01", "out.png"}, false, "--pack-level '': not a number (N is 0 to 100)"},
      {{"--pack-level", "101", "game", "bg/bg01", "out.png"}, false,
       "--pack-level '101': out of range (N is 0 to 100)"},
      {{"--pack-level", "-1", "game", "bg/bg01", "out.png"}, false, "--pack-level '-1': out of range (N is 0 to 100)"},
      {{"--pack-level", "99999999999999999999", "game", "bg/bg01", "out.png"}, false,
       "--pack-level '99999999999999999999': out of range (N is 0 to 100)"},
      {{"game", "bg/bg01", "out.png", "--pack-level"}, false, "--pack-level needs N, a number from 0 to 100"},
      {{"--colour", "a.dwq", "out.png"}, false, "unknown option '--colour'"},
      {{"a.dwq"}, false, ""},
  };
  for (const auto& c : cases) {
    tools::SDwqDumpRequest request;
    // Starts with a text no row expects, so the rows with an empty complaint prove that the reader
    // clears it, both on success and when only the usage is to be shown.
    std::string complaint = "unset";
    EXPECT_EQ(tools::ReadDwqDumpArguments(c.arguments, &request, &complaint), c.read) << c.arguments[1];
    EXPECT_EQ(complaint, c.complaint) << c.arguments[1];
  }
  tools::SDwqDumpRequest request;
  std::string complaint;
  // Both options together, ahead of the three plain arguments: the 7 must be taken as the value of
  // --pack-level and not as the game folder.
  ASSERT_TRUE(tools::ReadDwqDumpArguments({"--indices", "--pack-level", "7", "game", "bg/bg01", "out.png"}, &request,
                                          &complaint));
  EXPECT_TRUE(request.keepIndices);
  EXPECT_EQ(request.packLevels, 7);
  // The name keeps its forward slash here: the reader passes it on as typed.
  EXPECT_EQ(request.gameFolder + "|" + request.name + "|" + request.outPath, "game|bg/bg01|out.png");
}

}  // namespace
}  // namespace tsumugi
