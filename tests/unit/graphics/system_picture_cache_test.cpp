#include "graphics/CSystemPictureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/CKeyedHash.h"
#include "data/HostPath.h"
#include "graphics/PicturePacks.h"
#include "lib/CraftedNames.h"
#include "lib/PngFixtures.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

// A DWQ picture of kind '8': the 64-byte header, then a 2 x 2 RGBA PNG of one colour, fully opaque.
std::vector<uint8_t> PngDwq(uint32_t colour) {
  const uint32_t pixels[4] = {colour, colour, colour, colour};
  const uint8_t alpha[4] = {255, 255, 255, 255};
  std::vector<uint8_t> png = tools::EncodePngPixels(2, 2, pixels, alpha);
  std::vector<uint8_t> file(64, 0);
  WriteLE32(file.data() + 32, static_cast<int32_t>(png.size()));
  WriteLE32(file.data() + 36, 2);
  WriteLE32(file.data() + 40, 2);
  file[57] = '8';
  file.insert(file.end(), png.begin(), png.end());
  return file;
}

class TheSystemPictureCache : public ::testing::Test {
 protected:
  void SetUp() override { OpenPicturePacks(); }
  void TearDown() override {
    ResetPictureLoading();
    CKeyedHash::SetProcessKey(processKey_);
  }

  testing::CTempGameFolder folder;

 private:
  const SHashKey processKey_ = CKeyedHash::ProcessKey();
};

TEST_F(TheSystemPictureCache, LoadsEachNameOnceFromTheSysFolder) {
  folder.Write("dwq/sys/error.dwq", PngDwq(0xFF0000));
  folder.Write("dwq/sys/button.dwq", PngDwq(0x00FF00));
  CSystemPictureCache cache;
  ASSERT_EQ(cache.count, 1);
  ASSERT_EQ(cache.capacity, 500);
  CPicture* error = cache.pictures[0];
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->loaded, 1);
  EXPECT_EQ(error->Pixels32()[0], 0xFF0000u);

  EXPECT_EQ(cache.Get(nullptr), error);
  EXPECT_EQ(cache.Get(""), error);

  CPicture* button = cache.Get("button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->loaded, 1);
  EXPECT_EQ(button->width, 2);
  EXPECT_EQ(button->Pixels32()[3], 0x00FF00u);
  EXPECT_EQ(cache.Get("button"), button);
  EXPECT_EQ(cache.count, 2);

  // Names are compared byte for byte: another case is another entry.
  CPicture* upper = cache.Get("Button");
  EXPECT_NE(upper, button);
  EXPECT_EQ(cache.count, 3);
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
}

TEST_F(TheSystemPictureCache, AMissingPictureIsCachedUnloadedAndNotLookedForAgain) {
  CSystemPictureCache cache;
  EXPECT_EQ(cache.pictures[0]->loaded, 0) << "no sys\\error file";
  CPicture* missing = cache.Get("cursor");
  ASSERT_NE(missing, nullptr);
  EXPECT_NE(missing, cache.pictures[0]);
  EXPECT_EQ(missing->loaded, 0);

  folder.Write("dwq/sys/cursor.dwq", PngDwq(0x0000FF));
  ForgetFolderListings();
  EXPECT_EQ(cache.Get("cursor"), missing);
  EXPECT_EQ(missing->loaded, 0);
  EXPECT_EQ(cache.count, 2);
}

TEST_F(TheSystemPictureCache, LongNamesAreStoredAndFoundUnderTheirFirst62Bytes) {
  CSystemPictureCache cache;
  const std::string head(62, 'n');
  CPicture* cut = cache.Get((head + "12345678").c_str());
  EXPECT_STREQ(cache.names[1], head.c_str());
  EXPECT_EQ(cache.Get((head + "other").c_str()), cut);
  EXPECT_EQ(cache.Get(head.c_str()), cut);
  // 61 bytes are kept whole and are a different name.
  CPicture* shorter = cache.Get(head.substr(0, 61).c_str());
  EXPECT_NE(shorter, cut);
  EXPECT_EQ(cache.count, 3);
}

TEST_F(TheSystemPictureCache, The501stNameDoublesTheCacheAndKeepsEveryPicture) {
  CSystemPictureCache cache;
  std::vector<CPicture*> first;
  for (int i = 1; i < 500; ++i) first.push_back(cache.Get(("p" + std::to_string(i)).c_str()));
  EXPECT_EQ(cache.count, 500);
  EXPECT_EQ(cache.capacity, 500);
  CPicture* grown = cache.Get("p500");
  EXPECT_EQ(cache.capacity, 1000);
  EXPECT_EQ(cache.count, 501);
  EXPECT_EQ(cache.Get("p500"), grown);
  for (int i = 1; i < 500; ++i) ASSERT_EQ(cache.Get(("p" + std::to_string(i)).c_str()), first[i - 1]) << i;
  EXPECT_EQ(cache.count, 501);
  EXPECT_STREQ(cache.names[500], "p500");
}

TEST_F(TheSystemPictureCache, ManyNamesGrowItAFewTimesAndEachKeepsItsOwnPicture) {
  // Names that differ only in letter case or in their last byte are each
  // their own entry. Growth doubles: 5,000 names take four growths, where
  // growing by a fixed 100 entries would take forty-five.
  constexpr int kNames = 5000;
  auto name = [](int i) { return (i % 2 ? "Icon" : "icon") + std::to_string(i / 2); };
  CSystemPictureCache cache;
  int growths = 0;
  int32_t capacity = cache.capacity;
  std::vector<CPicture*> pictures;
  for (int i = 0; i < kNames; ++i) {
    pictures.push_back(cache.Get(name(i).c_str()));
    if (cache.capacity != capacity) {
      capacity = cache.capacity;
      ++growths;
    }
  }
  EXPECT_EQ(cache.count, kNames + 1);
  EXPECT_LE(growths, 4);
  EXPECT_LE(cache.capacity, 2 * cache.count);
  for (int i = 0; i < kNames; ++i) {
    ASSERT_EQ(cache.Get(name(i).c_str()), pictures[i]) << i;
    ASSERT_NE(pictures[i], cache.pictures[0]) << i;
    if (i > 0) {
      ASSERT_NE(pictures[i], pictures[i - 1]) << i;
    }
  }
  EXPECT_EQ(cache.count, kNames + 1);
  EXPECT_EQ(cache.Get(""), cache.pictures[0]);
}

TEST_F(TheSystemPictureCache, ARequestComparesAFewNamesHoweverTheNamesWereChosen) {
  // 1,900 names, each asked for twice (stored, then found): names of one
  // pattern, and names whose hashes under a known key have their low 12 bits
  // below 64, so that in an index of up to 4,096 entries under that key they
  // all start in one window of 64 entries. A cache made under that key
  // compares each new name with those before it; under the process's own key,
  // which a game folder cannot know, every request compares a few names, as it
  // does for names of one pattern. A scan of the names would compare them all.
  constexpr int kNames = 1900;
  const SHashKey known{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull}, other{0x5EED, 0xC0FFEE};
  auto pattern = [](uint64_t k) { return "menu" + std::to_string(k / 100) + "_button" + std::to_string(k % 100); };
  const std::vector<std::string> crafted = tools::NamesInOneWindow(kNames, 4095, 64, pattern, [&known](const std::string& n) {
    CKeyedHash hash(known);
    hash.Add(n);
    return hash.Finish();
  });
  std::vector<std::string> ordinary;
  for (int k = 0; k < kNames; ++k) ordinary.push_back(pattern(k));
  // The names compared by the requests.
  auto comparisons = [](const SHashKey& processKey, const std::vector<std::string>& names) -> int64_t {
    CKeyedHash::SetProcessKey(processKey);
    CSystemPictureCache cache;
    std::vector<CPicture*> pictures;
    for (const std::string& name : names) pictures.push_back(cache.Get(name.c_str()));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(cache.Get(names[i].c_str()), pictures[i]) << names[i];
    EXPECT_EQ(cache.count, kNames + 1);
    return cache.NameComparisons();
  };
  EXPECT_GT(comparisons(known, crafted), int64_t{kNames} * kNames / 8);  // the names do meet under that key
  EXPECT_LE(comparisons(other, crafted), 4 * 2 * kNames);
  EXPECT_LE(comparisons(other, ordinary), 4 * 2 * kNames);
}

TEST_F(TheSystemPictureCache, ReleaseEmptiesTheCacheAndGetStillGivesAPicture) {
  CSystemPictureCache cache;
  cache.Get("a");
  cache.Release();
  EXPECT_EQ(cache.count, 0);
  EXPECT_EQ(cache.capacity, 0);
  EXPECT_EQ(cache.pictures, nullptr);
  CPicture* after = cache.Get("a");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->loaded, 0);
  cache.Release();  // a second release is harmless
}

}  // namespace
}  // namespace tsumugi
