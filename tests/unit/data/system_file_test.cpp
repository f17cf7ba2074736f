/*
 * Tests the system file from both ends: through its setters and getters, and through raw bytes
 * read back from a temporary game folder. The fixture makes the "sav" folder, fixes the clock and
 * hands out objects with known flag sizes; most tests then set values, save or plant a file, load
 * it into a fresh object and compare images, message boxes and stderr. The layout table here is a
 * second statement of the format, so a change of format must be made in it too. Flag sizes have to
 * be set before two-dimensional flags are used, because they decide which bit a row and column
 * mean.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "data/CCommonSystemFile.h"
#include "data/SaveFolder.h"
#include "lib/SystemFileDump.h"
#include "support/FileSizeLimit.h"
#include "support/StandingEntries.h"
#include "support/TempGameFolder.h"
#include "support/ToolStreams.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using C = CCommonSystemFile;

// The last row of the layout table ends here: 76704 + 65568 = 142272.
constexpr int kSize = 142272;
constexpr int kSystemData = 64;  // file offset of "SYSTEM DATA"
// The eight numbers all differ, so two swapped fields of the stamp would show. The fourth is the
// day of the week counted from Sunday as 0: 1 April 2026 is a Wednesday, 3.
const SLocalTime kTime{2026, 4, 1, 3, 12, 34, 56, 789};

// The file layout, written out independently of the engine's table.
struct SLayoutRow {
  const char* name;
  // The size includes the 32-byte header, and each offset is the sum of the sizes before it, as 64
  // + 2048 = 2112 for "MES FLAG". The id is not the row number: ids jump from 1 to 5.
  int id, size, offset;
};
// The row order must match C::ESection, because a test below indexes this table with section
// numbers.
constexpr SLayoutRow kLayoutRows[] = {
    {"FILE INFO", 0, 64, 0},           {"SYSTEM DATA", 1, 2048, 64},    {"MES FLAG", 5, 32800, 2112},
    {"SYSTEMVAR", 6, 4128, 34912},     {"CGFLAG", 7, 1312, 39040},      {"SCENEFLAG", 8, 2080, 40352},
    {"FILMFLAG", 9, 16416, 42432},     {"VOICEFLAG", 10, 1056, 58848},  {"MOVIEFLAG", 11, 1056, 59904},
    {"MUSICFLAG", 12, 1056, 60960},    {"OKIKAE", 13, 6432, 62016},     {"ACHIEVEMENT", 14, 4128, 68448},
    {"TERM", 15, 4128, 72576},         {"CHARAVOICEFLAG", 16, 65568, 76704},
};

// Neither helper checks bounds: the four bytes from "at" must lie inside the string, so callers
// make sure of the size first.
int32_t Get32(const std::string& bytes, size_t at) { return ReadLE32(reinterpret_cast<const uint8_t*>(&bytes[at])); }
void Put32(std::string& bytes, size_t at, int32_t v) { WriteLE32(reinterpret_cast<uint8_t*>(&bytes[at]), v); }

// Reads the stored bit directly, past the 32-byte header, so that a setter and its checker cannot
// agree on a wrong place unnoticed. Bit 4096, for example, is bit 0 of body byte 512.
bool Bit(const C& f, C::ESection s, int k) {
  return (f.Section(s)[32 + k / 8] >> (k % 8)) & 1;  // bit k%32 of LE word k/32 is bit k%8 of byte k/8
}

// Checks that every section header in bytes is the canonical one.
void ExpectCanonicalHeaders(const std::string& bytes) {
  // Guards the reads below against a short file. A failed ASSERT leaves only this helper; the
  // calling test goes on.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kSize));
  for (const SLayoutRow& r : kLayoutRows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Get32(bytes, r.offset), r.size);
    EXPECT_EQ(Get32(bytes, r.offset + 4), r.id);
    EXPECT_EQ(bytes.substr(r.offset + 8, 8), std::string(8, '\0'));
    // Names are filled with spaces to 15 characters and closed by one zero byte: "TERM" gets 11
    // spaces. A name longer than 15 would make the count negative.
    std::string name = std::string(r.name) + std::string(15 - std::strlen(r.name), ' ') + '\0';
    EXPECT_EQ(bytes.substr(r.offset + 16, 16), name);
  }
  // The count takes in "FILE INFO" itself, one for each row of the table.
  EXPECT_EQ(Get32(bytes, 32), 14);  // section count
}

class SystemFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.MakeFolder("sav");
    folder.host.clock.SetLocalTime(kTime);
  }
  // The object is neither loaded nor set to defaults yet; each test chooses which. The sizes 64,
  // 20, 20 give widths of 2048 film, 4096 message, 512 CG and 384 movie flags, which other tests
  // rely on.
  static std::unique_ptr<C> Make() {
    auto f = std::make_unique<C>("sysfile2");
    f->SetFlagSizes(64, 20, 20);
    return f;
  }
  // A fresh object loaded from these bytes as "sav\sysfile2.sav".
  std::unique_ptr<C> LoadFrom(const std::string& bytes, int* result = nullptr) {
    // Replaces whatever file stood there, so a test can call this repeatedly with different bytes.
    folder.Write("sav/sysfile2.sav", bytes);
    auto f = Make();
    int r = f->Load(1);
    if (result) *result = r;
    return f;
  }
  std::string Saved() const { return folder.Read("sav/sysfile2.sav"); }
  const std::vector<SRecordedMessageBox>& Boxes() const { return folder.host.messageBoxes.Shown(); }

  CTempGameFolder folder;
};

TEST_F(SystemFile, MissingFileGivesDefaultsABoxAndANewFile) {
  auto f = Make();
  EXPECT_EQ(f->Load(1), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  // The expected text says sysfile.sav although the object is named sysfile2; the file written
  // below does carry the object's name.
  EXPECT_EQ(Boxes()[0].text, *Utf8ToCp932("システムファイル:sav\\sysfile.savが見つかりません"));
  EXPECT_EQ(Boxes()[0].caption, "Error");
  std::string bytes = Saved();
  ExpectCanonicalHeaders(bytes);
  // The image in memory must already hold the stamp and counter that went to disk, not the values
  // from before the save.
  EXPECT_EQ(std::memcmp(bytes.data(), f->Image(), kSize), 0);
  EXPECT_EQ(Get32(bytes, kSystemData + 92), 1);  // the defaults were saved once

  auto quiet = Make();
  // The first Load has just written this file; left in place, it would be found and the second
  // object would not take the missing-file path.
  std::remove("sav/sysfile2.sav");
  EXPECT_EQ(quiet->Load(0), 0);
  // Still the one box of the first Load: with argument 0 a missing file returns 0 without a box.
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SystemFile, EverySystemDataDefault) {
  struct SField {
    int offset, value;
  } fields[] = {
      {32, 2026}, {36, 4},    {40, 1},    {44, 3},    {48, 12},   {52, 34},   {56, 56},   {60, 789},
      {72, 800},  {76, 600},  {80, 16},   {96, 30},   {100, 70},  {104, 60},  {108, 80},  {112, 60},
      {116, 80},  {120, 70},  {124, 80},  {128, 1},   {132, 1},   {136, 2},   {176, 90},  {180, 90},
      {184, 90},  {188, 90},  {192, 1},   {196, 1},   {200, 1},   {204, 1},   {212, 90},  {216, 1},
      {220, 50},  {1936, 2},  {1940, 0},  {1944, 2},  {1968, 90}, {1972, 1},
  };
  // Everything else in the section is zero, apart from the font face.
  std::string expected(2048, '\0');
  for (const SField& field : fields) Put32(expected, field.offset, field.value);
  // Overwrites just the length of the name, so the rest of the font field is still expected to be
  // zero.
  expected.replace(256, FixedText(EFixedText::kDefaultFontFace).size(), FixedText(EFixedText::kDefaultFontFace));
  // Pins the constant to a literal. Without this the expected and actual face could both come from
  // the same changed text and still agree.
  EXPECT_EQ(FixedText(EFixedText::kDefaultFontFace), *Utf8ToCp932("ＭＳ ゴシック"));

  auto f = Make();
  f->SetDefault();
  std::string actual(reinterpret_cast<const char*>(f->SystemData()), 2048);
  // Starts after the header, and reports each differing word by its offset instead of stopping at
  // the first.
  for (int offset = 32; offset < 2048; offset += 4) {
    if (Get32(actual, offset) != Get32(expected, offset)) ADD_FAILURE() << "offset " << offset;
  }
  EXPECT_EQ(f->GetInt(C::kWindowOptionOffset), 0);
  EXPECT_EQ(f->GetInt(C::kAutoSpeedOffset), 50);
  EXPECT_EQ(ReadLE32(f->Section(C::kFileInfo) + 32), 14);
  // Sections 0 and 1 have non-zero defaults and were checked above; from here on a default body is
  // nothing but zero bytes.
  for (int s = 2; s < C::kSectionCount; ++s) {
    const uint8_t* body = f->Section(static_cast<C::ESection>(s)) + 32;
    int bytes = kLayoutRows[s].size - 32;
    EXPECT_EQ(std::count(body, body + bytes, 0), bytes) << kLayoutRows[s].name;
  }
}

// Widths come from sharing a fixed number of bits among the rows. Film, message and CG widths are
// the largest power of two that fits: 131072 / 100 is 1310, so 1024. Movie widths are the largest
// multiple of 32: 8192 / 20 is 409, so 384. Counts of zero or less, and CG or movie counts of 257,
// give width 0, which leaves no valid column.
TEST_F(SystemFile, FlagSizesFollowTheRoundingTable) {
  struct SCase {
    int scripts, cgRows, movieRows;
    int film, message, cg, movie;
  } cases[] = {
      {64, 20, 20, 2048, 4096, 512, 384},     {1, 1, 1, 131072, 262144, 8192, 8192},
      {2, 2, 256, 65536, 131072, 4096, 32},   {3, 3, 3, 32768, 65536, 2048, 2720},
      {5, 5, 200, 16384, 32768, 2048, 32},    {9, 6, 7, 8192, 16384, 1024, 1152},
      {17, 10, 20, 4096, 8192, 1024, 384},    {33, 11, 20, 2048, 4096, 512, 384},
      {65, 21, 20, 1024, 2048, 256, 384},     {128, 40, 20, 1024, 2048, 256, 384},
      {129, 41, 20, 512, 1024, 128, 384},     {256, 81, 20, 512, 1024, 64, 384},
      {100, 160, 20, 1024, 2048, 64, 384},    {64, 161, 20, 2048, 4096, 32, 384},
      {64, 256, 20, 2048, 4096, 32, 384},     {0, 0, 0, 0, 0, 0, 0},
      {-5, -1, -1, 0, 0, 0, 0},               {64, 257, 257, 2048, 4096, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scripts << " " << c.cgRows << " " << c.movieRows);
    C f("sysfile2");
    f.SetFlagSizes(c.scripts, c.cgRows, c.movieRows);
    EXPECT_EQ(f.FilmWidth(), c.film);
    EXPECT_EQ(f.MessageWidth(), c.message);
    EXPECT_EQ(f.CgWidth(), c.cg);
    EXPECT_EQ(f.MovieWidth(), c.movie);
    // Every cell the bounds let through lies inside its array.
    EXPECT_LE(int64_t{c.cgRows > 0 ? c.cgRows : 0} * c.cg, 10240);
    // The limits are the section bodies in bits, here (1056 - 32) * 8 = 8192. Negative counts are
    // taken as 0 rows, since they admit no cell.
    EXPECT_LE(int64_t{c.movieRows > 0 ? c.movieRows : 0} * c.movie, 8192);
    EXPECT_LE(int64_t{c.scripts > 0 ? c.scripts : 0} * c.message, 262144);
  }
}

// A cell is bit row * width + column of its section. Both ends are tried: cell (1, 0), which shows
// the width, and the last cell, which for CG is 20 * 512 - 1 = 10239, the final bit of the array.
TEST_F(SystemFile, TwoDimensionalFlagsUseRowTimesWidth) {
  struct SCase {
    const char* name;
    C::ESection section;
    // These must agree with the sizes Make() sets, or the bit positions and the out-of-range cells
    // below are wrong.
    int rows, width;
    std::function<void(C&, int, int)> set;
    std::function<int(const C&, int, int)> check;
  } cases[] = {
      {"CG", C::kCgFlag, 20, 512, [](C& f, int r, int c) { f.SetCGFlag(r, c); },
       [](const C& f, int r, int c) { return f.CheckCGFlag(r, c); }},
      {"film", C::kFilmFlag, 64, 2048, [](C& f, int r, int c) { f.SetFilmFlag(r, c); },
       [](const C& f, int r, int c) { return f.CheckFilmFlag(r, c); }},
      {"message", C::kMesFlag, 64, 4096, [](C& f, int r, int c) { f.SetMesFlag(r, c); },
       [](const C& f, int r, int c) { return f.CheckMesFlag(r, c); }},
      {"movie", C::kMovieFlag, 20, 384, [](C& f, int r, int c) { f.SetMovieFlag(r, c); },
       [](const C& f, int r, int c) { return f.CheckMovieFlag(r, c); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = Make();
    f->SetDefault();
    c.set(*f, 1, 0);
    c.set(*f, c.rows - 1, c.width - 1);
    EXPECT_TRUE(Bit(*f, c.section, c.width));
    EXPECT_TRUE(Bit(*f, c.section, c.rows * c.width - 1));
    EXPECT_EQ(c.check(*f, 1, 0), 1);
    EXPECT_EQ(c.check(*f, 0, c.width), 0);  // the same bit, but the column is out of range
    EXPECT_EQ(c.check(*f, 0, 0), 0);
    // The whole image is compared afterwards, so a write that strays into another section is
    // caught as well as one in this section.
    std::vector<uint8_t> before(f->Image(), f->Image() + kSize);
    for (auto [r, col] : {std::pair{-1, 0}, {0, -1}, {c.rows, 0}, {0, c.width}, {-1, -1}}) {
      c.set(*f, r, col);
      EXPECT_EQ(c.check(*f, r, col), 0);
    }
    EXPECT_EQ(std::memcmp(before.data(), f->Image(), kSize), 0);
  }
}

// Uses the highest valid index of several tables, then the first one past each, so an array size
// that is off by one in either direction fails.
TEST_F(SystemFile, TablesKeepTheirLayoutAndBounds) {
  auto f = Make();
  f->SetDefault();
  f->SetVoiceFlag(255);
  f->SetAchievement(1023, -7);
  f->SetTermFlag(5, 1);
  f->SetTermFlag2(5, 1);
  f->SetTermFlag2(6, 1);
  f->SetTermFlag2(6, 0);
  // 0x7FFFF is the last bit of the section: 65536 body bytes hold 524288 bits.
  f->SetCharaVoiceFlag(0x7FFFF, 1);
  f->SetCharaVoiceFlag(3, 1);
  f->SetCharaVoiceFlag(3, 0);
  EXPECT_EQ(ReadLE32(f->Section(C::kVoiceFlag) + 32 + 4 * 255), 1);
  EXPECT_EQ(ReadLE32(f->Section(C::kAchievement) + 32 + 4 * 1023), -7);
  // The two term flags share one word: the first is bit 0 and the second bit 1, so both together
  // read 3. Word 6 had its second flag set and cleared again, hence 0.
  EXPECT_EQ(ReadLE32(f->Section(C::kTerm) + 32 + 4 * 5), 3);
  EXPECT_EQ(ReadLE32(f->Section(C::kTerm) + 32 + 4 * 6), 0);
  EXPECT_TRUE(Bit(*f, C::kCharaVoiceFlag, 0x7FFFF));
  EXPECT_EQ(f->CheckVoiceFlag(255), 1);
  EXPECT_EQ(f->GetAchievement(1023), -7);
  EXPECT_EQ(f->CheckTermFlag(5), 1);
  EXPECT_EQ(f->CheckTermFlag2(5), 1);
  EXPECT_EQ(f->CheckTermFlag2(6), 0);
  EXPECT_EQ(f->CheckCharaVoiceFlag(0x7FFFF), 1);
  EXPECT_EQ(f->CheckCharaVoiceFlag(3), 0);

  // A voice flag is any non-zero word, as a loaded file may hold it.
  WriteLE32(f->Section(C::kVoiceFlag) + 32 + 4 * 9, 0x100);
  EXPECT_EQ(f->CheckVoiceFlag(9), 1);

  // Every index just outside, and every negative one, changes nothing and reads as 0.
  std::vector<uint8_t> before(f->Image(), f->Image() + kSize);
  struct SOutside {
    // One index for each group of tables with the same number of entries. The limits follow from
    // the bodies: 1024 / 4 = 256 voice or music words, 6400 / 64 = 100 okikae entries, 4096 / 4 =
    // 1024 achievement or term words.
    int small, packed, okikae, large, charaVoice;
  } outside[] = {{-1, -1, -1, -1, -1},
                 {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
                 {256, 72, 100, 1024, 0x80000}};
  for (const SOutside& o : outside) {
    SCOPED_TRACE(o.small);
    f->SetVoiceFlag(o.small);
    EXPECT_EQ(f->AddMusicCount(o.small), 0);
    f->SetPackedValue(o.packed, 5);
    f->SetOkikae(o.okikae, "x");
    f->SetAchievement(o.large, 1);
    f->SetTermFlag(o.large, 1);
    f->SetTermFlag2(o.large, 1);
    f->SetCharaVoiceFlag(o.charaVoice, 1);
    EXPECT_EQ(f->CheckVoiceFlag(o.small), 0);
    EXPECT_EQ(f->CheckMusicFlag(o.small), 0);
    EXPECT_EQ(f->GetPackedValue(o.packed), 0);
    // The okikae getter returns a pointer, so out of range it gives null and not 0; callers have
    // to check it.
    EXPECT_EQ(f->GetOkikae(o.okikae), nullptr);
    EXPECT_EQ(f->GetAchievement(o.large), 0);
    EXPECT_EQ(f->CheckTermFlag(o.large), 0);
    EXPECT_EQ(f->CheckTermFlag2(o.large), 0);
    EXPECT_EQ(f->CheckCharaVoiceFlag(o.charaVoice), 0);
  }
  f->SetInt(28, 5);    // a header, not a field
  // A field needs four whole bytes: 2045 + 4 passes 2048, so 2044 is the last offset that fits.
  f->SetInt(2045, 5);  // past the section
  EXPECT_EQ(f->GetInt(2045), 0);
  EXPECT_EQ(std::memcmp(before.data(), f->Image(), kSize), 0);
}

TEST_F(SystemFile, MusicCounterStopsAt9999) {
  auto f = Make();
  f->SetDefault();
  EXPECT_EQ(f->CheckMusicFlag(4), 0);
  EXPECT_EQ(f->AddMusicCount(4), 1);
  EXPECT_EQ(f->CheckMusicFlag(4), 1);
  // Written straight into the section to reach the limit without thousands of calls. The next
  // count gives 9999, and the one after leaves it there.
  WriteLE32(f->Section(C::kMusicFlag) + 32 + 4 * 4, 9998);
  EXPECT_EQ(f->AddMusicCount(4), 9999);
  EXPECT_EQ(f->AddMusicCount(4), 9999);
  // A damaged file's counter beyond the limit (here the largest int32) stays as it is.
  WriteLE32(f->Section(C::kMusicFlag) + 32 + 4 * 5, 2147483647);
  EXPECT_EQ(f->AddMusicCount(5), 2147483647);
}

TEST_F(SystemFile, PackedValuesAreSignedFiveBits) {
  auto f = Make();
  f->SetDefault();
  // Six values share a word, so 0 and 5 are the ends of the first word, 6 starts the second and 71
  // is the last valid index. 20 is binary 10100; its top bit is the sign, so it reads back as 20 -
  // 32 = -12.
  for (int n : {0, 5, 6, 40, 71}) {
    SCOPED_TRACE(n);
    f->SetPackedValue(n, 20);
    EXPECT_EQ(f->GetPackedValue(n), -12);
  }
  f->SetPackedValue(7, 15);
  f->SetPackedValue(8, -16);
  f->SetPackedValue(9, 33);  // only the low five bits
  EXPECT_EQ(f->GetPackedValue(7), 15);
  EXPECT_EQ(f->GetPackedValue(8), -16);
  EXPECT_EQ(f->GetPackedValue(9), 1);
  EXPECT_EQ(f->GetPackedValue(10), 0);
  // Word n / 6 at bit (n mod 6) * 5: value 5 is bits 25-29 of word 0, value 7 bits 5-9 of word 1.
  EXPECT_EQ(static_cast<uint32_t>(f->GetInt(C::kPackedValuesOffset)), (20u << 0) | (20u << 25));
  // Slots 6 to 9 in order: 20 from the loop, 15, then -16 kept as 16, then 33 cut to 1. Each stays
  // within its own five bits and leaves its neighbours alone.
  EXPECT_EQ(static_cast<uint32_t>(f->GetInt(C::kPackedValuesOffset + 4)), 20u | 15u << 5 | 16u << 10 | 1u << 15);
}

TEST_F(SystemFile, OkikaeKeepsAtMost32Bytes) {
  auto f = Make();
  f->SetDefault();
  std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  // Fills the 64-byte entry with a visible byte, so the checks below can tell which bytes the
  // setter wrote.
  std::memset(f->GetOkikae(99), 'z', 64);
  f->SetOkikae(99, forty.c_str());
  std::string entry(f->GetOkikae(99), 64);
  // The 40 characters are cut to 32 and followed by two zero bytes. Bytes 34 to 63 keep their old
  // content, so an entry must be read as a string, not compared whole.
  EXPECT_EQ(entry.substr(0, 34), forty.substr(0, 32) + std::string(2, '\0'));
  EXPECT_EQ(entry.substr(34), std::string(30, 'z'));
  f->SetOkikae(0, "abc");
  // A null name leaves the entry as it was instead of clearing it.
  f->SetOkikae(0, nullptr);
  EXPECT_STREQ(f->GetOkikae(0), "abc");
  EXPECT_EQ(reinterpret_cast<uint8_t*>(f->GetOkikae(1)), f->Section(C::kOkikae) + 32 + 64);
}

TEST_F(SystemFile, SaveStampsTimeAndCountsAndRoundTrips) {
  auto f = Make();
  // No file exists yet, so this also writes the defaults and brings the save counter to 1.
  f->Load(0);
  f->SetMesFlag(3, 7);
  f->SetPackedValue(2, -3);
  f->SetOkikae(4, "name");
  f->SetInt(C::kWindowXOffset, 120);
  f->SetInt(C::kWindowYOffset, -40);
  f->CreateGUID(1);
  folder.host.clock.SetLocalTime({2030, 12, 31, 2, 23, 59, 58, 999});
  ASSERT_EQ(f->Save(1), 1);
  EXPECT_TRUE(Boxes().empty());
  std::string bytes = Saved();
  ExpectCanonicalHeaders(bytes);
  const int expected[] = {2030, 12, 31, 2, 23, 59, 58, 999};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Get32(bytes, kSystemData + 32 + 4 * i), expected[i]);
  EXPECT_EQ(Get32(bytes, kSystemData + 92), 2);  // once by Load's first file, once now

  auto again = Make();
  ASSERT_EQ(again->Load(1), 1);
  // Loading must not touch the stamp or the counter, or the images would differ.
  EXPECT_EQ(std::memcmp(again->Image(), f->Image(), kSize), 0);
  int pair[2];
  EXPECT_EQ(again->GetDataPair(pair), 1);
  // The pair is the window position, x first, with the negative y kept.
  EXPECT_EQ(pair[0], 120);
  EXPECT_EQ(pair[1], -40);
  EXPECT_EQ(again->CheckMesFlag(3, 7), 1);
}

TEST_F(SystemFile, OrgCopyIsUsedWithoutABox) {
  auto source = Make();
  source->SetDefault();
  source->SetInt(C::kMusicVolumeOffset, 11);
  ASSERT_EQ(source->Save(0), 1);
  folder.Write("sav/sysfile2.org", Saved());
  // With the .sav gone, only the .org copy is left to find.
  std::remove("sav/sysfile2.sav");

  auto f = Make();
  EXPECT_EQ(f->Load(1), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(f->GetInt(C::kMusicVolumeOffset), 11);
  // Unlike the missing-file path, loading from the .org copy writes no .sav; that waits for the
  // next save.
  EXPECT_FALSE(folder.Exists("sav/sysfile2.sav"));
}

// Damaged files: each is a sound file with three marked values (a setting in
// section 2, an achievement in section 12, a voice-heard bit in section 14)
// changed one way.
TEST_F(SystemFile, DamagedFilesNeverReadOutsideAndKeepDefaults) {
  auto source = Make();
  source->SetDefault();
  source->SetInt(C::kMusicVolumeOffset, 11);
  source->SetAchievement(0, 22);
  source->SetCharaVoiceFlag(0, 1);
  ASSERT_EQ(source->Save(0), 1);
  const std::string good = Saved();
  // One case cuts the file at this offset, just before the music volume, so that field falls back
  // to its default of 90.
  const int musicAt = kSystemData + C::kMusicVolumeOffset;

  // Section numbers in the case names count from 1 and are not ids: section 12 is "ACHIEVEMENT",
  // with id 14. The expected values are either the marked ones (11, 22, 1) or the defaults (90, 0,
  // 0), depending on whether that part of the file could still be read.
  struct SCase {
    const char* what;
    std::function<void(std::string&)> damage;
    int music, achievement, voiceHeard;
    // True when the load must name the damage on stderr and the next save must first keep a copy.
    bool reported;
  } cases[] = {
      {"sound", [](std::string&) {}, 11, 22, 1, false},
      {"count 5", [](std::string& b) { Put32(b, 32, 5); }, 11, 0, 0, true},
      {"count 5, the file ends after section 5",
       [](std::string& b) {
         Put32(b, 32, 5);
         // 40352 is exactly where the fifth section ends, so count and length agree. The file
         // counts as whole with fewer sections, and the rest take defaults without a report.
         b.resize(40352);
       },
       11, 0, 0, false},
      {"count 20", [](std::string& b) { Put32(b, 32, 20); }, 11, 22, 1, true},
      {"count with its sign bit flipped", [](std::string& b) { Put32(b, 32, 14 | INT32_MIN); }, 11, 22, 1, true},
      {"section 2 oversized",
       [](std::string& b) {
         Put32(b, kSystemData, 2048 + 100);
         // The inserted bytes move the later sections by 100, so they are found only by following
         // the size in the file, not the usual offsets.
         b.insert(kSystemData + 2048, std::string(100, '\xEE'));
       },
       11, 22, 1, true},
      {"last section oversized",
       [](std::string& b) {
         Put32(b, 76704, 65568 + 300);
         b.append(300, '\xEE');
       },
       11, 22, 1, true},
      {"section 2 size 0",
       [](std::string& b) {
         Put32(b, kSystemData, 0);
         // Only the four bytes of the size word remain, so the next section starts at 68. The
         // settings are lost, but everything after them is still read.
         b.erase(kSystemData + 4, 2044);
       },
       90, 22, 1, true},
      {"section 2 short",
       [](std::string& b) {
         Put32(b, kSystemData, 1000);
         // The first 1000 bytes stay and include the music volume, so 11 survives.
         b.erase(kSystemData + 1000, 1048);
       },
       11, 22, 1, true},
      {"section 2 size beyond the file", [](std::string& b) { Put32(b, kSystemData, 0x7FFFFFFF); }, 11, 22, 1, true},
      {"FILE INFO size 0", [](std::string& b) { Put32(b, 0, 0); }, 11, 22, 1, true},
      // One flipped bit in a size: the sections stand at their own places.
      {"section 2 size with a bit flipped", [](std::string& b) { Put32(b, kSystemData, 2048 ^ 0x400); }, 11, 22, 1, true},
      {"section 3 size with a bit flipped", [](std::string& b) { Put32(b, 2112, 32800 ^ 0x10); }, 11, 22, 1, true},
      {"section 12 size with its sign bit flipped", [](std::string& b) { Put32(b, 68448, 4128 | INT32_MIN); },
       11, 22, 1, true},
      {"cut inside section 12", [](std::string& b) { b.resize(70000); }, 11, 22, 0, true},
      {"cut inside section 2", [musicAt](std::string& b) { b.resize(musicAt); }, 90, 0, 0, true},
      {"cut in a size", [](std::string& b) { b.resize(2114); }, 11, 0, 0, true},
      {"empty", [](std::string& b) { b.clear(); }, 90, 0, 0, true},
      {"trailing bytes", [](std::string& b) { b.append(1000, 'x'); }, 11, 22, 1, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    ::testing::internal::CaptureStderr();
    int result = -1;
    auto f = LoadFrom(bytes, &result);
    std::string err = ::testing::internal::GetCapturedStderr();
    // A damaged file still counts as loaded: the result is 1 and no box appears, unlike a missing
    // file.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(f->GetInt(C::kMusicVolumeOffset), c.music);
    EXPECT_EQ(f->GetAchievement(0), c.achievement);
    EXPECT_EQ(f->CheckCharaVoiceFlag(0), c.voiceHeard);
    EXPECT_EQ(err.find("system file sav\\sysfile2.sav is damaged: ") != std::string::npos, c.reported) << err;
    // Whatever was read, the next save writes the whole file with its own
    // headers; a file not read whole is kept beside it first, and that is said once.
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(f->Save(0), 1);
    // The second save must neither copy nor report again; the find and rfind comparison below
    // checks that the message came once.
    ASSERT_EQ(f->Save(0), 1);
    err = ::testing::internal::GetCapturedStderr();
    ExpectCanonicalHeaders(Saved());
    ASSERT_EQ(folder.Exists("sav/sysfile2.sav.bad"), c.reported);
    if (!c.reported) continue;
    EXPECT_EQ(folder.Read("sav/sysfile2.sav.bad"), bytes);
    const std::string kept = "the old file is kept as sav\\sysfile2.sav.bad";
    EXPECT_NE(err.find(kept), std::string::npos) << err;
    EXPECT_EQ(err.find(kept), err.rfind(kept)) << err;
    // The copy must go before the next case. "count 5" leaves one, and the case after it expects
    // none.
    std::filesystem::remove("sav/sysfile2.sav.bad");
  }
}

// A flipped bit in the size of "SYSTEM DATA" loses none of the sections after
// it: read marks, system variables and CG flags come back, and the save at the
// end writes them again, the damaged file kept beside it.
TEST_F(SystemFile, FlippedSizeBitLosesNoLaterSection) {
  auto source = Make();
  source->SetDefault();
  source->SetMesFlag(3, 7);
  WriteLE32(source->Section(C::kSystemVar) + C::kHeaderSize + 4 * 5, 1234);
  source->SetCGFlag(2, 9);
  ASSERT_EQ(source->Save(0), 1);
  std::string bytes = Saved();
  // 2048 ^ 0x10 is 2064, so following this size would look for the next header 16 bytes too late.
  Put32(bytes, kSystemData, 2048 ^ 0x10);

  ::testing::internal::CaptureStderr();
  auto f = LoadFrom(bytes);
  EXPECT_EQ(f->CheckMesFlag(3, 7), 1);
  EXPECT_EQ(ReadLE32(f->Section(C::kSystemVar) + C::kHeaderSize + 4 * 5), 1234);
  EXPECT_EQ(f->CheckCGFlag(2, 9), 1);
  ASSERT_EQ(f->Save(0), 1);
  ::testing::internal::GetCapturedStderr();
  auto again = LoadFrom(Saved());
  EXPECT_EQ(again->CheckMesFlag(3, 7), 1);
  EXPECT_EQ(ReadLE32(again->Section(C::kSystemVar) + C::kHeaderSize + 4 * 5), 1234);
  EXPECT_EQ(again->CheckCGFlag(2, 9), 1);
  // Still the bytes from before the repair: neither the save nor the second load replaced the
  // copy.
  EXPECT_EQ(folder.Read("sav/sysfile2.sav.bad"), bytes);
}

// A damaged file whose copy cannot be made whole beside it (a folder or a
// read-only file at the copy's name, a disk that fills during the copy) is
// never written over: it stays byte for byte, nothing calls it kept, the
// player is told once in the box, and no later save of the session writes
// it. What stood at the copy's name stays too.
TEST_F(SystemFile, DamagedFileWithoutAWholeCopyIsNeverWrittenOver) {
  auto source = Make();
  source->SetDefault();
  ASSERT_EQ(source->Save(0), 1);
  // A sound file with 1000 bytes after its last section: everything can be read, but the file is
  // not as it should be, so a save has to keep a copy first.
  const std::string damaged = Saved() + std::string(1000, 'x');
  struct SCase {
    const char* what;
    std::function<void()> place;  // what stands at the copy's name
    const char* cause;
    const char* told;  // the cause as the box gives it
  } cases[] = {
      {"a folder at the copy's name", [this] { folder.MakeFolder("sav/sysfile2.sav.bad/inside"); },
       "renaming over the old file failed: Is a directory", "前のファイルと差し替えられませんでした(フォルダです)"},
      {"a read-only file at the copy's name",
       [this] {
         folder.Write("sav/sysfile2.sav.bad", "an older copy");
         ASSERT_EQ(chmod("sav/sysfile2.sav.bad", 0444), 0);
       },
       "replacing the old file failed: the file is read-only",
       "前のファイルを置き換えられませんでした(ファイルが読み取り専用です)"},
      {"a disk that fills during the copy", [] {}, "writing failed: File too large",
       "書き込めませんでした(ファイルが大きすぎます)"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case placed, which may be a folder with something in it.
    std::filesystem::remove_all("sav/sysfile2.sav.bad");
    const size_t boxes = Boxes().size();
    c.place();
    const std::string before = testing::EntrySnapshot("sav/sysfile2.sav.bad");
    ::testing::internal::CaptureStderr();
    // Runs before the size limit is set, because it writes the damaged file itself.
    auto f = LoadFrom(damaged);
    int first = -1, second = -1;
    {
      std::optional<testing::CFileSizeLimit> full;
      // 64 KiB is less than the 143272 bytes to copy, so the copy fails partway. The limit ends
      // with this block.
      if (std::string_view(c.what).find("fills") != std::string_view::npos) full.emplace(64 * 1024);
      first = f->Save(0);
    }
    // The disk has room again, yet this save must refuse too: the object remembers that no whole
    // copy could be made.
    second = f->Save(1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Saved(), damaged);
    EXPECT_EQ(testing::EntrySnapshot("sav/sysfile2.sav.bad"), before);
    EXPECT_FALSE(folder.Exists("sav/sysfile2.sav.bad.tmp"));
    EXPECT_EQ(err.find("the old file is kept"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("no whole copy of sav\\sysfile2.sav could be kept as sav\\sysfile2.sav.bad (") +
                       c.cause + "): it is left as it is, and not saved"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("sav\\sysfile2.sav is not saved: no whole copy of it could be kept"), std::string::npos) << err;
    // One box for both saves together. Boxes add up over the cases, hence the count taken at the
    // start of each.
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Cp932ToUtf8Lossy(Boxes().back().text),
              std::string("sav\\sysfile2.savの控えをsav\\sysfile2.sav.badとして残せませんでした(") + c.told +
                  ")\nこのファイルには書き込まず、そのまま残します");
  }
}

// A damaged file far larger than a system file is kept whole, not cut where
// its read stopped, and what follows its sections is counted whole.
TEST_F(SystemFile, DamagedFileIsKeptWholeWhateverItsSize) {
  auto source = Make();
  source->SetDefault();
  ASSERT_EQ(source->Save(0), 1);
  std::string damaged = Saved();
  // The byte pattern varies, so a missing or misplaced stretch would not match. 17 MiB is far
  // beyond the 142272 bytes of a system file.
  for (size_t i = 0; damaged.size() < (size_t{17} << 20); ++i) damaged += static_cast<char>(i * 131 / 7);
  ::testing::internal::CaptureStderr();
  auto f = LoadFrom(damaged);
  ASSERT_EQ(f->Save(0), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // EXPECT_TRUE with the size alone keeps a failure from printing both files of 17 MiB.
  EXPECT_TRUE(folder.Read("sav/sysfile2.sav.bad") == damaged) << "the copy has " << folder.Read("sav/sysfile2.sav.bad").size() << " bytes";
  EXPECT_NE(err.find(std::to_string(damaged.size() - kSize) + " bytes follow the last section"), std::string::npos)
      << err;
  EXPECT_NE(err.find("the old file is kept as sav\\sysfile2.sav.bad"), std::string::npos) << err;
  ExpectCanonicalHeaders(Saved());
}

// A save folder under the user's folders is named in messages in the host's
// form, never half '/' and half '\'.
TEST_F(SystemFile, MessagesNameAHostSaveFolderInTheHostsForm) {
  const std::string docs = folder.Path() + "/docs";
  folder.host.folders.documents = docs;
  // A plain file at the folder's place makes both reading and writing there fail.
  folder.Write("docs/Maker/sav", "a file where the save folder belongs");
  SetSaveFolderType(1);
  SetSaveCompanyFolder("Maker");
  SetSaveGameFolder(nullptr);
  auto f = Make();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(f->Load(1), 0);
  EXPECT_EQ(f->Save(1), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // One box from Load and one from Save; a failed write of the defaults inside Load must not add a
  // third.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, *Utf8ToCp932("システムファイル:" + docs + "/Maker/sav/sysfile.savが見つかりません"));
  EXPECT_EQ(Boxes()[1].text, *Utf8ToCp932("システムファイル:" + docs + "/Maker/sav/sysfile.savがsaveできませんでした"));
  // Stderr names the real file, sysfile2.sav, while the boxes above carry the fixed name
  // sysfile.sav.
  EXPECT_NE(err.find("open error:" + docs + "/Maker/sav/sysfile2.sav\n"), std::string::npos) << err;
  EXPECT_NE(err.find("cannot write " + docs + "/Maker/sav/sysfile2.sav: "), std::string::npos) << err;
  EXPECT_EQ(err.find('\\'), std::string::npos) << err;
}

TEST_F(SystemFile, FailedSaveKeepsTheOldFileAndReports) {
  auto f = Make();
  f->Load(0);
  const std::string old = Saved();
  const std::string notSaved = *Utf8ToCp932("システムファイル:sav\\sysfile.savがsaveできませんでした");

  // No temporary file can be made: the old file stays, byte for byte.
  folder.MakeFolder("sav/sysfile2.sav.tmp");
  // Set to the largest int32 so that the next save wraps it.
  f->SetInt(C::kSaveCounterOffset, 0x7FFFFFFF);
  std::vector<uint8_t> before(f->Image(), f->Image() + kSize);
  folder.host.clock.SetLocalTime({2031, 1, 2, 4, 5, 6, 7, 8});
  EXPECT_EQ(f->Save(0), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(f->Save(1), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, notSaved);
  EXPECT_EQ(Boxes()[0].caption, "Error");
  EXPECT_EQ(Saved(), old);
  // In memory only the time stamp and the counter moved (the counter wraps
  // rather than overflowing).
  EXPECT_EQ(f->GetInt(C::kSaveYearOffset), 2031);
  // Two failed saves were counted: the first wraps 2147483647 to -2147483648, the second adds one
  // more.
  EXPECT_EQ(f->GetInt(C::kSaveCounterOffset), -2147483647);
  for (int i = 0; i < kSize; ++i) {
    // The stamp is eight words from offset 32 of "SYSTEM DATA" and the counter one word at 92; a
    // change in any other byte of the image is an error.
    bool stamp = i >= kSystemData + 32 && i < kSystemData + 64;
    bool counter = i >= kSystemData + 92 && i < kSystemData + 96;
    if (!stamp && !counter && before[i] != f->Image()[i]) ADD_FAILURE() << "byte " << i << " changed";
  }

  // The target is a folder: the rename fails and no temporary file is left.
  std::filesystem::remove("sav/sysfile2.sav.tmp");
  std::filesystem::remove("sav/sysfile2.sav");
  folder.MakeFolder("sav/sysfile2.sav/inside");
  EXPECT_EQ(f->Save(1), 0);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_TRUE(folder.Exists("sav/sysfile2.sav/inside"));
  EXPECT_FALSE(folder.Exists("sav/sysfile2.sav.tmp"));
}

// With argument 1 an identifier is made only if there is none yet: 1 means made, 0 means the old
// one was kept. Argument 0 replaces it regardless. The id pointer looks into the object's own
// image, so it shows each change.
TEST_F(SystemFile, CreateGUIDMakesARandomIdentifierOnce) {
  auto f = Make();
  f->SetDefault();
  const uint8_t* id = f->SystemData() + C::kInstallIdOffset;
  EXPECT_EQ(f->CreateGUID(1), 1);
  std::vector<uint8_t> first(id, id + 16);
  EXPECT_NE(std::count(first.begin(), first.end(), 0), 16);
  EXPECT_EQ(first[7] >> 4, 4);        // version 4, in the high half of the third part (stored little-endian)
  EXPECT_EQ(first[8] & 0xC0, 0x80);  // the standard variant
  EXPECT_EQ(f->CreateGUID(1), 0);
  EXPECT_EQ(std::vector<uint8_t>(id, id + 16), first);
  EXPECT_EQ(f->CreateGUID(0), 1);
  EXPECT_NE(std::vector<uint8_t>(id, id + 16), first);
}

TEST_F(SystemFile, DumpListsSectionsFieldsAndBits) {
  auto f = Make();
  f->Load(0);
  f->SetCGFlag(2, 5);
  f->SetCharaVoiceFlag(9, 1);
  f->SetCharaVoiceFlag(10, 1);
  ASSERT_EQ(f->Save(0), 1);
  std::string path = folder.Path() + "/sav/sysfile2.sav";

  auto dump = [](const std::string& file, std::string* err) {
    return testing::RunWithStreams([&](FILE* out, FILE* errors) { return tools::DumpSystemFile(file, out, errors); }, err);
  };
  std::string err;
  auto [result, out] = dump(path, &err);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(err, "");
  // The columns are the row counted from 1, the name, the id, the size and the offset.
  EXPECT_NE(out.find("14  CHARAVOICEFLAG     16   65568   76704\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  musicVolume            90\n"), std::string::npos);
  EXPECT_NE(out.find("  fontFace               \"ＭＳ ゴシック\"\n"), std::string::npos);
  EXPECT_NE(out.find("  CGFLAG           1 of 10240 bits set\n"), std::string::npos);
  EXPECT_NE(out.find("  CHARAVOICEFLAG   2 of 524288 bits set\n"), std::string::npos);
  EXPECT_EQ(out.find("expected"), std::string::npos);
  // Every named field is inside the body and they do not overlap.
  int end = 32;
  // Fields must be listed by rising offset. Gaps between them are allowed, but one that starts
  // before the previous one ends fails.
  for (const tools::SSystemFieldName& field : tools::SystemFieldNames()) {
    EXPECT_GE(field.offset, end) << field.name;
    end = field.offset + field.size;
  }
  EXPECT_LE(end, 2048);

  // 3000 falls inside "MES FLAG", which runs from 2112 to 34912. That section is still listed,
  // with its full size, and the first one reported as absent is the fourth.
  std::string cut = folder.Read("sav/sysfile2.sav").substr(0, 3000);
  folder.Write("sav/cut.sav", cut);
  std::tie(result, out) = dump(folder.Path() + "/sav/cut.sav", &err);
  EXPECT_EQ(result, 1);
  EXPECT_NE(err.find("is 3000 bytes, not the 142272 bytes of a system file"), std::string::npos) << err;
  EXPECT_NE(out.find("3   MES FLAG            5   32800    2112\n"), std::string::npos) << out;
  EXPECT_NE(out.find("4   SYSTEMVAR        not in the file: defaults\n"), std::string::npos);
}

}  // namespace
}  // namespace tsumugi
