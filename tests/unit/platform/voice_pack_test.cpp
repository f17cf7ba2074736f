/*
 * Checks how voices are found in a voice pack, a table of names and starts beside one data file,
 * and how they are then read. The first test runs FindVoicePackImage on tables built in memory.
 * The fixture tests write packs into a temporary game folder or a pack archive, load them through
 * CWaveBuffer and compare the held PCM with the loose voice or the body that went in. CWaveBuffer
 * remembers the voice it holds and the tables it has read, so the order of loads within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/PackArchive.h"
#include "lib/DemoSounds.h"
#include "lib/OggFixtures.h"
#include "lib/PackWriter.h"
#include "lib/VawWriter.h"
#include "lib/VoicePackWriter.h"
#include "platform/CWaveBuffer.h"
#include "platform/VoicePackTable.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

struct SEntry {
  const char* name;  // up to 8 bytes
  // Byte offset in the data file. A negative start marks a voice without an image, and the last
  // entry's start only closes the image before it.
  int32_t start;
};

// Lays out 12 bytes per entry: the name padded with zeros to 8, then the start in little-endian
// order. extraBytes adds a tail too short to be an entry, so two entries and 1 extra byte give the
// 25-byte table below.
std::vector<uint8_t> Table(std::initializer_list<SEntry> entries, size_t extraBytes = 0) {
  std::vector<uint8_t> table;
  for (const auto& e : entries) {
    uint8_t entry[12] = {};
    // A name of eight bytes fills its field and leaves no terminator, so the lookup must stop at
    // the field's width by itself.
    std::memcpy(entry, e.name, std::min<size_t>(std::strlen(e.name), 8));
    WriteLE32(entry + 8, e.start);
    table.insert(table.end(), entry, entry + 12);
  }
  table.resize(table.size() + extraBytes, 0x41);
  return table;
}

TEST(VoicePackTable, ImagesRunToTheNextValidStartWithinTheDataFile) {
  // An image ends at the next valid start after its own, or at the end of the data if that comes
  // first. Starts 0, -1, 300 give the first voice 300 bytes; starts 50, -1, -7 with 90 bytes of
  // data give 90 - 50 = 40.
  const struct {
    const char* what;
    std::vector<uint8_t> table;
    const char* name;
    int64_t dataBytes;
    int64_t start;   // -1: no image
    int64_t length;
  } cases[] = {
      {"first voice", Table({{"ab001", 0}, {"ab002", 100}, {"", 250}}), "ab001", 250, 0, 100},
      {"second voice", Table({{"ab001", 0}, {"ab002", 100}, {"", 250}}), "ab002", 250, 100, 150},
      {"other letter case", Table({{"ab001", 0}, {"", 40}}), "AB001", 40, 0, 40},
      {"25-byte table holds 2 entries", Table({{"ab001", 0}, {"", 70}}, 1), "ab001", 70, 0, 70},
      {"the closing entry has no image", Table({{"ab001", 0}, {"ab002", 70}}, 1), "ab002", 200, -1, 0},
      {"absent voice", Table({{"ab001", -1}, {"ab002", 0}, {"", 10}}), "ab001", 10, -1, 0},
      {"the first entry of a name decides", Table({{"ab001", -1}, {"ab001", 0}, {"", 10}}), "ab001", 10, -1, 0},
      {"an absent next entry is passed over", Table({{"ab001", 0}, {"ab002", -1}, {"ab003", 300}, {"", 400}}),
       "ab001", 400, 0, 300},
      {"a next start before this one is passed over", Table({{"ab001", 200}, {"ab002", 100}, {"", 400}}),
       "ab001", 400, 200, 200},
      {"no valid start follows: to the file's end", Table({{"ab001", 50}, {"ab002", -1}, {"", -7}}), "ab001", 90,
       50, 40},
      {"cut at the data file's size", Table({{"ab001", 0}, {"", 1000}}), "ab001", 600, 0, 600},
      {"start beyond the data file", Table({{"ab001", 700}, {"", 800}}), "ab001", 600, -1, 0},
      {"eight-byte name without terminator", Table({{"ab345678", 0}, {"", 5}}), "AB345678", 5, 0, 5},
      {"a longer name never matches", Table({{"ab345678", 0}, {"", 5}}), "ab3456789", 5, -1, 0},
      {"a shorter name is another name", Table({{"ab001", 0}, {"", 5}}), "ab00", 5, -1, 0},
      {"unknown name", Table({{"ab001", 0}, {"", 5}}), "ab009", 5, -1, 0},
      {"table shorter than one entry", std::vector<uint8_t>(11, 0), "", 5, -1, 0},
  };
  for (const auto& c : cases) {
    // Neither -5 is an expected result, so a lookup that reports success without filling the image
    // fails the comparisons below.
    SVoicePackImage image{-5, -5};
    const bool found = FindVoicePackImage(c.table.data(), int64_t(c.table.size()), c.name, c.dataBytes, &image);
    EXPECT_EQ(found, c.start >= 0) << c.what;
    if (found && c.start >= 0) {
      EXPECT_EQ(image.start, c.start) << c.what;
      EXPECT_EQ(image.length, c.length) << c.what;
    }
  }
}

class VoicePack : public ::testing::Test {
 protected:
  void SetUp() override {
    pcmVoice = tools::BuildPcmVaw(1, 22050, 16, tools::PcmBytes(tools::SineTone(3000, 1, 22050, 600.0, 7000)));
    oggVoice = tools::BuildOggVaw(1, 22050, tools::SineTone(11025, 1, 22050, 300.0, 9000));
    // A fatal failure here keeps the test body from running with an empty Ogg voice.
    ASSERT_FALSE(oggVoice.empty());
  }
  std::vector<tools::SVoicePackEntry> Entries() const {
    // One PCM voice, one marked absent and one Ogg voice whose name is in capitals, though the
    // tests ask for it in small letters.
    return {{"ab001", pcmVoice, false}, {"ab002", {}, true}, {"AB003", oggVoice, false}};
  }
  static std::vector<uint8_t> Held(const CWaveBuffer& wave) {
    return std::vector<uint8_t>(wave.GetPcm(), wave.GetPcm() + wave.GetPcmSize());
  }

  std::vector<uint8_t> pcmVoice, oggVoice;
};

TEST_F(VoicePack, PackedVoicesEqualTheSameVoicesLoose) {
  CTempGameFolder game;
  std::string error;
  ASSERT_TRUE(tools::WriteVoicePack(game.Path(), "ab", Entries(), &error)) << error;
  game.Write("cdvaw/ab/ab001.vaw", pcmVoice);
  game.Write("cdvaw/ab/ab003.vaw", oggVoice);

  CWaveBuffer packed, loose;
  // ab003 stands between the two spellings of ab001 because a voice already held is answered by
  // name alone; this way the last request has to load again.
  for (const char* name : {"ab001", "ab003", "Ab001"}) {
    ASSERT_EQ(packed.LoadPackedVoice(name), 1) << name;
    ASSERT_EQ(loose.LoadVoice(name), 1) << name;
    EXPECT_GT(packed.GetPcmSize(), 1000) << name;
    EXPECT_EQ(Held(packed), Held(loose)) << name;
    EXPECT_EQ(packed.GetSamplesPerSecond(), 22050);
  }
  // The absent voice and an unknown one fall back to the loose files.
  EXPECT_EQ(packed.LoadPackedVoice("ab002"), 0);
  EXPECT_EQ(packed.LoadPackedVoice("ab004"), 0);
  // Nine characters cannot fit the table's name field, so such a voice can only come from a loose
  // file.
  EXPECT_EQ(packed.LoadPackedVoice("ab001xyz9"), 0);
  game.Write("cdvaw/ab/ab001xyz9.vaw", pcmVoice);
  EXPECT_EQ(packed.LoadVoice("ab001xyz9"), 1);

  // The table is read once for the run: with it gone the pack still answers.
  EXPECT_EQ(CWaveBuffer::CachedTableCount(), 1);
  // The buffer now holds ab001xyz9, so the request for ab003 cannot be met by the held voice and
  // needs both the remembered table and the data file.
  std::filesystem::remove(game.Path() + "/cdvaw/ab.vtb");
  EXPECT_EQ(packed.LoadPackedVoice("ab003"), 1);
  // Without a table for a prefix nothing is cached for it.
  EXPECT_EQ(packed.LoadPackedVoice("cd001"), 0);
  EXPECT_EQ(CWaveBuffer::CachedTableCount(), 1);
}

TEST_F(VoicePack, PackInsideThePackArchiveReadsOnlyItsImages) {
  CTempGameFolder game;
  // The last image claims 5000 bytes more PCM than it holds, and the pack data
  // file is followed by another file inside the archive: nothing of that file
  // may become part of the voice.
  tools::SVawImage lying;
  // The sound starts at 108 in a vaw image with a 16-byte format: 64 bytes of front header, 20 up
  // to the format, 16 of format and 8 of data chunk header.
  lying.body = std::vector<uint8_t>(pcmVoice.begin() + 108, pcmVoice.end());
  lying.dataSize = uint32_t(lying.body.size() + 5000);
  // ab001 comes last so that no later voice bounds its image; only the size of ab.vpk does.
  const tools::SVoicePack pack = tools::BuildVoicePack(
      {{"ab003", oggVoice, false}, {"ab002", {}, true}, {"ab001", tools::BuildVaw(lying), false}});
  // zz.bin is longer than the 5000 bytes claimed in excess, so a read that trusted the claim would
  // bring in its 0x99 bytes and fail the comparison with the body.
  std::vector<tools::SPackEntry> files = {
      {"cdvaw", "ab.vtb", pack.table},
      {"cdvaw", "ab.vpk", pack.data},
      {"cdvaw", "zz.bin", std::vector<uint8_t>(70000, 0x99)},
  };
  game.Write("iospack.zuq", tools::BuildPackArchive(files));
  ASSERT_TRUE(LoadPackIndex());
  CWaveBuffer wave;
  ASSERT_EQ(wave.LoadPackedVoice("ab001"), 1);
  EXPECT_EQ(Held(wave), lying.body);
  ASSERT_EQ(wave.LoadPackedVoice("ab003"), 1);
  // The sound is mono with 16-bit samples, so 11025 frames decode to 22050 bytes.
  EXPECT_EQ(wave.GetPcmSize(), 11025 * 2);
  ::testing::internal::CaptureStdout();  // the pack reports the names it lacks
  EXPECT_EQ(wave.LoadPackedVoice("ab002"), 0);
  game.Write("cdvaw/ab/ab002.vaw", pcmVoice);  // loose files are not seen while the pack exists
  EXPECT_EQ(wave.LoadVoice("ab002"), 0);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(VoicePack, DamagedTablesGiveNoVoiceAndNoCrash) {
  CTempGameFolder game;
  // The table's closing entry claims far more than the data file holds, and a
  // voice's image is too short to hold its headers.
  std::vector<uint8_t> data = pcmVoice;
  data.insert(data.end(), oggVoice.begin(), oggVoice.begin() + 40);
  // The closing start is cut to the size of the data, which leaves ab002 an image of just the 40
  // bytes appended above.
  game.Write("cdvaw/ab.vtb", Table({{"ab001", 0}, {"ab002", int32_t(pcmVoice.size())}, {"", 0x7FFFFFF0}}));
  game.Write("cdvaw/ab.vpk", data);
  CWaveBuffer wave;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(wave.LoadPackedVoice("ab002"), 0);
  ::testing::internal::GetCapturedStderr();
  // The same buffer must still load a good voice after the refusal, and ab001 ends where the
  // damaged image starts.
  ASSERT_EQ(wave.LoadPackedVoice("ab001"), 1);
  EXPECT_EQ(Held(wave), std::vector<uint8_t>(pcmVoice.begin() + 108, pcmVoice.end()));
}

TEST(DemoSounds, EverySoundOfTheDemoLoadsAsTheGameLoadsIt) {
  CTempGameFolder game;
  std::string error;
  ASSERT_TRUE(tools::WriteDemoSounds(game.Path(), &error)) << error;
  CWaveBuffer wave;
  // Checks that the sound now held is neither near silence nor clipped. It reads the buffer's
  // current contents, so it has to run right after a load.
  auto audible = [&](const char* what) {
    EXPECT_GT(wave.GetPcmSize(), 2000) << what;
    int32_t peak = 0;
    // Stopping at i + 1 keeps the pair read inside the buffer even if the byte count is odd.
    for (int32_t i = 0; i + 1 < wave.GetPcmSize(); i += 2) {
      // The two bytes form a signed little-endian sample, widened before abs so that -32768
      // becomes 32768 and fails the upper limit instead of overflowing.
      peak = std::max(peak, std::abs(int32_t(int16_t(wave.GetPcm()[i] | wave.GetPcm()[i + 1] << 8))));
    }
    EXPECT_GT(peak, 3000) << what;
    EXPECT_LT(peak, 32767) << what;
  };
  for (const char* name : tools::kDemoSoundEffects) {
    ASSERT_EQ(wave.LoadVaw("se", name), 1) << name;
    audible(name);
  }
  for (const char* name : tools::kDemoPackedVoices) {
    ASSERT_EQ(wave.LoadPackedVoice(name), 1) << name;
    audible(name);
  }
  for (const char* name : tools::kDemoLooseVoices) {
    // A loose voice must be missing from the pack, or the LoadVoice below would not show that the
    // fallback is needed.
    ASSERT_EQ(wave.LoadPackedVoice(name), 0) << name;
    ASSERT_EQ(wave.LoadVoice(name), 1) << name;
    audible(name);
  }
}

}  // namespace
}  // namespace tsumugi
