/*
 * Tests reading, looking up and writing the iospack.zuq pack and opening files through it. Most
 * cases build a pack in memory, sometimes patch bytes at offsets found by Walk, write it into a
 * temporary game folder, load the index and then look a name up or open it. The loaded index is
 * state shared by the free functions, so LoadPackIndex has to run again after each change of the
 * pack before a lookup means anything. Damaged packs must be refused as a whole, after which the
 * same open calls fall back to loose files. Sparse files stand in for packs of gigabytes, so
 * 64-bit positions and reading limits can be checked cheaply.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/FileOpen.h"
#include "data/PackArchive.h"
#include "lib/PackWriter.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using tools::BuildPackArchive;
using tools::SPackEntry;

// Compared as an exact prefix of stdout, so the leading newline and the trailing space are part of
// the expected output; the lower-cased name follows directly.
constexpr const char* kMissingLine = "\n[openfile:: iospacktype open:ret err : ] ";

std::string Cp(const char* utf8) { return Utf8ToCp932(utf8).value(); }
std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The sample pack: two folders, a name and a folder whose trail byte is 0x5C.
std::vector<SPackEntry> SampleEntries() {
  // Folder "spt" comes first and holds three files. The damage cases rely on that: they patch
  // folder 0 and take its file count to be 3. In CP932 表 is 0x95 0x5C, so a byte-wise search for
  // '\' would split those names in the middle of a character.
  return {
      {"spt", "Sys.spt", Bytes("system script")},
      {"spt", "cgVoice.xtx", Bytes("voices")},
      {"spt", Cp("表.txt"), Bytes("trail byte name")},
      {"vaw\\se", "Click.vaw", Bytes("click")},
      {Cp("表"), "a.txt", Bytes("trail byte folder")},
  };
}

// Where the chunks of a pack stand.
struct SFolderLayout {
  // Offsets from the start of the pack. a to e point at the chunks' leading 64-bit size fields,
  // data at the first byte of file contents.
  size_t a, b, c, d, e, data;
};
// Follows the size fields without any bounds check, so it may only be given a well-formed pack,
// never one that has been patched or cut.
std::vector<SFolderLayout> Walk(const std::vector<uint8_t>& pack) {
  std::vector<SFolderLayout> folders;
  int64_t count = ReadLE64(pack.data() + 24);
  for (int64_t j = 0; j < count; ++j) {
    SFolderLayout f{};
    // Each folder starts where the header says, in a table of 64-bit bases at byte 64; within a
    // folder, each of the chunks A to D is followed directly by the next.
    f.a = static_cast<size_t>(ReadLE64(pack.data() + 64 + 8 * j));
    f.b = f.a + static_cast<size_t>(ReadLE64(pack.data() + f.a));
    f.c = f.b + static_cast<size_t>(ReadLE64(pack.data() + f.b));
    f.d = f.c + static_cast<size_t>(ReadLE64(pack.data() + f.c));
    f.e = f.d + static_cast<size_t>(ReadLE64(pack.data() + f.d));
    // Chunk E has 64 fixed bytes and then N + 1 offsets, one more than there are files, so that
    // the last file has an end too. For N = 3 that is 72 + 24 = 96 = 64 + 4 * 8 bytes.
    f.data = f.e + 72 + 8 * static_cast<size_t>(ReadLE64(pack.data() + f.a + 32));
    folders.push_back(f);
  }
  return folders;
}

// Reads what a pack stream holds for one file.
std::string ReadEntry(FILE* f, int64_t size) {
  std::string s(static_cast<size_t>(size), '\0');
  // Shrinks to what was really read, so a short read shows up as a wrong string and not as
  // trailing zeros.
  s.resize(std::fread(s.data(), 1, s.size(), f));
  return s;
}

// Gives "<null>" for a failed open, which keeps it apart from an empty file. Without a loaded pack
// OpenPackedFile opens the loose file, and the fallback checks use this helper for that as well.
std::string OpenAndRead(const std::string& name, int64_t* size = nullptr) {
  int64_t length = 0;
  UniqueFile f(OpenPackedFile(name.c_str(), "rb", &length));
  if (size) *size = length;
  return f ? ReadEntry(f.get(), length) : "<null>";
}

TEST(PackArchive, HashesAndSplitsNames) {
  // The values fit the sum of each byte times its 1-based position, plus the length: "ab" gives 97
  // + 2 * 98 + 2 = 295. For 4200 bytes of 0xff the sum is 2249639700, and dropping bit 31 leaves
  // 102156052. Signed bytes would break the third case and the long ones.
  struct {
    std::string name;
    int32_t hash;
  } hashes[] = {
      {"a", 98},  // 1 + 97, bucket 98
      {"ab", 295},
      {"\x82\xa0", 452},  // bytes count unsigned
      {std::string(4200, '\xff'), 102156052},    // masked to 31 bits
      {std::string(10000, '\xff'), 2013866760},  // wraps at 32 bits
  };
  for (const auto& c : hashes) EXPECT_EQ(PackNameHash(c.name), c.hash) << c.name.size();

  // The split is at the last '\' that is a character of its own, and a name without one has no
  // folder part. Each part may have up to 1023 bytes; 1024 in either makes the split fail.
  struct {
    std::string lookup;
    bool found;
    std::string folder, file;
  } splits[] = {
      {"spt\\sys.spt", true, "spt", "sys.spt"},
      {"vaw\\se\\x.vaw", true, "vaw\\se", "x.vaw"},
      {Cp("表") + "\\a.txt", true, Cp("表"), "a.txt"},
      {"spt\\" + Cp("表"), true, "spt", Cp("表")},
      {Cp("表"), false, "", ""},
      {"sys.spt", false, "", ""},
      {std::string(1023, 'f') + "\\" + std::string(1023, 'n'), true, std::string(1023, 'f'), std::string(1023, 'n')},
      {std::string(1024, 'f') + "\\n", false, "", ""},
      {"f\\" + std::string(1024, 'n'), false, "", ""},
  };
  for (const auto& c : splits) {
    std::string_view folder, file;
    // Folder and file are views into the looked-up string, so the string has to outlive them; here
    // the table holds it.
    ASSERT_EQ(SplitPackName(c.lookup, &folder, &file), c.found) << c.lookup;
    if (c.found) {
      EXPECT_EQ(folder, c.folder);
      EXPECT_EQ(file, c.file);
    }
  }
}

TEST(PackArchive, OpensFilesByAnyCaseAndNeverLooseOnes) {
  CTempGameFolder folder;
  // The pack stores mixed-case names such as "Sys.spt" and "Click.vaw", so the lookups below can
  // only succeed if both sides are folded to one case.
  folder.Write("iospack.zuq", BuildPackArchive(SampleEntries()));
  folder.Write("spt/loose.txt", "loose");
  folder.Write("sav/player.sav", "player data");
  ASSERT_TRUE(LoadPackIndex());
  ASSERT_TRUE(IsPackMode());

  struct {
    std::string name;
    std::string contents;
  } found[] = {
      {"spt\\sys.spt", "system script"},
      {"SPT\\SYS.SPT", "system script"},
      {"Spt\\sYs.Spt", "system script"},
      {"spt\\CGVOICE.XTX", "voices"},
      {"VAW\\SE\\click.VAW", "click"},
      {"spt\\" + Cp("表.TXT"), "trail byte name"},
      {Cp("表") + "\\A.TXT", "trail byte folder"},
  };
  for (const auto& c : found) {
    // Starts at -1 so that a call which leaves the size untouched cannot pass.
    int64_t size = -1;
    EXPECT_EQ(OpenAndRead(c.name, &size), c.contents) << c.name;
    EXPECT_EQ(size, static_cast<int64_t>(c.contents.size()));
  }

  // Streams on the pack are independent of each other.
  int64_t size1 = 0, size2 = 0;
  UniqueFile first(OpenPackedFile("spt\\sys.spt", "rb", &size1));
  UniqueFile second(OpenPackedFile("vaw\\se\\click.vaw", "rb", &size2));
  ASSERT_TRUE(first && second);
  // The second stream is read before the first. If both shared one file position, the later read
  // of the first would start at the wrong place.
  EXPECT_EQ(ReadEntry(second.get(), size2), "click");
  EXPECT_EQ(ReadEntry(first.get(), size1), "system script");

  const std::string missing[] = {
      "spt\\loose.txt",   // loose, not in the pack
      "sys.spt",          // no folder part
      "spt\\none.spt",    // absent from an existing folder
      "bgm\\Sys.spt",     // no such folder
      "vaw\\sys.spt",     // the folder name is the whole part before the last '\'
      Cp("表") + "a.txt",  // the trail byte is no separator
  };
  // A miss returns null, sets the size to 0 and prints one line with the name in lower case. Only
  // ASCII letters are folded, so the bytes of 表 come out unchanged.
  for (const auto& name : missing) {
    ::testing::internal::CaptureStdout();
    int64_t size = -1;
    EXPECT_FALSE(UniqueFile(OpenPackedFile(name.c_str(), "rb", &size))) << name;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), kMissingLine + Cp932AsciiLower(name));
    EXPECT_EQ(size, 0);
  }

  // Player data never goes through the pack.
  EXPECT_TRUE(UniqueFile(OpenFile("sav\\player.sav", "rb")));
}

TEST(PackArchive, RefusesOverlongNamesWriteModesAndAVanishedPack) {
  CTempGameFolder folder;
  const std::vector<uint8_t> pack = BuildPackArchive(SampleEntries());
  folder.Write("iospack.zuq", pack);
  ASSERT_TRUE(LoadPackIndex());

  ::testing::internal::CaptureStdout();
  // "spt\" adds four bytes: 4095 in all is refused silently, while 4094 below still reaches the
  // lookup, which prints its line because the file part is over 1023 bytes.
  EXPECT_FALSE(UniqueFile(OpenPackedFile(("spt\\" + std::string(4091, 'x')).c_str(), "rb")));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // refused before the lookup
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(UniqueFile(OpenPackedFile(("spt\\" + std::string(4090, 'x')).c_str(), "rb")));
  EXPECT_NE(::testing::internal::GetCapturedStdout(), "");  // looked up: the file part is too long

  // Covers writing, appending and updating, with the '+' before and after the 'b'. Each must be
  // refused with a message on stderr, even though the file is in the pack.
  for (const char* mode : {"wb", "w", "ab", "a+", "r+b", "rb+"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(UniqueFile(OpenPackedFile("spt\\sys.spt", mode))) << mode;
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  }
  // Shows that a refused "wb" or "w" did not truncate or alter the pack on its way out.
  EXPECT_EQ(folder.Read("iospack.zuq"), std::string(pack.begin(), pack.end()));

  // The index stays in memory after the pack is deleted, so the name is still found and only
  // opening the pack fails. That gives null without the line for a missing name.
  ASSERT_EQ(unlink("iospack.zuq"), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(UniqueFile(OpenPackedFile("spt\\sys.spt", "rb")));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(PackArchive, ChecksForPackedCgVoices) {
  CTempGameFolder folder;
  EXPECT_EQ(CheckPackedCgVoice(), 0);  // no pack
  struct {
    std::vector<SPackEntry> entries;
    int expected;
  } cases[] = {
      {{{"SPT", "cgVoice.xtx", Bytes("v")}}, 1},
      {{{"spt", "CGVOICE.XTX", Bytes("")}}, 1},
      {{{"spt", "cgVoice.txt", Bytes("v")}}, 0},
      {{{"spt2", "cgVoice.xtx", Bytes("v")}}, 0},
      {{{"spt", "a.spt", Bytes("")}, {"Spt", "cgVoice.xtx", Bytes("")}}, 0},  // only the first "spt" counts
  };
  for (const auto& c : cases) {
    folder.Write("iospack.zuq", BuildPackArchive(c.entries));
    // Each load replaces the index of the case before; without it the check would still answer for
    // the previous pack.
    ASSERT_TRUE(LoadPackIndex());
    EXPECT_EQ(CheckPackedCgVoice(), c.expected) << c.entries[0].folder << "\\" << c.entries[0].name;
  }
}

// Replaces folder 0's hash table. Only one folder, so nothing else moves.
std::vector<uint8_t> WithHashTable(std::vector<uint8_t> pack, const std::vector<std::array<int32_t, 3>>& table) {
  // The new table may differ in length from the old one. Chunk E and the data then shift, which is
  // harmless because they are found by adding up chunk sizes; the bases of further folders in the
  // header would become wrong.
  SFolderLayout f = Walk(pack)[0];
  std::vector<uint8_t> d(64 + 16 * table.size(), 0);
  WriteLE64(d.data(), static_cast<int64_t>(d.size()));
  WriteLE32(d.data() + 24, static_cast<int32_t>(table.size()));
  for (size_t e = 0; e < table.size(); ++e) {
    // An entry is 16 bytes: hash, file index and index of the next entry, with -1 ending the
    // chain. The last four bytes stay zero.
    for (size_t i = 0; i < 3; ++i) WriteLE32(d.data() + 64 + 16 * e + 4 * i, table[e][i]);
  }
  pack.erase(pack.begin() + static_cast<ptrdiff_t>(f.d), pack.begin() + static_cast<ptrdiff_t>(f.e));
  pack.insert(pack.begin() + static_cast<ptrdiff_t>(f.d), d.begin(), d.end());
  return pack;
}

TEST(PackArchive, ChainsEndAfterTenThousandEntries) {
  CTempGameFolder folder;
  // File 0 is "a" (hash 98), file 1 "b". The entries below claim hash 98 for
  // file 1, so each is examined and fails on the name.
  const std::vector<uint8_t> pack = BuildPackArchive({{"f", "a", Bytes("A")}, {"f", "b", Bytes("B")}});
  // Builds a chain in bucket 98 with the given number of failing entries before the real one. With
  // B for kPackBucketCount and three mismatches it runs 98, B, B + 1 and then B + 2, the real
  // entry. With selfLink the head points at itself and the real entry is never reached.
  auto chain = [](int mismatches, bool selfLink) {
    // The first kPackBucketCount entries are the bucket heads; a hash of -1 marks an empty one.
    // Overflow entries are appended after them.
    std::vector<std::array<int32_t, 3>> table(kPackBucketCount, {-1, 0, -1});
    table[98] = {98, 1, selfLink ? 98 : (mismatches > 1 ? kPackBucketCount : -1)};
    for (int i = 1; i < mismatches; ++i) {
      // The entry is about to take index size(), so size() + 1 is the one after it: another
      // mismatch or, for the last, the real entry.
      int32_t next = static_cast<int32_t>(table.size()) + 1;
      table.push_back({98, 1, next});
    }
    table.push_back({98, 0, -1});  // the real entry of "a"
    // With a single mismatch the loop adds nothing and the head still ends in -1, so it is linked
    // to the real entry here.
    if (mismatches == 1 && !selfLink) table[98][2] = static_cast<int32_t>(table.size()) - 1;
    return table;
  };
  struct {
    int mismatches;
    bool selfLink;
    bool found;
  } cases[] = {{1, false, true}, {9999, false, true}, {10000, false, false}, {1, true, false}};
  // After 9999 mismatches the real entry is the 10000th examined and is found; after 10000 it
  // would be the 10001st and the search has given up. The self-link would loop forever without
  // that limit. Such tables still load, so the bound has to hold during the lookup.
  for (const auto& c : cases) {
    folder.Write("iospack.zuq", WithHashTable(pack, chain(c.mismatches, c.selfLink)));
    ASSERT_TRUE(LoadPackIndex()) << c.mismatches;
    int64_t position = 0, size = -1;
    EXPECT_EQ(PackIndex()->Locate("f\\a", &position, &size), c.found) << c.mismatches;
    EXPECT_EQ(size, c.found ? 1 : 0);
  }
}

TEST(PackArchive, PositionsReachBeyondFourGibibytes) {
  CTempGameFolder folder;
  // "pad" grows to 4 GiB + 7 bytes of sparse file, so "far" starts past 2^32.
  std::vector<uint8_t> pack = BuildPackArchive({{"big", "pad", Bytes("P")}, {"big", "far", Bytes("FAR!")}});
  SFolderLayout f = Walk(pack)[0];
  const int64_t pad = (int64_t{1} << 32) + 7;
  // The offsets were 0, 1 and 5; they become 0, pad and pad + 4, and the total size field must
  // agree with the last. Cut to 32 bits, the start of "far" would be 7.
  WriteLE64(pack.data() + f.e + 32, pad + 4);
  WriteLE64(pack.data() + f.e + 64 + 8, pad);
  WriteLE64(pack.data() + f.e + 64 + 16, pad + 4);
  // Keeps the one byte of "pad" and drops the old "FAR!", which is written again at its new place
  // below.
  pack.resize(f.data + 1);
  folder.Write("iospack.zuq", pack);
  // Opened without O_TRUNC, so the index just written stays. Writing far past the end leaves a
  // hole that reads as zeros and takes up hardly any disk space.
  int fd = open("iospack.zuq", O_WRONLY);
  ASSERT_GE(fd, 0);
  bool written = pwrite(fd, "FAR!", 4, static_cast<off_t>(f.data) + pad) == 4;
  close(fd);
  if (!written) GTEST_SKIP() << "no sparse files here";

  ASSERT_TRUE(LoadPackIndex());
  int64_t size = 0;
  UniqueFile far(OpenPackedFile("big\\far", "rb", &size));
  ASSERT_TRUE(far);
  EXPECT_EQ(size, 4);
  // The stream is handed out already positioned at the start of the packed file, so callers read
  // on without seeking.
  EXPECT_EQ(ftello(far.get()), static_cast<off_t>(f.data) + pad);
  EXPECT_EQ(ReadEntry(far.get(), size), "FAR!");
  UniqueFile big(OpenPackedFile("big\\pad", "rb", &size));
  EXPECT_EQ(size, pad);
}

TEST(PackArchive, RefusesDamagedIndexesWhole) {
  CTempGameFolder folder;
  folder.Write("spt/sys.spt", "loose");
  const std::vector<uint8_t> good = BuildPackArchive(SampleEntries());
  const SFolderLayout f = Walk(good)[0];  // "spt": sys.spt, cgVoice.xtx, 表.txt
  const int64_t n = 3;
  const size_t cSize = f.d - f.c;
  using Patch = std::function<void(std::vector<uint8_t>&)>;
  auto set64 = [](size_t at, int64_t v) -> Patch { return [=](auto& p) { WriteLE64(p.data() + at, v); }; };
  auto set32 = [](size_t at, int32_t v) -> Patch { return [=](auto& p) { WriteLE32(p.data() + at, v); }; };
  auto cut = [](size_t length) -> Patch { return [=](auto& p) { p.resize(length); }; };
  const int64_t huge = int64_t{1} << 40;
  // The first bucket head in use.
  size_t usedHead = f.d + 64;
  while (ReadLE32(good.data() + usedHead) < 0) usedHead += 16;

  // Each patch breaks one rule of an otherwise good pack, so a case fails if that one check is
  // lost. Patches work on absolute offsets taken from the undamaged pack.
  struct {
    const char* what;
    Patch patch;
  } cases[] = {
      {"empty file", cut(0)},
      {"header size cut off", cut(4)},
      {"header size beyond the file", set64(0, huge)},
      {"header size negative", set64(0, -64)},
      {"header too small for its count", set64(0, 16)},
      {"folder count negative", set64(24, -1)},
      {"folder count beyond the header", set64(24, 4)},
      {"folder base disagrees", set64(64, static_cast<int64_t>(f.a) + 8)},
      {"cut inside chunk C", cut(f.c + 10)},
      {"cut inside chunk E of the last folder", cut(Walk(good).back().e + 40)},
      {"cut inside the last data area", cut(good.size() - 1)},
      {"N negative", set64(f.a + 32, -1)},
      {"N huge", set64(f.a + 32, huge)},
      {"N beyond chunk C", set64(f.a + 32, n + 100)},
      {"chunk A too small", set64(f.a, 16)},
      {"chunk B beyond the file", set64(f.b, huge)},
      {"folder name not terminated", [&](auto& p) { std::fill(p.begin() + f.b + 64, p.begin() + f.c, 'x'); }},
      {"chunk C size negative", set64(f.c, -8)},
      {"T negative", set32(f.c + 24, -100000)},
      {"T beyond chunk C", set32(f.c + 24, 1 << 30)},
      {"name offset beyond chunk C", set32(f.c + 64 + 8, static_cast<int32_t>(cSize))},
      {"name offset negative", set32(f.c + 64, -1)},
      {"name not terminated inside chunk C",
       [&](auto& p) {
         // Name offsets count from T, the start of the name area within chunk C. If the chunk had
         // 200 bytes and T were 100, the offset would be 99 and the name would start at byte 199,
         // the last one. Overwriting that byte with 'x' leaves no terminator inside the chunk.
         WriteLE32(p.data() + f.c + 64, static_cast<int32_t>(cSize - 1 - ReadLE32(p.data() + f.c + 24)));
         p[f.d - 1] = 'x';
       }},
      {"M negative", set32(f.d + 24, -1)},
      {"M beyond chunk D", set32(f.d + 24, 1 << 20)},
      {"file index equal to N", set32(usedHead + 4, static_cast<int32_t>(n))},
      {"file index negative", set32(usedHead + 4, -1)},
      {"L negative", set64(f.e + 24, -1)},
      {"L beyond the file", set64(f.e + 24, huge)},
      {"S negative", set64(f.e + 32, -1)},
      {"S beyond the file", set64(f.e + 32, huge)},
      {"first offset negative", set64(f.e + 64, -1)},
      {"offsets decreasing", set64(f.e + 64 + 8, ReadLE64(good.data() + f.e + 64 + 16) + 1)},
      {"last offset beyond S", set64(f.e + 64 + 8 * n, ReadLE64(good.data() + f.e + 32) + 1)},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps earlier damage from adding up.
    std::vector<uint8_t> damaged = good;
    c.patch(damaged);
    folder.Write("iospack.zuq", damaged);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadPackIndex()) << c.what;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("iospack.zuq: the pack index is damaged"),
              std::string::npos)
        << c.what;
    EXPECT_FALSE(IsPackMode()) << c.what;
    EXPECT_EQ(OpenAndRead("spt\\sys.spt"), "loose") << c.what;  // the game goes on with loose files
  }

  // Cut at every chunk boundary, and one byte to either side.
  std::vector<size_t> cuts = {8, 64, 64 + 8 * 2 - 1};
  // Even the cut one byte past l.data of the last folder is too short, because its file is longer
  // than one byte. So each of these lengths must be refused.
  for (const SFolderLayout& l : Walk(good)) {
    for (size_t at : {l.a, l.b, l.c, l.d, l.e, l.data}) cuts.insert(cuts.end(), {at - 1, at, at + 1});
  }
  for (size_t length : cuts) {
    folder.Write("iospack.zuq", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(length)));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadPackIndex()) << length;
    ::testing::internal::GetCapturedStderr();
  }
  // The whole pack loads after all those refusals, so a failed load leaves nothing behind that
  // blocks a later one.
  folder.Write("iospack.zuq", good);
  EXPECT_TRUE(LoadPackIndex());
}

// A stream on a file that counts the bytes read through it and hands out at
// most `cap` of them, so a reader that would read a huge chunk whole fails its
// case after a few MiB instead of reading gigabytes.
struct SCountedFile {
  int fd = -1;
  // The stream's own position. Reads use pread with it, so the lseek that finds the file's end
  // cannot disturb them.
  off64_t at = 0;
  int64_t read = 0;
  int64_t cap = 0;
};

// The SCountedFile is the stream's cookie and must outlive it. The stream owns the descriptor:
// fclose closes it.
FILE* OpenCounted(const char* path, SCountedFile* file) {
  file->fd = open(path, O_RDONLY | O_CLOEXEC);
  if (file->fd < 0) return nullptr;
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
    auto* f = static_cast<SCountedFile*>(cookie);
    // Tests the requested size before reading, so one oversized request fails at once as a read
    // error.
    if (f->read + static_cast<int64_t>(size) > f->cap) return -1;
    const ssize_t got = pread(f->fd, buffer, size, f->at);
    if (got > 0) {
      f->at += got;
      f->read += got;
    }
    return got;
  };
  io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
    auto* f = static_cast<SCountedFile*>(cookie);
    const off64_t end = lseek(f->fd, 0, SEEK_END);
    const off64_t to = whence == SEEK_SET ? *offset : whence == SEEK_CUR ? f->at + *offset : end + *offset;
    if (to < 0) return -1;
    *offset = f->at = to;
    return 0;
  };
  io.close = [](void* cookie) -> int { return close(static_cast<SCountedFile*>(cookie)->fd); };
  return fopencookie(file, "rb", io);
}

// A pack whose chunk at `chunk` (0: the header) grows by `extra` bytes left as
// a hole in the file; what follows moves along, and with the header so does
// the base of the one folder. Written sparse; false when the file system
// cannot hold it.
bool WriteSpread(const char* path, std::vector<uint8_t> pack, size_t chunk, int64_t extra) {
  // Everything before end keeps its place and the rest moves up by extra. The size field is raised
  // by the same amount, so the chunk still ends where the next one begins.
  const size_t end = chunk + static_cast<size_t>(ReadLE64(pack.data() + chunk));
  WriteLE64(pack.data() + chunk, ReadLE64(pack.data() + chunk) + extra);
  if (chunk == 0) WriteLE64(pack.data() + 64, ReadLE64(pack.data() + 64) + extra);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const size_t rest = pack.size() - end;
  // Comparing with the full lengths makes a short write count as failure, too.
  const bool written = pwrite(fd, pack.data(), end, 0) == static_cast<ssize_t>(end) &&
                       pwrite(fd, pack.data() + end, rest, static_cast<off_t>(end) + extra) ==
                           static_cast<ssize_t>(rest);
  close(fd);
  return written;
}

// Chunks that claim far more than the index uses, in files of up to a tebibyte
// that are mostly holes: the reader takes only what the lookups use, and
// counts beyond what the format and the index limit allow are refused before
// anything of that size is allocated or read.
// Something other than a regular file at the pack's name is no pack, and the
// player is told which file and why; a game without any pack says nothing.
TEST(PackArchive, NamesAPackThatIsNotARegularFile) {
  // The FIFO has no writer, so a plain blocking open for reading would hang the test here instead
  // of failing it.
  struct {
    const char* what;
    std::function<bool(const char*)> place;
    const char* told;
  } cases[] = {
      {"nothing", [](const char*) { return true; }, ""},
      {"a FIFO", [](const char* path) { return mkfifo(path, 0644) == 0; },
       "iospack.zuq: the pack cannot be read (it is not a regular file); the game runs without the pack\n"},
      {"a folder", [](const char* path) { return std::filesystem::create_directories(std::string(path) + "/spt"); },
       "iospack.zuq: the pack cannot be read (Is a directory); the game runs without the pack\n"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, since the FIFO or directory would otherwise still occupy the
    // pack's name.
    CTempGameFolder folder;
    folder.Write("spt/sys.spt", "loose");
    ASSERT_TRUE(c.place("iospack.zuq")) << c.what;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadPackIndex()) << c.what;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.told) << c.what;
    EXPECT_FALSE(IsPackMode()) << c.what;
    EXPECT_EQ(OpenAndRead("spt\\sys.spt"), "loose") << c.what;
  }
}

TEST(PackArchive, ReadsOnlyWhatTheIndexUses) {
  CTempGameFolder folder;
  const std::vector<uint8_t> good = BuildPackArchive({{"f", "a", Bytes("A")}, {"f", "b", Bytes("B")}});
  const SFolderLayout f = Walk(good)[0];
  using Patch = std::function<void(std::vector<uint8_t>&)>;
  auto set64 = [](size_t at, int64_t v) -> Patch { return [=](auto& p) { WriteLE64(p.data() + at, v); }; };
  auto set32 = [](size_t at, int32_t v) -> Patch { return [=](auto& p) { WriteLE32(p.data() + at, v); }; };
  const int64_t tebibyte = int64_t{1} << 40;
  // The chunk at offset chunk grows by extra zero bytes after patch is applied. The inflated
  // counts fit into the grown chunks: 2^30 folder bases need only 8 GiB of a tebibyte, and
  // 20,000,000 hash entries 320,000,000 bytes. Checking counts against the chunk size alone would
  // therefore not refuse them.
  struct {
    const char* what;
    size_t chunk;
    int64_t extra;
    Patch patch;
    const char* refusal;  // null: the index is sound
  } cases[] = {
      {"a header of a tebibyte", 0, tebibyte, nullptr, nullptr},
      {"chunk A of 64 MiB", f.a, int64_t{64} << 20, nullptr, nullptr},
      {"chunk B of a tebibyte", f.b, tebibyte, nullptr, nullptr},
      {"chunk C of a tebibyte", f.c, tebibyte, nullptr, nullptr},
      {"chunk D of a tebibyte", f.d, tebibyte, nullptr, nullptr},
      {"a header that claims 2^30 folders", 0, tebibyte, set64(24, int64_t{1} << 30),
       "folder 1: its position disagrees with the header"},
      {"more files than the lookups reach", f.c, tebibyte, set64(f.a + 32, kPackFileLimit + 1),
       "folder 0: the file count is out of range"},
      {"hash entries beyond the index limit", f.d, tebibyte, set32(f.d + 24, 20'000'000),
       "folder 0: the index would take more than 256 MiB"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> pack = good;
    if (c.patch) c.patch(pack);
    if (!WriteSpread("iospack.zuq", pack, c.chunk, c.extra)) GTEST_SKIP() << "no sparse files here";
    SCountedFile counted;
    // The cap of 16 MiB is only an emergency stop, and even the 64 MiB chunk exceeds it. The real
    // demand is the check below that less than 1 MiB was read.
    counted.cap = int64_t{16} << 20;
    FILE* stream = OpenCounted("iospack.zuq", &counted);
    ASSERT_TRUE(stream);
    CPackIndex index;
    std::string error;
    const bool read = index.Read(stream, &error);
    EXPECT_LT(counted.read, int64_t{1} << 20) << c.what;
    if (c.refusal) {
      EXPECT_FALSE(read) << c.what;
      EXPECT_EQ(error, c.refusal) << c.what;
    } else {
      ASSERT_TRUE(read) << c.what << ": " << error;
      int64_t position = 0, size = 0;
      ASSERT_TRUE(index.Locate("f\\b", &position, &size)) << c.what;
      char byte = 0;
      EXPECT_EQ(size, 1);
      // The position counts from the start of the file and includes the hole before the data. This
      // read needs counted.fd, so it has to come before fclose.
      EXPECT_EQ(pread(counted.fd, &byte, 1, position), 1);
      EXPECT_EQ(byte, 'B') << c.what;
    }
    std::fclose(stream);
  }

  // The game goes on without a pack it cannot take, with the usual message.
  folder.Write("spt/sys.spt", "loose");
  std::vector<uint8_t> pack = good;
  set32(f.d + 24, 20'000'000)(pack);
  // An assertion instead of a skip: the loop above has already shown that this file system can
  // hold such a file.
  ASSERT_TRUE(WriteSpread("iospack.zuq", pack, f.d, tebibyte));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadPackIndex());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("iospack.zuq: the pack index is damaged (folder 0: the "
                                                          "index would take more than 256 MiB)"),
            std::string::npos);
  EXPECT_EQ(OpenAndRead("spt\\sys.spt"), "loose");
}

TEST(PackArchive, WritesFolderTreesAndListsThem) {
  CTempGameFolder folder;
  folder.Write("src/Spt/Sys.spt", "script");
  folder.Write("src/vaw/SE/click.vaw", "click");
  folder.Write("src/表示/画像.dwq", "picture");
  folder.Write("src/readme.txt", "not reachable");
  std::string error;
  std::vector<std::string> notes;
  // A file directly in the source folder has no folder part, and lookups need one. It is left out
  // with a note, and the writing still succeeds.
  ASSERT_TRUE(tools::WritePackArchive("src", "iospack.zuq", &error, &notes)) << error;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("readme.txt"), std::string::npos);
  EXPECT_FALSE(folder.Exists("iospack.zuq.tmp"));

  std::vector<tools::SPackListing> files;
  ASSERT_TRUE(tools::ListPackArchive("iospack.zuq", &files, &error)) << error;
  ASSERT_EQ(files.size(), 3u);
  // Names are stored in lower case and CP932, with '\' between nested folders, whatever their
  // spelling on disk.
  EXPECT_EQ(files[0].folder + "|" + files[0].name + "|" + std::to_string(files[0].size), "spt|sys.spt|6");
  EXPECT_EQ(files[1].folder + "|" + files[1].name + "|" + std::to_string(files[1].size), "vaw\\se|click.vaw|5");
  EXPECT_EQ(files[2].folder + "|" + files[2].name + "|" + std::to_string(files[2].size),
            Cp("表示") + "|" + Cp("画像.dwq") + "|7");

  ASSERT_TRUE(LoadPackIndex());
  EXPECT_EQ(OpenAndRead("SPT\\SYS.SPT"), "script");
  EXPECT_EQ(OpenAndRead(Cp("表示\\画像.DWQ")), "picture");

  // Both paths become "a\x.txt" in lower case, so one would hide the other. Writing must fail and
  // leave no pack under the target name.
  folder.Write("twins/A/x.txt", "1");
  folder.Write("twins/a/X.txt", "2");
  EXPECT_FALSE(tools::WritePackArchive("twins", "twins.zuq", &error, &notes));
  EXPECT_NE(error.find("same name"), std::string::npos);
  EXPECT_FALSE(folder.Exists("twins.zuq"));

  // Eight bytes are just enough to read a header size, but the size they give is far beyond the
  // file.
  folder.Write("damaged.zuq", "garbage!");
  EXPECT_FALSE(tools::ListPackArchive("damaged.zuq", &files, &error));
}

}  // namespace
}  // namespace tsumugi
