/*
 * Checks how a picture name is turned into a pack slot and a key, and where the picture is then
 * read from: packs of a higher level, packs of a lower level, or a loose file. The fixture writes
 * packs and loose files into a temporary game folder, sets the number of levels and opens the
 * packs. Every source of the same name carries a different first pixel, so the value that TagOf
 * returns tells which one was used. Other tests alter index bytes on purpose and expect the loader
 * to refuse the index or fall back to the loose file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/PackArchive.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"
#include "graphics/PictureSettings.h"
#include "lib/DwqWriter.h"
#include "lib/PackWriter.h"
#include "lib/PicturePackWriter.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

// A 2 x 1 picture whose first pixel tells where it was read from.
std::vector<uint8_t> Tagged(uint32_t tag) {
  tools::SDwqPicture p;
  p.kind = '0';
  p.width = 2;
  p.height = 1;
  p.pixels = {tag, 0};
  return tools::BuildDwq(p);
}

using SEntries = std::vector<tools::SPicturePackEntry>;

class PicturePack : public ::testing::Test {
 protected:
  void WritePack(const std::string& prefix, int level, const SEntries& entries,
                 tools::SPicturePackOptions options = {}) {
    folder.MakeFolder("dwq");
    std::string error;
    // A failed ASSERT leaves this helper but not the test that called it, so the test runs on
    // without the pack.
    ASSERT_TRUE(tools::WritePicturePack(folder.Path() + "/dwq", prefix, level, entries, options, &error))
        << error;
  }
  void WriteLoose(const std::string& relative, uint32_t tag) {
    folder.Write("dwq/" + relative + ".dwq", Tagged(tag));
  }
  void Open(int levels) {
    // The level count has to be set before the packs are opened. It is a count, not the highest
    // level: 1 opens level 0, and 2 opens levels 0 and 1.
    SetDwqPackLevel(levels);
    OpenPicturePacks();
  }
  // The tag of the named picture, or 0 when it does not load.
  uint32_t TagOf(const char* name) {
    CPicture picture;
    // Since 0 stands for a failed load, the tests give their pictures nonzero tags.
    if (!picture.LoadDWQ(name)) return 0;
    return picture.Pixels32()[0];
  }

  testing::CTempGameFolder folder;
};

TEST_F(PicturePack, SlotsAndKeys) {
  struct SCase {
    const char* name;
    int slot;
    const char* key;
  };
  // The slot follows from the start of the whole name, the key from the part after the last
  // separator. Under sys the part after the separator matters too: scroll goes to slot 3, smile to
  // 4 and button to 5. The literal with 0x5C is split because the letters A and B after it would
  // be read as more hex digits of the escape. In the last case the 0x41 is a trail byte and stays
  // as it is, while the Z is lowered.
  const SCase cases[] = {
      {"BG01", 1, "bg01"},
      {"bg01", 1, "bg01"},
      {"TA_face", 0, "ta_face"},
      {"ev\\Ev01", 2, "ev01"},
      {"sys\\button", 5, "button"},
      {"SYS\\Scroll", 3, "scroll"},
      {"sys\\smile", 4, "smile"},
      {"sys", 5, "sys"},
      {"sy", -1, "sy"},
      {"xyz", -1, "xyz"},
      // 0x5C after a lead byte is no separator; letters after a two-byte character are lowered.
      {"bg\x95\x5C"
       "AB",
       1,
       "bg\x95\x5C"
       "ab"},
      {"bg\\\x83\x41Z", 1, "\x83\x41z"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PicturePackSlot(c.name), c.slot);
    EXPECT_EQ(PicturePackKey(c.name), c.key);
  }
  // Keys stop at 254 bytes. Below, 253 letters and a two-byte character would make 255, so the
  // whole character goes and 253 bytes remain.
  EXPECT_EQ(PicturePackKey(std::string(300, 'A')), std::string(254, 'a'));
  // A two-byte character that would cross the limit is left out whole.
  EXPECT_EQ(PicturePackKey(std::string(253, 'a') + "\x83\x41"), std::string(253, 'a'));
}

TEST_F(PicturePack, BinarySearchFindsEveryEntryAndNothingElse) {
  for (int n = 1; n <= 9; ++n) {
    SEntries entries;
    // Names are b, d, f and so on, which leaves a gap before, between and after them for the
    // probes a, c, e. With n = 3 the hits are 0, 1 and 2, the misses are a, c, e and g, and the
    // entry with the high bytes is found at 3.
    for (int i = 0; i < n; ++i) entries.push_back({std::string(1, static_cast<char>('b' + 2 * i)), {1}});
    // A byte of 0x80 or more sorts after every letter.
    entries.push_back({"\x88\x9F", {1}});
    tools::SPicturePackFiles files;
    ASSERT_TRUE(tools::BuildPicturePack(entries, {}, &files));
    SPicturePackIndex index;
    std::string error;
    ASSERT_TRUE(ReadPicturePackIndex(files.index, &index, &error)) << error;
    for (int i = 0; i <= n; ++i) {
      SCOPED_TRACE(std::to_string(n) + " entries, probe " + std::to_string(i));
      if (i < n) {
        EXPECT_EQ(FindPicturePackEntry(index, std::string(1, static_cast<char>('b' + 2 * i))), i);
      }
      EXPECT_EQ(FindPicturePackEntry(index, std::string(1, static_cast<char>('a' + 2 * i))), -1);
    }
    // Found only if bytes compare as unsigned; as signed values 0x88 would come before the letters
    // and the search would turn the wrong way.
    EXPECT_EQ(FindPicturePackEntry(index, "\x88\x9F"), n);
    EXPECT_EQ(FindPicturePackEntry(index, "bb"), -1);
    EXPECT_EQ(FindPicturePackEntry(index, ""), -1);
  }
}

TEST_F(PicturePack, LevelZeroReadsLooseFilesOnly) {
  WritePack("bg", 0, {{"bg01", Tagged(0xA0)}});
  WriteLoose("bg01", 0x10);
  Open(0);
  EXPECT_EQ(TagOf("bg01"), 0x10u);
  // The arguments are the level and the slot, and 1 is the slot of bg.
  EXPECT_EQ(LoadedPicturePackIndex(0, 1), nullptr);
}

TEST_F(PicturePack, HigherLevelFirstThenLowerThenLoose) {
  WritePack("bg", 0, {{"bg01", Tagged(0xA0)}, {"bg02", Tagged(0xA2)}});
  // The name is stored from upper case and asked for in both cases below, so writer and reader
  // must lower it alike.
  WritePack("bg", 1, {{"BG01", Tagged(0xB0)}});
  WritePack("sc", 0, {{"scroll", Tagged(0xC0)}});
  // scroll is in both the sc and the sys pack; the lookup must take the one from sc, because
  // sys\scroll belongs to slot 3.
  WritePack("sys", 0, {{"button", Tagged(0xD0)}, {"scroll", Tagged(0xD1)}});
  WriteLoose("bg03", 0x13);
  WriteLoose("xyz", 0x14);
  WriteLoose("bg01", 0x11);
  Open(2);
  EXPECT_EQ(TagOf("bg01"), 0xB0u);
  EXPECT_EQ(TagOf("BG01"), 0xB0u);
  EXPECT_EQ(TagOf("bg02"), 0xA2u);
  EXPECT_EQ(TagOf("bg03"), 0x13u);
  EXPECT_EQ(TagOf("xyz"), 0x14u);
  EXPECT_EQ(TagOf("sys\\scroll"), 0xC0u);
  EXPECT_EQ(TagOf("sys\\button"), 0xD0u);
  EXPECT_EQ(TagOf("ev01"), 0u);
}

TEST_F(PicturePack, ByteBudgetIsTheEntrySizeAndForTheLastEntryTheDefault) {
  std::vector<uint8_t> a = Tagged(1), b = Tagged(2);
  // The index stores offsets but no sizes, so an entry's size is the distance to the next offset.
  // The padding makes that distance differ from the length of the picture itself. The last entry
  // has no next offset and gets the default budget.
  b.resize(b.size() + 1000);  // trailing bytes inside the entry
  WritePack("ev", 0, {{"ev_a", a}, {"ev_b", b}, {"ev_c", Tagged(3)}});
  WriteLoose("loose", 4);
  Open(1);
  CPicture picture;
  struct SCase {
    const char* name;
    int fromPack;
    int64_t budget;
  };
  for (SCase c :
       {SCase{"ev_a", 1, static_cast<int64_t>(a.size())}, SCase{"ev_b", 1, static_cast<int64_t>(b.size())},
        SCase{"ev_c", 1, kPictureByteBudget}, SCase{"loose", 0, kPictureByteBudget}}) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("dwq\\") + c.name + ".dwq";
    FILE* f = picture.OpenFile(path.c_str(), c.name);
    ASSERT_NE(f, nullptr);
    // OpenFile hands over an open file that the caller closes; fromPack and byteBudget stay behind
    // in the picture.
    std::fclose(f);
    EXPECT_EQ(picture.fromPack, c.fromPack);
    EXPECT_EQ(picture.byteBudget, c.budget);
  }
  EXPECT_EQ(TagOf("ev_b"), 2u);
  EXPECT_EQ(TagOf("ev_c"), 3u);
}

TEST_F(PicturePack, SixtyFourBitTrailerReplacesTheOffsets) {
  WritePack("bg", 0, {{"bg01", Tagged(0xA1)}, {"bg02", Tagged(0xA2)}, {"bg03", Tagged(0xA3)}},
            tools::SPicturePackOptions{true});
  // Spoil the 32-bit offsets: only the trailer's can find the pictures.
  std::string index = folder.Read("dwq/bg0.gtb");
  // The data offsets follow the 4-byte count and three 4-byte name offsets, so they start at 16.
  // All three get the same wrong value, which could not lead to three different pictures.
  for (int i = 0; i < 3; ++i) WriteLE32(reinterpret_cast<uint8_t*>(index.data()) + 4 + 12 + 4 * i, 0x12345);
  folder.Write("dwq/bg0.gtb", index);
  Open(1);
  ASSERT_NE(LoadedPicturePackIndex(0, 1), nullptr);
  EXPECT_GE(LoadedPicturePackIndex(0, 1)->largeOffsetsAt, 0);
  EXPECT_EQ(TagOf("bg01"), 0xA1u);
  EXPECT_EQ(TagOf("bg03"), 0xA3u);
}

TEST_F(PicturePack, BitThirtyOneOfAnOffsetIsNotPartOfIt) {
  WritePack("bg", 0, {{"bg01", Tagged(0xA1)}, {"bg02", Tagged(0xA2)}});
  std::string index = folder.Read("dwq/bg0.gtb");
  // Skips the count and two name offsets; the second data offset, 4 bytes further on, belongs to
  // bg02.
  auto* offsets = reinterpret_cast<uint8_t*>(index.data()) + 4 + 8;
  WriteLE32(offsets + 4, static_cast<int32_t>(static_cast<uint32_t>(ReadLE32(offsets + 4)) | 0x80000000u));
  folder.Write("dwq/bg0.gtb", index);
  Open(1);
  EXPECT_EQ(TagOf("bg02"), 0xA2u);
}

TEST_F(PicturePack, MissingDataFileOrOffsetOutsideItFallsBackToTheLooseFile) {
  WritePack("bg", 0, {{"bg01", Tagged(0xA1)}});
  WritePack("ev", 0, {{"ev01", Tagged(0xE1)}});
  std::string index = folder.Read("dwq/ev0.gtb");
  // With a single entry the count is at 0, the name offset at 4 and the data offset at 8.
  WriteLE32(reinterpret_cast<uint8_t*>(index.data()) + 8, 100000);
  folder.Write("dwq/ev0.gtb", index);
  // The index stays in place, so bg01 is still listed although its data is gone.
  std::remove((folder.Path() + "/dwq/bg0.gpk").c_str());
  WriteLoose("bg01", 0x11);
  WriteLoose("ev01", 0x12);
  Open(1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(TagOf("bg01"), 0x11u);
  EXPECT_EQ(TagOf("ev01"), 0x12u);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("outside the data file"), std::string::npos);
}

TEST_F(PicturePack, DamagedIndexesAreNotUsed) {
  using FMutate = std::function<void(std::vector<uint8_t>&)>;
  auto at = [](size_t offset, int32_t v) {
    // The values are captured by copy because the returned function is called long after this one
    // has ended.
    return FMutate([=](auto& b) { WriteLE32(b.data() + offset, v); });
  };
  // The huge count is there for the size arithmetic: 0x7FFFFFFF entries of 4 bytes do not fit in
  // 32 bits, so a product that wrapped could pass a length check.
  struct SCase {
    const char* what;
    FMutate mutate;
  };
  // Two entries: N at 0, name offsets at 4 and 8, data offsets at 12 and 16, names from 20.
  const SCase cases[] = {
      {"too short", [](auto& b) { b.resize(3); }},
      {"negative count", at(0, -1)},
      {"count past the end", at(0, 1000)},
      {"huge count", at(0, 0x7FFFFFFF)},
      {"name offset past the area", at(8, 1000)},
      {"negative name offset", at(4, -2)},
      {"last name not terminated", [](auto& b) { b.back() = 'x'; }},
      {"trailer running into the tables",
       [](auto& b) {
         // Cut to 24 bytes, the index ends in the 8 bytes of the mark, terminator included. The
         // mark then lies over the second data offset at 16, and the zeroed bytes before it over
         // the offsets at 8 and 12.
         b.resize(24, 0);
         std::memcpy(b.data() + 16, "over2G!", 8);
         std::memset(b.data() + 8, 0, 8);
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    tools::SPicturePackFiles files;
    ASSERT_TRUE(tools::BuildPicturePack({{"bg01", Tagged(0xA1)}, {"bg02", Tagged(0xA2)}}, {}, &files));
    c.mutate(files.index);
    std::string error;
    SPicturePackIndex index;
    EXPECT_FALSE(ReadPicturePackIndex(files.index, &index, &error));
    EXPECT_FALSE(error.empty());

    // Through the files: the index is left out and the loose file read.
    ResetPictureLoading();
    // Written directly and not through WritePack, which would build a sound index. The data file
    // beside it is whole, so the index alone decides the outcome.
    folder.Write("dwq/bg0.gtb", files.index);
    folder.Write("dwq/bg0.gpk", files.data);
    WriteLoose("bg02", 0x12);
    SetDwqPackLevel(1);
    ::testing::internal::CaptureStderr();
    OpenPicturePacks();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("is damaged"), std::string::npos);
    EXPECT_EQ(LoadedPicturePackIndex(0, 1), nullptr);
    // The pack holds bg02 with tag 0xA2, so 0x12 can come only from the loose file.
    EXPECT_EQ(TagOf("bg02"), 0x12u);
  }
}

TEST_F(PicturePack, PacksInsideThePackArchive) {
  tools::SPicturePackFiles files;
  ASSERT_TRUE(tools::BuildPicturePack({{"bg01", Tagged(0xA1)}, {"bg02", Tagged(0xA2)}}, {}, &files));
  // Other files before the data file, so a seek from the file's start shows.
  folder.Write("iospack.zuq", tools::BuildPackArchive({{"dwq", "aaa.dwq", std::vector<uint8_t>(777, 9)},
                                                       {"dwq", "bg0.gtb", files.index},
                                                       {"dwq", "bg0.gpk", files.data},
                                                       {"dwq", "ev01.dwq", Tagged(0xE1)}}));
  // The archive's index has to be loaded before the picture packs are opened, since they are found
  // through it.
  ASSERT_TRUE(LoadPackIndex());
  Open(1);
  EXPECT_EQ(TagOf("bg02"), 0xA2u);
  EXPECT_EQ(TagOf("bg01"), 0xA1u);
  EXPECT_EQ(TagOf("ev01"), 0xE1u);
}

TEST_F(PicturePack, WriterRefusesNamesItCannotStore) {
  tools::SPicturePackFiles files;
  std::string error;
  // The refused names are an empty one, one with a separator, which the key of a lookup never
  // contains, two that become equal once lowered, and one of 255 bytes, one more than a key can
  // hold.
  for (const SEntries& entries : {SEntries{{"", {1}}}, SEntries{{"bg\\x", {1}}},
                                  SEntries{{"A", {1}}, {"a", {2}}}, SEntries{{std::string(255, 'a'), {1}}}}) {
    EXPECT_FALSE(tools::BuildPicturePack(entries, {}, &files, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tsumugi
