// The route chart's files: the layout reader (plain and scrambled, the
// edit-mode write and its backups), the progress tables and their two files,
// and the chart slot files byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/CChartData.h"
#include "data/CChartProgress.h"
#include "data/CChartSlotFile.h"
#include "data/CNameList.h"
#include "data/GameStatusLayout.h"
#include "data/ListScramble.h"
#include "data/SaveFolder.h"
#include "host/Clock.h"
#include "lib/ChartDump.h"
#include "support/ToolStreams.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

// Reads little-endian 32-bit words whatever the machine's own order. The bound i + 4 <= size drops
// a tail of one to three bytes instead of reading past the end, so compare sizes separately where
// the length matters.
std::vector<int32_t> Words(const std::vector<uint8_t>& bytes) {
  std::vector<int32_t> out;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) out.push_back(ReadLE32(bytes.data() + i));
  return out;
}

// Building a std::string from a null pointer is undefined, so null becomes a visible word. The
// comparisons then go by content and a failure prints readably.
std::string Text(const char* t) { return t ? t : "(none)"; }

// --- the layout ------------------------------------------------------------------------

TEST(ChartData, ReadsBlocksLinksLabelsAndLines) {
  CTempGameFolder folder;
  // The first token is the height. Each block is '@' and its id, then parts, x and y. After those
  // the order is free: a bare number is a link, '$' starts the label, '!' starts a hint and other
  // tokens are description lines.
  folder.Write("chart/chart1.xtx", "600\r\n@5 1 100 200 7 $flag a b !c 8\r\n@9 -3 10 20 !h1 !h2\r\n");
  CChartData chart;
  chart.Load(0, 0, 3);
  // The file asks for 600 but gets 1800, the same height a missing file gives. A larger height
  // such as 2000 in the next test is kept.
  EXPECT_EQ(chart.Height(), 1800);
  ASSERT_EQ(chart.BlockCount(), 2);
  EXPECT_EQ(chart.MaxId(), 9);
  int32_t x = -1, y = -1;
  chart.GetPosition(5, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(chart.Block(0).parts, 1);
  EXPECT_EQ(chart.Block(1).parts, 1);  // -3 reads as one part
  // Links are gathered from anywhere in the block: 7 stands before the label and 8 after the hint,
  // and they keep file order.
  EXPECT_EQ(chart.GetLinkCount(5), 2);
  EXPECT_EQ(chart.GetLink(5, 0), 7);
  EXPECT_EQ(chart.GetLink(5, 1), 8);
  EXPECT_EQ(Text(chart.GetLabel(5)), "flag");
  // The second argument is the line's index and the third picks the kind: 0 for descriptions, 1
  // for hints. An index past the last line gives null, which Text turns into "(none)".
  EXPECT_EQ(Text(chart.GetText(5, 0, 0)), "a");
  EXPECT_EQ(Text(chart.GetText(5, 1, 0)), "b");
  EXPECT_EQ(Text(chart.GetText(5, 2, 0)), "(none)");
  EXPECT_EQ(Text(chart.GetText(5, 0, 1)), "c");
  // A block with hints only: its first hint without the '!'.
  EXPECT_EQ(Text(chart.GetText(9, 0, 1)), "h1");
  EXPECT_EQ(Text(chart.GetText(9, 0, 0)), "(none)");
  EXPECT_EQ(chart.GetLabel(9), nullptr);
}

TEST(ChartData, UnknownIdsAreNotFound) {
  CTempGameFolder folder;
  folder.Write("chart/chart2.xtx", "2000 @1005 2 1 2 1006 @1006 1 3 4");
  CChartData chart;
  // Chart index 1 reads chart2.xtx and owns the ids from 1000 on, so id 5 belongs to another chart
  // even though it is a valid id there.
  chart.Load(1, 0, 3);
  EXPECT_EQ(chart.Height(), 2000);
  EXPECT_EQ(chart.GetLink(5, 0), CChartData::kNoLink);     // chart 1's span
  EXPECT_EQ(chart.GetLink(2500, 0), CChartData::kNoLink);  // beyond the span
  EXPECT_EQ(chart.GetLink(1005, 1), CChartData::kNoLink);  // no second link
  EXPECT_EQ(chart.GetLinkCount(1007), 0);                  // in the span, no block
  // Starting at -1 shows that GetPosition writes zeros for an id without a block, rather than
  // leaving the caller's values alone.
  int32_t x = -1, y = -1;
  chart.GetPosition(1007, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  chart.SetPosition(1007, 5, 5);  // ignored
  // Setting a position must not create a block for 1007. FindBlock gives the index in file order,
  // so 1006, the second block, is 1.
  EXPECT_EQ(chart.FindBlock(1007), -1);
  EXPECT_EQ(chart.FindBlock(1006), 1);
}

TEST(ChartData, SkipsWhatLiesOutsideTheFormat) {
  CTempGameFolder folder;
  // Tokens before the first block, a block id outside chart 1's span (with
  // its tokens), and more lines than the limit of 2.
  folder.Write("chart/chart1.xtx", "1800 stray 9 @5000 1 2 3 4 @3 1 10 20 d1 d2 d3 !h1 !h2 !h3 @-4 1 2 3");
  CChartData chart;
  // The last argument is how many lines of each kind are kept per block.
  chart.Load(0, 0, 2);
  ASSERT_EQ(chart.BlockCount(), 1);
  // "stray 9" makes 2, "@5000 1 2 3 4" makes 5 and "@-4 1 2 3" makes 4. The lines over the limit,
  // d3 and !h3, are not part of this sum.
  EXPECT_EQ(chart.SkippedTokens(), 2 + 5 + 4);
  // The counters take in all three lines while the texts stop at two, so a caller looping up to
  // descriptions or hints must expect null from GetText.
  EXPECT_EQ(chart.Block(0).descriptions, 3);  // counted
  EXPECT_EQ(chart.Block(0).hints, 3);
  EXPECT_EQ(Text(chart.GetText(3, 1, 0)), "d2");
  EXPECT_EQ(chart.GetText(3, 2, 0), nullptr);  // not kept
  EXPECT_EQ(Text(chart.GetText(3, 1, 1)), "h2");
  EXPECT_EQ(chart.GetText(3, 2, 1), nullptr);
}

TEST(ChartData, MissingFileIsAnEmptyChart) {
  CTempGameFolder folder;
  CChartData chart;
  chart.Load(0, 0, 3);
  EXPECT_EQ(chart.BlockCount(), 0);
  EXPECT_EQ(chart.Height(), 1800);
  EXPECT_EQ(chart.MaxId(), 0);
}

TEST(ChartData, ScrambledLayoutSavesAsPlainAndRoundTrips) {
  CTempGameFolder folder;
  std::string plain = "2400\r\n@1 2 300 40 2 3 $route x y !z\r\n@2 1 10 900\r\n@3 1 20 950 -7\r\n";
  std::string scrambled = plain;
  // The scramble is a bytewise XOR done in place, so the length stays the same and running it a
  // second time would give the plain text back.
  ScrambleListBytes(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
  folder.Write("chart/chart1.fxf", scrambled);
  CChartData chart;
  // The second argument selects the scrambled chart1.fxf; with 0 the plain chart1.xtx is read.
  chart.Load(0, 1, 3);
  ASSERT_EQ(chart.BlockCount(), 3);
  EXPECT_EQ(chart.GetLink(3, 0), -7);
  chart.SetPosition(2, 55, 66);  // a drag
  // Save writes chart1.xtx even though the chart came from the .fxf file, which is why the reload
  // below passes 0.
  ASSERT_TRUE(chart.Save());
  ASSERT_TRUE(folder.Exists("chart/chart1.xtx"));
  // Only block 2's position differs from the original text, 10 900 becoming 55 66. Token order,
  // label, hint and line ends come back unchanged.
  EXPECT_EQ(folder.Read("chart/chart1.xtx"),
            "2400\r\n@1 2 300 40 2 3 $route x y !z\r\n@2 1 55 66\r\n@3 1 20 950 -7\r\n");
  CChartData again;
  again.Load(0, 0, 3);
  EXPECT_EQ(again.Serialize(), chart.Serialize());
}

TEST(ChartData, BackupNamesArePaddedAndOverwriteWithinASecond) {
  CTempGameFolder folder;
  folder.Write("chart/chart1.xtx", "1800 @1 1 0 0");
  folder.MakeFolder("chart/bak");
  SLocalTime a;
  a.year = 2024, a.month = 1, a.day = 11, a.hour = 1, a.minute = 15, a.second = 3;
  SLocalTime b = a;
  // Without padding both dates would read 2024111, January 11 as 2024-1-11 and November 1 as
  // 2024-11-1, and one backup would replace the other.
  b.month = 11, b.day = 1;
  EXPECT_EQ(CChartData::BackupName(0, a), "chart\\bak\\chart1_20240111_011503.bak");
  EXPECT_EQ(CChartData::BackupName(0, b), "chart\\bak\\chart1_20241101_011503.bak");
  CChartData chart;
  chart.Load(0, 0, 3);
  ASSERT_TRUE(chart.Backup(a));
  // The file changes on disk after the chart was loaded. The backup read below holds 1900, so
  // Backup copies the file as it stands and not the chart in memory.
  folder.Write("chart/chart1.xtx", "1900 @1 1 0 0");
  ASSERT_TRUE(chart.Backup(a));
  EXPECT_EQ(folder.Read("chart/bak/chart1_20240111_011503.bak"), "1900 @1 1 0 0");
  // Without the layout file there is nothing to copy.
  CChartData other;
  // No chart2.xtx was written, so this chart is empty and its backup has no source.
  other.Load(1, 0, 3);
  EXPECT_FALSE(other.Backup(a));
}

// A layout that no whole backup can be made of (a folder or a read-only file
// at the backup's name) is told to the player and never saved over by the
// edit mode; a later layout still is, once its backup is in place.
TEST(ChartData, ALayoutWithoutAWholeBackupIsNeverSavedOver) {
  const std::string layout = "1800 @1 1 0 0";
  // Each case puts something different in the way of the backup and names the cause expected in
  // the message box.
  const struct {
    const char* what;
    std::function<void(CTempGameFolder&)> place;
    const char* told;  // the cause as the box gives it
  } cases[] = {
      {"a folder at the backup's name",
       [](CTempGameFolder& folder) { folder.MakeFolder("chart/bak/chart1_20250304_050000.bak/inside"); },
       "前のファイルと差し替えられませんでした(フォルダです)"},
      {"a read-only file at the backup's name",
       [](CTempGameFolder& folder) {
         folder.Write("chart/bak/chart1_20250304_050000.bak", "an older backup");
         // The path is relative, so it needs the temporary game folder as the working folder. A
         // failing ASSERT inside a lambda leaves the lambda but not the test around it.
         ASSERT_EQ(chmod("chart/bak/chart1_20250304_050000.bak", 0444), 0);
       },
       "前のファイルを置き換えられませんでした(ファイルが読み取り専用です)"},
  };
  SLocalTime now;
  // Minute and second stay at their defaults; the 050000 in the expected names relies on those
  // being 0.
  now.year = 2025, now.month = 3, now.day = 4, now.hour = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTempGameFolder folder;
    folder.Write("chart/chart1.xtx", layout);
    folder.Write("chart/chart2.xtx", "1800 @1001 1 0 0");
    folder.MakeFolder("chart/bak");
    c.place(folder);
    // The second chart is the control: its backup name is free, so it shows that the refusal
    // belongs to one chart and does not block the others.
    CChartData chart, other;
    chart.Load(0, 0, 3);
    other.Load(1, 0, 3);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(chart.Backup(now));
    EXPECT_TRUE(other.Backup(now));
    // The order matters: it is the failed Backup before it that makes this Save refuse. The layout
    // is compared afterwards to show that not a byte was written.
    EXPECT_FALSE(chart.Save());
    EXPECT_TRUE(other.Save());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(folder.Read("chart/chart1.xtx"), layout);
    EXPECT_NE(err.find("no whole copy of chart\\chart1.xtx could be kept as chart\\bak\\chart1_20250304_050000.bak"),
              std::string::npos)
        << err;
    const auto& boxes = folder.host.messageBoxes.Shown();
    // One box for the whole sequence: the failed backup tells the player, and neither the refused
    // Save nor the other chart adds another.
    ASSERT_EQ(boxes.size(), 1u);
    // Box texts are held in code page 932, so they are converted before being compared with the
    // UTF-8 literals here.
    EXPECT_EQ(Cp932ToUtf8Lossy(boxes[0].text),
              std::string("chart\\chart1.xtxの控えをchart\\bak\\chart1_20250304_050000.bakとして残せませんでした(") +
                  c.told + ")\nこのファイルには書き込まず、そのまま残します");
  }
}

// --- progress ------------------------------------------------------------------------------

struct SProgressRig {
  // Builds a chart from text in memory, with no game folder needed. The list is handed over to the
  // chart, and the progress tables are created for this one chart with 1000 ids.
  explicit SProgressRig(const std::string& layout) {
    auto list = std::make_unique<CNameList>();
    list->LoadBytes(layout.data(), layout.size(), 0);
    chart.LoadFromList(0, std::move(list), 3);
    progress.Create({&chart}, 1000);
  }
  // Declared before progress, so it is constructed first and destroyed last; progress is given its
  // address.
  CChartData chart;
  CChartProgress progress;
};

TEST(ChartProgress, TablesHaveTheirSizes) {
  CChartData a, b, c;
  CChartProgress progress;
  progress.Create({&a, &b, &c}, 1000);
  EXPECT_EQ(progress.IdCount(), 3000);
  // Three charts of 1000 ids need 3000 route bytes, held as 3008, the next multiple of 16. A
  // single chart's 1000 become 1008 in the same way.
  EXPECT_EQ(progress.Routes().size(), 3008u);
  EXPECT_EQ(progress.OpenWords().size(), 96u);  // 94 words rounded up to 4
  EXPECT_EQ(progress.Seen().size(), 3000u);
  EXPECT_EQ(progress.Passed().size(), 3000u);
  // The chunk holds the routes at a byte each and the open words at four bytes each: 3008 + 384 =
  // 3392 here, and 1008 + 128 = 1136 for one chart.
  EXPECT_EQ(progress.ExtDataSize(), 3008 + 4 * 96);
  // Blocks start out open, so the last valid id reads true without being set, while an id past the
  // tables reads false.
  EXPECT_TRUE(progress.OpenBit(2999));
  EXPECT_FALSE(progress.OpenBit(3000));  // outside every chart
  progress.SetRoute(5000, 3);            // changes nothing
  progress.SetSeenBits(-1, 1);
  EXPECT_EQ(progress.Route(5000), 0);
  CChartData one;
  CChartProgress single;
  single.Create({&one}, 1000);
  EXPECT_EQ(single.Routes().size(), 1008u);
  EXPECT_EQ(single.OpenWords().size(), 32u);
  EXPECT_EQ(single.ExtDataSize(), 1136);
}

TEST(ChartProgress, MarksPartsAndCountsPercentages) {
  SProgressRig rig("1800 @1 3 0 0 @2 1 0 0 @3 4 0 0");
  CChartProgress& p = rig.progress;
  // The sum of the blocks' parts, 3 + 1 + 4. This is the divisor of the percentage below.
  EXPECT_EQ(p.ChartParts(0), 8);
  p.MarkSeen(1, 1);
  p.MarkSeen(1, 3);
  // The second argument is a block index, not an id: index 0 is the block with id 1, whose parts 1
  // and 3 were marked.
  EXPECT_EQ(p.SeenPartCount(rig.chart, 0), 2);
  // Part numbers count from 1, so 0 and 9 are both outside this three-part block and must leave
  // its bits as they are.
  const uint8_t before = p.SeenBits(1);
  p.MarkSeen(1, 9);  // no such part
  p.MarkSeen(1, 0);
  EXPECT_EQ(p.SeenBits(1), before);
  p.MarkSeen(2, 5);  // one part: part 1
  EXPECT_EQ(p.SeenBits(2), 1);
  p.MarkSeen(999, 4);  // not in the layout: bit 0
  EXPECT_EQ(p.SeenBits(999), 1);
  // Two parts of block 1 and one of block 2. The mark on id 999 is stored but not counted, since
  // no block of the layout has that id.
  EXPECT_EQ(p.ChartSeen(0), 3);
  // 3 of 8 is 37.5 percent, rounded down.
  EXPECT_EQ(p.ChartPercent(0), 37);
  EXPECT_EQ(p.OverallPercent(), 37);
  // A block is complete once all its parts are seen: block 1 has 2 of 3, block 2 its single one.
  p.UpdateCompleteBits(&rig.chart);
  EXPECT_FALSE(p.CompleteBit(1));
  EXPECT_TRUE(p.CompleteBit(2));
}

// Fractions are cut, so 499 of 500 stays at 99 and 100 means everything was seen. Anything seen at
// all shows at least 1, though 1 of 500 is 0.2 percent, and a chart without parts gives 0 instead
// of dividing by zero.
TEST(ChartProgress, PercentRounding) {
  struct SCase {
    int32_t seen, parts, percent;
  } cases[] = {{1, 500, 1}, {499, 500, 99}, {0, 0, 0}, {500, 500, 100}, {0, 500, 0}, {1, 3, 33}};
  for (const SCase& c : cases)
    EXPECT_EQ(CChartProgress::Percent(c.seen, c.parts), c.percent) << c.seen << "/" << c.parts;
}

TEST(ChartProgress, FilesAndExtensionChunkRoundTrip) {
  CTempGameFolder folder;
  folder.MakeFolder("sav");
  SProgressRig rig("1800 @1 2 0 0 @7 1 0 0");
  CChartProgress& p = rig.progress;
  p.MarkSeen(1, 2);
  p.MarkSeen(7, 1);
  // Written straight into the table; 3 sets the two lowest bits of id 1.
  p.Passed()[1] = 3;
  ASSERT_TRUE(p.SaveProgressFiles());
  // Each file is the bare table, one byte per id with no header, hence exactly 1000 bytes.
  EXPECT_EQ(folder.Read("sav/mita.dat").size(), 1000u);
  EXPECT_EQ(folder.Read("sav/tsuka.dat").size(), 1000u);
  // Fresh tables, so the values checked next can come only from the two files.
  CChartProgress q;
  q.Create({&rig.chart}, 1000);
  q.LoadSeenFile();
  q.LoadPassedFile();
  // Part n is bit n - 1, so the mark on part 2 is stored as 2 and the mark on part 1 as 1.
  EXPECT_EQ(q.SeenBits(1), 2);
  EXPECT_EQ(q.SeenBits(7), 1);
  EXPECT_EQ(q.PassedBits(1), 3);
  EXPECT_EQ(q.OverallSeen(), 2);
  // A short file fills only its length.
  folder.Write("sav/mita.dat", std::string("\x05", 1));
  CChartProgress r;
  r.Create({&rig.chart}, 1000);
  r.LoadSeenFile();
  EXPECT_EQ(r.SeenBits(0), 5);
  EXPECT_EQ(r.SeenBits(1), 0);

  p.SetRoute(1, 2);
  p.SetOpenBit(7, false);
  std::vector<uint8_t> chunk(static_cast<size_t>(p.ExtDataSize()));
  p.WriteExtData(chunk.data());
  // The open words come first in the chunk. Closing block 7 clears bit 7 of word 0 and leaves the
  // other bits set.
  EXPECT_EQ(ReadLE32(chunk.data()), ~(1 << 7));
  // The routes follow the 32 open words, at byte 128, so the route of id 1 is byte 129.
  EXPECT_EQ(chunk[4 * 32 + 1], 2);
  q.ReadExtData(chunk.data());
  EXPECT_EQ(q.Route(1), 2);
  EXPECT_FALSE(q.OpenBit(7));
  EXPECT_TRUE(q.OpenBit(8));
}

// --- slot files ----------------------------------------------------------------------------

TEST(ChartSlotFile, SectionCodes) {
  std::vector<int32_t> vars(1000, 0);
  vars[5] = 7;
  // The last argument is the marker value. A run of it is stored as the marker and the run's
  // length, and other words stand as they are: five zeros, 7, then 994 zeros give 0 5 7 0 994.
  const auto code = CChartSlotFile::EncodeWords(vars.data(), vars.size(), 0);
  EXPECT_EQ(code.size(), 20u);
  EXPECT_EQ(Words(code), (std::vector<int32_t>{0, 5, 7, 0, 994}));

  std::vector<uint8_t> zeros16(16, 0), zeros300(300, 0);
  EXPECT_EQ(CChartSlotFile::EncodeBytes(zeros16.data(), 16), (std::vector<uint8_t>{0, 16}));
  // A byte run's length must fit in one byte, so 300 zeros are split into 255 and 45.
  EXPECT_EQ(CChartSlotFile::EncodeBytes(zeros300.data(), 300), (std::vector<uint8_t>{0, 255, 0, 45}));
  std::vector<uint8_t> routes = {0, 2, 0, 0, 1};
  // Even a single zero takes two bytes, so this code can be longer than its input: five bytes
  // become six.
  EXPECT_EQ(CChartSlotFile::EncodeBytes(routes.data(), routes.size()), (std::vector<uint8_t>{0, 1, 2, 0, 2, 1}));

  std::vector<int32_t> open(32, -1);
  EXPECT_EQ(Words(CChartSlotFile::EncodeWords(open.data(), 32, -1)), (std::vector<int32_t>{-1, 32}));
  // Clears the top bit of word 3, which splits the run of -1 into 3 words before it and 28 after
  // it.
  open[3] = 0x7FFFFFFF;
  EXPECT_EQ(Words(CChartSlotFile::EncodeWords(open.data(), 32, -1)),
            (std::vector<int32_t>{-1, 3, 0x7FFFFFFF, -1, 28}));

  // Decoding stops at the table's end and at a marker without its length; a
  // zero byte followed by 0 gives nothing.
  int32_t out[4] = {9, 9, 9, 9};
  const auto big = CChartSlotFile::EncodeWords(vars.data(), vars.size(), 0);
  // The first run claims five zeros but the table has room for four; the result is the number of
  // values written.
  EXPECT_EQ(CChartSlotFile::DecodeWords(big.data(), big.size(), 0, out, 4), 4u);
  EXPECT_EQ(out[0], 0);
  uint8_t bytes[3] = {7, 7, 7};
  const uint8_t odd[] = {0, 0, 4, 0};
  // The pair 0 0 is an empty run, 4 is a plain value, and the last 0 has no length after it, which
  // ends the decoding with one value.
  EXPECT_EQ(CChartSlotFile::DecodeBytes(odd, sizeof odd, bytes, 3), 1u);
  EXPECT_EQ(bytes[0], 4);
}

TEST(ChartSlotFile, BuildsTheFileByteForByteAndReadsItBack) {
  // The 0xAB filling makes it visible which bytes Build writes itself: the header fields are
  // checked against their own values, while byte 32 must still be 0xAB.
  std::vector<uint8_t> status(7088, 0xAB);
  std::vector<int32_t> vars(1000, 0);
  vars[0] = 3, vars[999] = -5;
  std::vector<uint8_t> routes(1008, 0);
  routes[3] = 2;
  std::vector<int32_t> open(32, -1);
  const auto file = CChartSlotFile::Build(status.data(), vars.data(), routes, open);
  // Each section is a 4-byte length and its code. Variables: 3, 0 998, -5 make 16 bytes. Routes: 0
  // 3 2 takes 3 bytes and the other 1004 zeros four pairs (255 three times, then 239), making 11.
  // Open words: -1 32 makes 8.
  ASSERT_EQ(file.size(), 7088u + (4 + 16) + (4 + 11) + (4 + 8));
  EXPECT_EQ(ReadLE32(file.data()), 7088);
  EXPECT_EQ(ReadLE32(file.data() + 4), 2);
  EXPECT_EQ(ReadLE32(file.data() + 8), 0);
  // The string is read up to a zero byte, so this also checks that the name is ended inside the
  // 0xAB filling.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 16)), "GAMESTATUS");
  EXPECT_EQ(file[32], 0xAB);
  EXPECT_EQ(Words({file.begin() + 7088, file.begin() + 7088 + 20}), (std::vector<int32_t>{16, 3, 0, 998, -5}));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 7108, file.begin() + 7117),
            (std::vector<uint8_t>{11, 0, 0, 0, 0, 3, 2, 0, 255}));

  CChartSlotFile::SContents contents;
  // Both tables start with values other than the expected ones, so a Parse that left them alone
  // would fail the comparisons.
  std::vector<uint8_t> gotRoutes(1008, 9);
  std::vector<int32_t> gotOpen(32, 0);
  ASSERT_TRUE(CChartSlotFile::Parse(file, &contents, &gotRoutes, &gotOpen));
  EXPECT_EQ(contents.varCount, 1000u);
  EXPECT_EQ(contents.vars, vars);
  EXPECT_EQ(contents.status[32], 0xAB);
  EXPECT_EQ(gotRoutes, routes);
  EXPECT_EQ(gotOpen, open);
}

TEST(ChartSlotFile, DamagedFilesCountAsMissingOrStopAtTheirEnd) {
  std::vector<uint8_t> status(7088, 0);
  std::vector<int32_t> vars(1000, 0);
  std::vector<uint8_t> routes(16, 0);
  std::vector<int32_t> open(4, -1);
  const auto file = CChartSlotFile::Build(status.data(), vars.data(), routes, open);
  std::vector<uint8_t> r(16, 1);
  std::vector<int32_t> o(4, 0);
  // Short of the status block, a wrong size word, a wrong name.
  EXPECT_FALSE(CChartSlotFile::Parse({file.begin(), file.begin() + 7087}, nullptr, &r, &o));
  // One flipped bit in each header field: bytes 0, 4 and 9 lie in the three leading words and byte
  // 20 in the name.
  for (size_t at : {size_t{0}, size_t{4}, size_t{9}, size_t{20}}) {
    auto bad = file;
    bad[at] ^= 0x40;
    EXPECT_FALSE(CChartSlotFile::Parse(bad, nullptr, &r, &o)) << at;
  }
  // The refused files left the caller's tables as they were.
  EXPECT_EQ(r[0], 1);
  // The status block alone is a slot file with nothing after it.
  CChartSlotFile::SContents c;
  ASSERT_TRUE(CChartSlotFile::Parse({file.begin(), file.begin() + 7088}, &c, &r, &o));
  EXPECT_EQ(c.varCount, 0u);
  // Counts larger than the file or negative are held to what is there.
  auto cut = file;
  // The first section's length now claims a gigabyte; Parse must hold it to the bytes left and
  // still succeed.
  WriteLE32(cut.data() + 7088, 1 << 30);
  ASSERT_TRUE(CChartSlotFile::Parse(cut, &c, &r, &o));
  auto negative = file;
  WriteLE32(negative.data() + 7088, -8);
  ASSERT_TRUE(CChartSlotFile::Parse(negative, &c, &r, &o));
  EXPECT_EQ(c.varCount, 0u);
}

TEST(ChartSlotFile, NamesAndWritesInTheSaveFolder) {
  CTempGameFolder folder;
  folder.MakeFolder("sav/chart2");
  // The folder number is the id divided by the ids per chart, plus 1: 1 gives chart1, 1010 gives
  // chart2 and 2001 gives chart3.
  EXPECT_EQ(CChartSlotFile::FileName(1, 1000), "sav\\chart1\\slot1.dat");
  EXPECT_EQ(CChartSlotFile::FileName(2001, 1000), "sav\\chart3\\slot2001.dat");
  const std::string name = CChartSlotFile::FileName(1010, 1000);
  std::vector<uint8_t> status(7088, 0);
  std::vector<int32_t> vars(1000, 1);
  ASSERT_TRUE(CChartSlotFile::Write(name, CChartSlotFile::Build(status.data(), vars.data(), {}, {})));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(CChartSlotFile::ReadBytes(name, &bytes));
  // A thousand ones contain no run of zeros, so the variables take their full 4000 bytes after the
  // length word. The empty route and open tables leave just their two length words.
  EXPECT_EQ(bytes.size(), 7088u + 4 + 4000 + 4 + 4);
  EXPECT_FALSE(CChartSlotFile::ReadBytes(CChartSlotFile::FileName(5, 1000), &bytes));
}

// --- the dump tool ---------------------------------------------------------------------

TEST(ChartDump, PrintsLayoutSlotAndMarks) {
  CTempGameFolder folder;
  std::string layout = "1800 @1001 2 30 40 1002 $flag a !h @1002 1 5 6 @7 1 0 0";
  // The dump tool is given a scrambled file, so the plain text expected below shows that it
  // unscrambles it.
  ScrambleListBytes(reinterpret_cast<uint8_t*>(layout.data()), layout.size());
  folder.Write("chart2.fxf", layout);
  std::string err;
  auto [code, text] = testing::RunWithStreams(
      [&](FILE* out, FILE* e) { return tools::DumpChartLayout(folder.Path() + "/chart2.fxf", 0, 3, out, e); }, &err);
  EXPECT_EQ(code, 0);
  EXPECT_NE(text.find("chart 2: ids 1000 .. 2000, height 1800, 2 blocks"), std::string::npos) << text;
  EXPECT_NE(text.find("@1001 parts 2 at (30, 40) links 1002 label $flag"), std::string::npos) << text;
  EXPECT_NE(text.find("  hint 1: h"), std::string::npos) << text;
  // "@7 1 0 0" lies below this chart's span from 1000, so its four tokens are skipped and the
  // block count stays at 2.
  EXPECT_NE(text.find("4 tokens outside the format skipped"), std::string::npos) << text;

  std::vector<uint8_t> status(7088, 0);
  std::vector<int32_t> vars(1000, 0);
  vars[12] = 34;
  std::vector<uint8_t> routes(1008, 0);
  routes[1] = 2;
  std::vector<int32_t> open(32, -1);
  // Bit 5 of the first word is block 5, the one block the dump should list as closed.
  open[0] = ~(1 << 5);
  folder.Write("slot1.dat", CChartSlotFile::Build(status.data(), vars.data(), routes, open));
  std::tie(code, text) = testing::RunWithStreams(
      [&](FILE* out, FILE* e) { return tools::DumpChartSlot(folder.Path() + "/slot1.dat", out, e); }, &err);
  EXPECT_EQ(code, 0);
  EXPECT_NE(text.find("v[12]=34"), std::string::npos) << text;
  EXPECT_NE(text.find("route of 1: link 2"), std::string::npos) << text;
  EXPECT_NE(text.find("closed blocks: 5\n"), std::string::npos) << text;
  // The code is 0 1 2 for the first three values (two bytes' worth of ids), then four pairs for
  // the remaining 1006 zeros: 3 + 8 = 11.
  EXPECT_NE(text.find("route bytes: 11 code bytes, 1008 values"), std::string::npos) << text;
  // A hundred bytes fall short of the 7088-byte status block, so the tool must report the file and
  // return 1.
  folder.Write("bad.dat", std::string(100, 'x'));
  std::tie(code, text) = testing::RunWithStreams(
      [&](FILE* out, FILE* e) { return tools::DumpChartSlot(folder.Path() + "/bad.dat", out, e); }, &err);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("not a chart slot file"), std::string::npos);

  // The explicit length keeps the leading zero bytes, which would otherwise end the string at
  // once. Byte 2 holds 5, bits 0 and 2, printed as parts 1 and 3; ids without marks get no line.
  folder.Write("mita.dat", std::string("\0\0\x05", 3));
  std::tie(code, text) = testing::RunWithStreams(
      [&](FILE* out, FILE* e) { return tools::DumpChartMarks(folder.Path() + "/mita.dat", out, e); }, &err);
  EXPECT_EQ(text, "3 ids\n  2: 1,3\n");
}

}  // namespace
}  // namespace tsumugi
