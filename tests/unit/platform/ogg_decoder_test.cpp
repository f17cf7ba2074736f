#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/OggFixtures.h"
#include "platform/COggDecoder.h"
#include "platform/COggFileDecoder.h"

namespace tsumugi {
namespace {

using tools::EncodeOggVorbis;
using tools::SineTone;

// The decoded PCM as samples.
std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes, size_t count) {
  std::vector<int16_t> s(count);
  std::memcpy(s.data(), bytes.data(), count * 2);
  return s;
}

// How close a decoded tone is to its source: the ratio of the error's energy to
// the signal's (a lossy codec at this quality stays far below 1 %).
double ErrorRatio(const std::vector<int16_t>& source, const std::vector<int16_t>& decoded) {
  double signal = 0, error = 0;
  for (size_t i = 0; i < source.size() && i < decoded.size(); ++i) {
    signal += double(source[i]) * source[i];
    const double d = double(source[i]) - decoded[i];
    error += d * d;
  }
  return signal > 0 ? error / signal : 1.0;
}

// Where the first audio page starts: the header pages carry granule position 0.
size_t AudioStart(const std::vector<uint8_t>& ogg) {
  size_t at = 0;
  while (at + 27 <= ogg.size()) {
    int64_t granule = 0;
    std::memcpy(&granule, ogg.data() + at + 6, 8);
    if (granule != 0) return at;
    const int segments = ogg[at + 26];
    size_t body = 0;
    for (int i = 0; i < segments; ++i) body += ogg[at + 27 + i];
    at += 27 + segments + body;
  }
  return ogg.size();
}

struct STempFile {
  explicit STempFile(const std::vector<uint8_t>& bytes) : file(std::tmpfile()) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
  }
  ~STempFile() { std::fclose(file); }
  FILE* file;
};

TEST(OggDecoder, SamplesBecomeSixteenBitsTruncatedAndClamped) {
  const struct {
    float in;
    int16_t out;
  } cases[] = {
      {1.0f, 32767},   {-1.0f, -32767}, {-1.5f, -32768}, {1.5f, 32767}, {0.5f, 16383},
      {-0.5f, -16383}, {0.00002f, 0},   {-0.00004f, -1}, {0.0f, 0},     {INFINITY, 32767},
      {-INFINITY, -32768}, {NAN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(OggSampleToPcm(c.in), c.out) << c.in;
}

TEST(OggDecoder, WholeBodyDecodesToTheSourceLengthAndSound) {
  for (int channels : {1, 2}) {
    const int frames = 11025;
    const auto tone = SineTone(frames, channels, 22050, 440.0, 12000);
    const auto ogg = EncodeOggVorbis(tone, channels, 22050);
    ASSERT_FALSE(ogg.empty());
    std::vector<uint8_t> out(tone.size() * 2 + 16384);
    COggDecoder decoder;
    const int32_t bytes = DecodeOggToBuffer(decoder, ogg.data(), int32_t(ogg.size()), out.data(), int32_t(out.size()));
    EXPECT_EQ(bytes, int32_t(tone.size() * 2)) << channels;
    EXPECT_LT(ErrorRatio(tone, Samples(out, tone.size())), 0.01) << channels;
    EXPECT_FALSE(decoder.IsOpen());  // the end of the stream closes it
    // The decoder is reusable for the next sound.
    EXPECT_EQ(DecodeOggToBuffer(decoder, ogg.data(), int32_t(ogg.size()), out.data(), int32_t(out.size())), bytes);
  }
}

TEST(OggDecoder, OutputNeverPassesTheCapacity) {
  const auto tone = SineTone(22050, 1, 22050, 300.0, 8000);
  const auto ogg = EncodeOggVorbis(tone, 1, 22050);
  for (int32_t capacity : {0, 1, 1000, 8192, 30001}) {
    std::vector<uint8_t> out(size_t(capacity) + 64, 0xA5);
    COggDecoder decoder;
    const int32_t bytes = DecodeOggToBuffer(decoder, ogg.data(), int32_t(ogg.size()), out.data(), capacity);
    EXPECT_EQ(bytes, capacity);
    for (size_t i = size_t(capacity); i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5) << capacity << " at " << i;
  }
}

TEST(OggDecoder, ThreeChannelsDecodeInChunksOf1365Frames) {
  // The low-quality 44.1 kHz encoding uses long blocks of 4096 samples, whose
  // 2048 pending frames are handed out in two steps.
  const auto tone = SineTone(20000, 3, 44100, 500.0, 9000);
  const auto ogg = EncodeOggVorbis(tone, 3, 44100, -0.1f);
  ASSERT_FALSE(ogg.empty());
  COggDecoder memory;
  std::vector<uint8_t> out(tone.size() * 2 + 8192);
  EXPECT_EQ(memory.Open(ogg.data(), int32_t(ogg.size()), out.data(), 0), 0);
  EXPECT_EQ(memory.FramesPerChunk(), 1365);

  STempFile file(ogg);
  COggFileDecoder decoder;
  ASSERT_TRUE(decoder.Open(file.file));
  EXPECT_EQ(decoder.FramesPerChunk(), 1365);
  EXPECT_EQ(decoder.Channels(), 3);
  int32_t largest = 0, total = 0;
  for (int32_t bytes; (bytes = decoder.Decode()) > 0;) {
    EXPECT_EQ(bytes % 6, 0);
    largest = std::max(largest, bytes);
    total += bytes;
  }
  EXPECT_EQ(largest, 1365 * 3 * 2);
  EXPECT_EQ(total, int32_t(tone.size() * 2));
}

TEST(OggDecoder, FileDecoderGivesTheSamePcmAndStopsAtItsLimit) {
  const auto tone = SineTone(30000, 2, 44100, 660.0, 10000);
  const auto ogg = EncodeOggVorbis(tone, 2, 44100);
  std::vector<uint8_t> whole(tone.size() * 2 + 8192);
  COggDecoder memory;
  const int32_t wholeBytes =
      DecodeOggToBuffer(memory, ogg.data(), int32_t(ogg.size()), whole.data(), int32_t(whole.size()));

  // The stream is followed by another file, as inside the pack archive.
  std::vector<uint8_t> withNext = ogg;
  const auto next = EncodeOggVorbis(SineTone(5000, 2, 44100, 100.0, 5000), 2, 44100, 0.4f, 7);
  withNext.insert(withNext.end(), next.begin(), next.end());
  for (int64_t limit : {int64_t(-1), int64_t(ogg.size())}) {
    STempFile file(limit < 0 ? ogg : withNext);
    COggFileDecoder decoder;
    ASSERT_TRUE(decoder.Open(file.file, limit));
    EXPECT_EQ(decoder.SampleRate(), 44100);
    std::vector<uint8_t> streamed;
    for (int32_t bytes; (bytes = decoder.Decode()) > 0;) {
      ASSERT_LE(bytes, COggFileDecoder::kOutputBytes);
      streamed.insert(streamed.end(), decoder.Output(), decoder.Output() + bytes);
    }
    ASSERT_EQ(int32_t(streamed.size()), wholeBytes) << limit;
    EXPECT_EQ(0, std::memcmp(streamed.data(), whole.data(), streamed.size()));
    EXPECT_EQ(decoder.Decode(), 0);  // the end stays the end
    decoder.Close();
    EXPECT_EQ(decoder.Decode(), 0);
  }
}

TEST(OggDecoder, DamagedBodiesGiveNothingOrWhatDecodedWithTheirMessage) {
  // Noise fills several audio pages, so a stream cut or damaged in the middle
  // still holds whole pages before the damage.
  std::vector<int16_t> tone(44100);
  uint32_t seed = 12345;
  for (auto& s : tone) s = int16_t((seed = seed * 1103515245u + 12345u) >> 17) - 16384;
  const auto ogg = EncodeOggVorbis(tone, 1, 22050);
  std::vector<uint8_t> garbage(5000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
  std::vector<uint8_t> headersCut(ogg.begin(), ogg.begin() + 200);
  const size_t audio = AudioStart(ogg);
  ASSERT_LT(audio + 1000, ogg.size());
  std::vector<uint8_t> halfway(ogg.begin(), ogg.begin() + long(audio + ogg.size()) / 2);
  std::vector<uint8_t> flipped = ogg;
  for (size_t i = audio + 200; i < audio + 264; ++i) flipped[i] ^= 0x5A;

  const struct {
    const char* what;
    std::vector<uint8_t> body;
    const char* message;  // nullptr: nothing is written
    bool someSound;
  } cases[] = {
      {"short body without a page", std::vector<uint8_t>(100, 7), nullptr, false},
      {"empty body", {}, nullptr, false},
      {"garbage of a full feed", garbage, "Must not be Vorbis data", false},
      {"headers cut", headersCut, "End of file before finding all Vorbis headers!", false},
      {"stream cut halfway", halfway, nullptr, true},
      {"bytes flipped inside", flipped, "Corrupt or missing data in bitstream", true},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out(tone.size() * 2 + 8192);
    COggDecoder decoder;
    ::testing::internal::CaptureStderr();
    const int32_t bytes =
        DecodeOggToBuffer(decoder, c.body.data(), int32_t(c.body.size()), out.data(), int32_t(out.size()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.message) {
      EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    } else {
      EXPECT_EQ(err, "") << c.what;
    }
    if (c.someSound) {
      EXPECT_GT(bytes, 0) << c.what;
      EXPECT_LT(bytes, int32_t(tone.size() * 2)) << c.what;
    } else {
      EXPECT_EQ(bytes, 0) << c.what;
    }
    EXPECT_FALSE(decoder.IsOpen()) << c.what;

    STempFile file(c.body);
    COggFileDecoder streaming;
    ::testing::internal::CaptureStderr();
    const bool opened = streaming.Open(file.file);
    int32_t streamed = 0;
    for (int32_t n; opened && (n = streaming.Decode()) > 0;) streamed += n;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, c.someSound) << c.what;
    EXPECT_EQ(streamed > 0, c.someSound) << c.what;
  }
}

}  // namespace
}  // namespace tsumugi
