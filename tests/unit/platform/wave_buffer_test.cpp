/*
 * Checks that CWaveBuffer loads vaw files, PCM or Ogg, with the right bytes and format, and that
 * damaged files are refused or cut to the sound they hold. The tests build images in memory, often
 * with one field altered, write them to a temporary game folder and load them by folder and name,
 * as voices or from an open file. Held PCM is compared with the source bytes or, for Ogg, with
 * what the decoder gives directly. A failed load must leave the buffer empty and nameless, because
 * a held voice's name answers later requests without a file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/FileOpen.h"
#include "lib/OggFixtures.h"
#include "lib/VawWriter.h"
#include "platform/COggDecoder.h"
#include "platform/CWaveBuffer.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using tools::BuildOggVaw;
using tools::BuildPcmVaw;
using tools::BuildVaw;
using tools::SVawImage;

// The bytes repeat only after 256 steps (3, 10, 17 and so on, with 255 followed by 6), so a body
// read a few bytes off its place does not compare equal.
std::vector<uint8_t> Ramp(size_t bytes) {
  std::vector<uint8_t> pcm(bytes);
  for (size_t i = 0; i < bytes; ++i) pcm[i] = uint8_t(i * 7 + 3);
  return pcm;
}

std::vector<uint8_t> Held(const CWaveBuffer& wave) {
  return std::vector<uint8_t>(wave.GetPcm(), wave.GetPcm() + wave.GetPcmSize());
}

// The PCM an Ogg vaw image must decode to: the same stream through the decoder
// directly.
std::vector<uint8_t> DecodedBody(const std::vector<uint8_t>& vaw, uint32_t formatBytes = 16) {
  // The fixed parts take 64 + 20 + 8 = 92 bytes, so with a 16-byte format the Ogg stream starts at
  // 108.
  const size_t body = 92 + formatBytes;
  std::vector<uint8_t> out(4 << 20);
  COggDecoder decoder;
  const int32_t n =
      DecodeOggToBuffer(decoder, vaw.data() + body, int32_t(vaw.size() - body), out.data(), int32_t(out.size()));
  // A negative result from the decoder becomes an empty vector instead of a huge size.
  out.resize(size_t(std::max(n, 0)));
  return out;
}

TEST(WaveBuffer, LoadsPcmAndOggBodiesFromTheirFolders) {
  CTempGameFolder game;
  const auto pcm = Ramp(4000);
  const auto tone = tools::SineTone(11025, 2, 22050, 440.0, 9000);
  const auto oggVaw = BuildOggVaw(2, 22050, tone);
  game.Write("vaw/se/Click.vaw", BuildPcmVaw(1, 22050, 16, pcm));
  game.Write("vaw/Top.vaw", BuildPcmVaw(2, 11025, 8, pcm));
  game.Write("vaw/sys/Chime.vaw", oggVaw);

  CWaveBuffer wave;
  // The file was written as Click.vaw: the lookup ignores letter case, while GetName gives the
  // name as it was asked for.
  ASSERT_EQ(wave.LoadVaw("se", "click"), 1);
  EXPECT_EQ(Held(wave), pcm);
  EXPECT_EQ(wave.GetChannels(), 1);
  EXPECT_EQ(wave.GetSamplesPerSecond(), 22050);
  EXPECT_EQ(wave.GetBitsPerSample(), 16);
  EXPECT_EQ(wave.GetAverageBytesPerSecond(), 44100);
  // The PCM total is 4044 and includes 8 bytes that the Ogg total further down does not: 44100
  // decoded bytes give 20 + 16 + 44100 = 44136 there.
  EXPECT_EQ(wave.GetRiffTotal(), 20 + 16 + 4000 + 8);
  EXPECT_STREQ(wave.GetName(), "click");

  // A null folder and an empty one both mean the vaw folder itself.
  for (const char* folder : {static_cast<const char*>(nullptr), ""}) {
    ASSERT_EQ(wave.LoadVaw(folder, "Top"), 1);
    EXPECT_EQ(Held(wave), pcm);
    EXPECT_EQ(wave.GetBitsPerSample(), 8);
  }

  ASSERT_EQ(wave.LoadVaw("sys", "Chime"), 1);
  EXPECT_EQ(wave.GetPcmSize(), int32_t(tone.size() * 2));
  EXPECT_EQ(Held(wave), DecodedBody(oggVaw));
  EXPECT_EQ(wave.GetChannels(), 2);
  EXPECT_EQ(wave.GetRiffTotal(), int32_t(20 + 16 + tone.size() * 2));

  // The chime held until now must be gone after the failed load, both its name and its sound.
  EXPECT_EQ(wave.LoadVaw("se", "missing"), 0);
  EXPECT_STREQ(wave.GetName(), "");
  EXPECT_EQ(wave.GetPcmSize(), 0);
}

TEST(WaveBuffer, DamagedFilesAreRefusedOrCutToWhatIsReallyThere) {
  CTempGameFolder game;
  const auto pcm = Ramp(3000);
  const auto tone = tools::SineTone(22050, 1, 22050, 330.0, 9000);
  const auto ogg = tools::EncodeOggVorbis(tone, 1, 22050);
  // Starts from a sound PCM image and lets the case change what it tests, so a refusal can be
  // traced to that change.
  auto pcmImage = [&](auto change) {
    SVawImage image;
    image.body = pcm;
    change(image);
    return BuildVaw(image);
  };
  auto oggImage = [&](auto change) {
    SVawImage image;
    image.kind = '2';
    image.body = ogg;
    // For Ogg the data size counts the decoded PCM, not the compressed body.
    image.dataSize = uint32_t(tone.size() * 2);
    change(image);
    return BuildVaw(image);
  };
  std::vector<uint8_t> cutHeader = BuildPcmVaw(1, 22050, 16, pcm);
  // 70 bytes end inside the RIFF header, which runs from 64 to 84; the 90 bytes below end inside
  // the format, which runs from 84 to 100.
  cutHeader.resize(70);
  std::vector<uint8_t> cutFormat = BuildPcmVaw(1, 22050, 16, pcm);
  cutFormat.resize(90);
  std::vector<uint8_t> hugeFormat = BuildPcmVaw(1, 22050, 16, pcm);
  // This is the highest byte of a little-endian size. Read as a signed number the result would be
  // negative, so a check against the upper limit alone would let it through.
  hugeFormat[83] = 0xFF;  // the format size at offset 80 becomes 0xFF000010
  std::vector<uint8_t> noDataHeader = BuildPcmVaw(1, 22050, 16, {});
  // Leaves 4 of the data chunk header's 8 bytes.
  noDataHeader.resize(64 + 20 + 16 + 4);

  // The sizes in the file are claims, and the smallest bound wins: a data size of 1000000 over
  // 3000 bytes of PCM gives 3000, and one of 100 gives 100. For Ogg with a RIFF size of 1000 the
  // block has 1000 + 8 + 8192 = 9200 bytes and the PCM starts at 28 + 16 = 44, which leaves 9156.
  // A file with no sound still loads, with 0 bytes, unlike the -1 cases.
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    int32_t pcmBytes;  // -1: the load fails
  } cases[] = {
      {"kind 1", pcmImage([](SVawImage& i) { i.kind = '1'; }), -1},
      {"PCM format of 112 bytes", pcmImage([](SVawImage& i) { i.formatSize = 112; }), 3000},
      {"PCM format of 113 bytes", pcmImage([](SVawImage& i) { i.formatSize = 113; }), -1},
      {"Ogg format of 104 bytes", oggImage([](SVawImage& i) { i.formatSize = 104; }), int32_t(tone.size() * 2)},
      {"Ogg format of 105 bytes", oggImage([](SVawImage& i) { i.formatSize = 105; }), -1},
      {"format of 4 billion bytes", hugeFormat, -1},
      {"format shorter than a wave format", pcmImage([](SVawImage& i) { i.formatSize = 14; }), -1},
      {"data size beyond the file", pcmImage([](SVawImage& i) { i.dataSize = 1000000; }), 3000},
      {"data size below the PCM", pcmImage([](SVawImage& i) { i.dataSize = 100; }), 100},
      {"RIFF size below the PCM", pcmImage([](SVawImage& i) { i.riffSize = 500; }), 500},
      {"RIFF size of 4 GB", pcmImage([](SVawImage& i) { i.riffSize = 0xFFFFFFF0u; }), -1},
      {"RIFF size of 4 GB, Ogg", oggImage([](SVawImage& i) { i.riffSize = 0xFFFFFFF0u; }), -1},
      {"Ogg data size beyond the sound", oggImage([](SVawImage& i) { i.dataSize = 9000000; }),
       int32_t(tone.size() * 2)},
      // The decoded sound may fill the block (R + 8 + 8192 bytes, PCM at 28 + F) and no more.
      {"Ogg decoding past its RIFF size", oggImage([](SVawImage& i) { i.riffSize = 1000; }), 1000 + 8172 - 16},
      {"Ogg body that is no Ogg", pcmImage([](SVawImage& i) { i.kind = '2'; }), -1},
      {"header cut", cutHeader, -1},
      {"format cut", cutFormat, -1},
      {"no sound", pcmImage([](SVawImage& i) { i.body.clear(); }), 0},
      {"no data chunk header", noDataHeader, -1},
  };
  CWaveBuffer wave;
  for (const auto& c : cases) {
    game.Write("vaw/se/x.vaw", c.file);
    // Every case starts with another sound held, which must never be handed out.
    game.Write("vaw/se/held.vaw", BuildPcmVaw(1, 22050, 16, Ramp(50000)));
    // The 50000 bytes held here are more than any case expects, so a size left over from this
    // sound cannot pass for a result.
    ASSERT_EQ(wave.LoadVaw("se", "held"), 1);
    ::testing::internal::CaptureStderr();
    const int loaded = wave.LoadVaw("se", "x");
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.pcmBytes < 0) {
      EXPECT_EQ(loaded, 0) << c.what;
      EXPECT_EQ(wave.GetPcmSize(), 0) << c.what;
      EXPECT_STREQ(wave.GetName(), "") << c.what;
      // The message names the file with backslashes, whatever separator the test used to write it.
      EXPECT_NE(err.find("vaw\\se\\x.vaw"), std::string::npos) << c.what << ": " << err;
    } else {
      ASSERT_EQ(loaded, 1) << c.what << ": " << err;
      EXPECT_EQ(wave.GetPcmSize(), c.pcmBytes) << c.what;
    }
  }
}

TEST(WaveBuffer, NameShortcutAnswersOnlyForTheVoiceReallyHeld) {
  CTempGameFolder game;
  const auto voice = BuildPcmVaw(1, 22050, 16, Ramp(2000));
  const auto effect = BuildPcmVaw(1, 22050, 16, Ramp(600));
  game.Write("cdvaw/ab/ab001.vaw", voice);
  game.Write("vaw/se/ab002.vaw", effect);

  CWaveBuffer wave;
  ASSERT_EQ(wave.LoadVoice("ab001"), 1);
  // The voice is held: a request in any letter case is answered without a file.
  std::filesystem::remove(game.Path() + "/cdvaw/ab/ab001.vaw");
  // LoadPackedVoice can succeed here only through the held name, since this test makes no pack and
  // the loose file is gone.
  EXPECT_EQ(wave.LoadPackedVoice("ab001"), 1);
  EXPECT_EQ(wave.LoadPackedVoice("AB001"), 1);
  EXPECT_EQ(wave.GetPcmSize(), 2000);

  // A sound effect of a voice's name is not that voice.
  ASSERT_EQ(wave.LoadVaw("se", "ab002"), 1);
  // The effect has the right name but came from vaw/se, so the name alone must not count as a
  // match; the refused request also drops the effect.
  EXPECT_EQ(wave.LoadPackedVoice("ab002"), 0);
  EXPECT_EQ(wave.GetPcmSize(), 0);

  // After a failed load the same request tries the files again.
  EXPECT_EQ(wave.LoadVoice("ab001"), 0);
  EXPECT_EQ(wave.LoadPackedVoice("ab001"), 0);
  game.Write("cdvaw/ab/ab001.vaw", voice);
  EXPECT_EQ(wave.LoadPackedVoice("ab001"), 0);  // no pack for "ab"
  // LoadPackedVoice looks only in packs, so the loose file just written is found by LoadVoice
  // alone.
  EXPECT_EQ(wave.LoadVoice("ab001"), 1);

  // Names that do not fit the name buffer are refused.
  const std::string longName = "ab" + std::string(254, 'x');
  // The name has 256 characters, 257 bytes with its terminator, and each of the three loaders has
  // to check the length for itself.
  EXPECT_EQ(wave.LoadVoice(longName.c_str()), 0);
  EXPECT_EQ(wave.LoadVaw("se", longName.c_str()), 0);
  EXPECT_EQ(wave.LoadPackedVoice(longName.c_str()), 0);
  EXPECT_EQ(wave.LoadVoice(""), 0);
  EXPECT_EQ(wave.LoadVoice(nullptr), 0);
}

TEST(WaveBuffer, LooseOggReadsAtMostTheCompressedBufferOfItsFile) {
  CTempGameFolder game;
  const auto tone = tools::SineTone(22050, 1, 22050, 500.0, 9000);
  const auto vaw = BuildOggVaw(1, 22050, tone);
  // A caller that gives the image's size (as a pack entry) reads only that much:
  // the bytes after it belong to the next file.
  std::vector<uint8_t> withNext = vaw;
  // The 0xEE bytes stand for the next file; fed to the decoder or counted as sound, they could
  // make the result differ from the image decoded alone.
  withNext.insert(withNext.end(), 5000, 0xEE);
  game.Write("image.bin", withNext);
  CWaveBuffer wave;
  FILE* f = OpenPackedFile("image.bin", "rb");
  ASSERT_NE(f, nullptr);
  // The size is counted from the file's current position, here its start. The test does not use or
  // close f after handing it over.
  ASSERT_EQ(wave.CreateBuffer(f, int64_t(vaw.size())), 1);
  EXPECT_EQ(Held(wave), DecodedBody(vaw));
  // CreateBuffer is given no name, so nothing held this way can answer a request by name.
  EXPECT_STREQ(wave.GetName(), "");

  // An image shorter than its headers with its size given is refused.
  f = OpenPackedFile("image.bin", "rb");
  ::testing::internal::CaptureStderr();
  // The headers take 108 bytes with a 16-byte format, so 100 ends before the sound even though the
  // file itself goes on.
  EXPECT_EQ(wave.CreateBuffer(f, 100), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(wave.CreateBuffer(nullptr, -1), 0);
}

TEST(WaveBuffer, WaveFilesWrappedByTheToolLoadTheirOwnPcm) {
  CTempGameFolder game;
  // A WAVE file as encoders write it, with a LIST chunk between the format and
  // the data, which the engine's layout has no room for.
  const auto pcm = Ramp(1202);
  // The RIFF size stays zero, so the conversion has to find its chunks without relying on it.
  std::vector<uint8_t> wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  // Appends one chunk: tag, little-endian size, body and a zero byte after an odd body, which the
  // size does not count. The bodies used here are 16, 16 and 1202 bytes, so none needs the
  // padding.
  auto put = [&](const char* tag, const std::vector<uint8_t>& body) {
    wave.insert(wave.end(), tag, tag + 4);
    for (int i = 0; i < 4; ++i) wave.push_back(uint8_t(body.size() >> (8 * i)));
    wave.insert(wave.end(), body.begin(), body.end());
    if (body.size() % 2) wave.push_back(0);
  };
  // Plain PCM with 2 channels at 0x5622 = 22050 Hz, 0x15888 = 88200 bytes a second, 4 bytes a
  // frame and 16 bits a sample.
  put("fmt ", {1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 16, 0});
  put("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'x', 'y', 0, 0});
  put("data", pcm);
  std::string error;
  game.Write("vaw/se/w.vaw", tools::WaveFileToVaw(wave, '0', {}, &error));
  ASSERT_EQ(error, "");
  CWaveBuffer loader;
  ASSERT_EQ(loader.LoadVaw("se", "w"), 1);
  // 1202 bytes are 300 frames of 4 bytes and half a frame more; that last half must come through
  // too, and nothing of the LIST chunk may.
  EXPECT_EQ(Held(loader), pcm);
  EXPECT_EQ(loader.GetChannels(), 2);
  EXPECT_EQ(loader.GetSamplesPerSecond(), 22050);
  // Three bytes cannot hold a RIFF header. The error was empty until now, so the text checked next
  // comes from this call.
  EXPECT_TRUE(tools::WaveFileToVaw({1, 2, 3}, '0', {}, &error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tsumugi
