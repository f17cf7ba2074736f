#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <ogg/ogg.h>
#include <sys/resource.h>
#include <unistd.h>

#include "host/MemoryReserve.h"
#include "lib/OggFixtures.h"
#include "platform/COggDecoder.h"
#include "platform/COggFileDecoder.h"
#include "platform/OggStreams.h"
#include "platform/VorbisCalls.h"
#include "support/RunWithDeadline.h"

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
  // Interleaved from the decoder's planes, one channel and two, the same way.
  std::vector<float> plane;
  for (const auto& c : cases) plane.push_back(c.in);
  std::vector<float> reversed(plane.rbegin(), plane.rend());
  float* planes[] = {plane.data(), reversed.data()};
  for (int32_t channels : {1, 2}) {
    std::vector<int16_t> out(plane.size() * size_t(channels));
    InterleaveOggPcm(planes, channels, int32_t(plane.size()), out.data());
    for (size_t i = 0; i < plane.size(); ++i) {
      EXPECT_EQ(out[i * size_t(channels)], cases[i].out) << channels << " channels, " << plane[i];
      if (channels == 2) {
        EXPECT_EQ(out[i * 2 + 1], cases[plane.size() - 1 - i].out) << reversed[i];
      }
    }
  }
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

// Bits packed as the Vorbis headers pack them: least significant first.
class CBitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i, ++at_) {
      if (at_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= uint8_t(((value >> i) & 1) << (at_ % 8));
    }
  }
  std::vector<uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t at_ = 0;
};

int ILog(uint32_t v) {
  int bits = 0;
  for (; v; v >>= 1) ++bits;
  return bits;
}

// A mono stream of the three headers only, whose one code book has `entries`
// entries (all of length 16 but the last two, of 17, so that the codes fill
// the tree) and is also the class book of its one residue.
std::vector<uint8_t> StreamWithOneBook(uint32_t entries) {
  std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1, 0x44, 0xAC, 0, 0};
  id.resize(28, 0);
  id.push_back(0xB8);  // blocks of 256 and 2048 samples
  id.push_back(1);
  const std::vector<uint8_t> comment = {3, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 0, 0, 0, 0, 1};
  CBitWriter setup;
  for (char c : std::string("\x05vorbis")) setup.Put(uint8_t(c), 8);
  // Each field as (value, bits).
  const auto put = [&setup](std::initializer_list<std::pair<uint32_t, int>> fields) {
    for (auto [value, bits] : fields) setup.Put(value, bits);
  };
  // One book: its sync pattern, 1 dimension, the entries, lengths in order
  // from 16 on.
  put({{0, 8}, {0x564342, 24}, {1, 16}, {entries, 24}, {1, 1}, {15, 5}});
  const uint32_t shorter = entries == 65536 ? entries : entries - 2;
  setup.Put(shorter, ILog(entries));
  if (shorter < entries) setup.Put(entries - shorter, ILog(entries - shorter));
  put({{0, 4},                                       // no values
       {0, 6}, {0, 16},                              // one time placeholder
       {0, 6}, {1, 16}, {0, 5}, {0, 2}, {0, 4},      // one floor of type 1 without partitions
       {0, 6}, {0, 16}, {0, 24}, {0, 24}, {0, 24},   // one residue of type 0 ...
       {0, 6}, {0, 8}, {0, 3}, {0, 1},               // ... one partition class, the book its class book
       {0, 6}, {0, 16}, {0, 1}, {0, 1}, {0, 2},      // one mapping ...
       {0, 8}, {0, 8}, {0, 8},                       // ... of one submap
       {0, 6}, {0, 1}, {0, 16}, {0, 16}, {0, 8},     // one mode
       {1, 1}});                                     // the framing bit

  ogg_stream_state stream;
  ogg_stream_init(&stream, 5);
  std::vector<uint8_t> out;
  const std::vector<uint8_t> packets[] = {id, comment, setup.Bytes()};
  for (int i = 0; i < 3; ++i) {
    ogg_packet packet{};
    packet.packet = const_cast<unsigned char*>(packets[i].data());
    packet.bytes = long(packets[i].size());
    packet.b_o_s = i == 0;
    packet.e_o_s = i == 2;
    packet.packetno = i;
    ogg_stream_packetin(&stream, &packet);
    for (ogg_page page; ogg_stream_flush(&stream, &page);) {
      out.insert(out.end(), page.header, page.header + page.header_len);
      out.insert(out.end(), page.body, page.body + page.body_len);
    }
  }
  ogg_stream_clear(&stream);
  return out;
}

TEST(OggDecoder, HeadersThatWouldAskForMoreThanTheReserveAreRefused) {
  constexpr size_t kSmallReserve = size_t{4} << 20;
  const struct {
    const char* what;
    uint32_t entries;
    size_t reserve;
    bool opens;
  } cases[] = {
      // The book's tables and its residue's map of 65,536 entries take some
      // 4 MB: more than a 4 MiB reserve holds with its margin.
      {"65,536 entries, a 4 MiB reserve", 65536, kSmallReserve, false},
      {"65,536 entries, the program's reserve", 65536, kDefaultVorbisReserveBytes, true},
      // More used entries than a thread's stack takes in the library's sort.
      {"65,537 entries", 65537, kDefaultVorbisReserveBytes, false},
  };
  for (const auto& c : cases) {
    ReleaseVorbisReserve(c.reserve);
    STempFile file(StreamWithOneBook(c.entries));
    COggFileDecoder decoder;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(decoder.Open(file.file), c.opens) << c.what;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ask for more memory than the decoder allows") != std::string::npos, !c.opens)
        << c.what << ": " << err;
  }
  ReleaseVorbisReserve();

  // Every stream the encoder makes fits the program's reserve many times over.
  for (int channels : {1, 2, 3}) {
    for (float quality : {-0.1f, 0.4f, 1.0f}) {
      const auto tone = SineTone(4410, channels, 44100, 440.0, 9000);
      const auto ogg = EncodeOggVorbis(tone, channels, 44100, quality);
      ASSERT_FALSE(ogg.empty());
      ReleaseVorbisReserve(kSmallReserve);
      std::vector<uint8_t> out(tone.size() * 2 + 8192);
      COggDecoder decoder;
      EXPECT_EQ(DecodeOggToBuffer(decoder, ogg.data(), int32_t(ogg.size()), out.data(), int32_t(out.size())),
                int32_t(tone.size() * 2))
          << channels << " channels, quality " << quality;
    }
  }
  ReleaseVorbisReserve();
}

// The reserve is let go for a call, and taken back after it, only when the
// address space has a limit (here one too large to matter): without one it
// would make no room, and the two changes of the map would cost every call.
TEST(OggDecoder, TheReserveIsLetGoForACallOnlyUnderAnAddressSpaceLimit) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  if (saved.rlim_cur != RLIM_INFINITY || saved.rlim_max != RLIM_INFINITY) {
    GTEST_SKIP() << "the tests run under an address-space limit";
  }
  ASSERT_TRUE(TakeVorbisReserve());
  for (const bool limited : {false, true, false}) {
    rlimit limit = saved;
    limit.rlim_cur = limited ? RLIM_INFINITY - 1 : RLIM_INFINITY;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    bool released = false;
    {
      CVorbisCallLock call;
      ASSERT_TRUE(call.Allowed());
      released = call.Released();
    }
    setrlimit(RLIMIT_AS, &saved);
    EXPECT_EQ(released, limited) << limited;
  }
  ReleaseVorbisReserve();
}

TEST(OggDecoder, OnceMemoryIsShortNoStreamStartsOrGoesOn) {
  const auto tone = SineTone(44100, 2, 44100, 440.0, 9000);
  const auto ogg = EncodeOggVorbis(tone, 2, 44100);
  STempFile file(ogg);
  COggFileDecoder streaming;
  ASSERT_TRUE(streaming.Open(file.file));
  EXPECT_GT(streaming.Decode(), 0);

  NoteMemoryShort();
  ::testing::internal::CaptureStderr();
  int32_t more = 0;
  for (int32_t n; (n = streaming.Decode()) > 0;) more += n;
  std::vector<uint8_t> out(tone.size() * 2 + 8192);
  COggDecoder decoder;
  const int32_t decoded = DecodeOggToBuffer(decoder, ogg.data(), int32_t(ogg.size()), out.data(), int32_t(out.size()));
  const std::string err = ::testing::internal::GetCapturedStderr();
  ClearMemoryShort();
  // What the stream had already handed to the synthesis may still come out;
  // nothing more is decoded.
  EXPECT_LE(more, COggFileDecoder::kOutputBytes);
  EXPECT_EQ(decoded, 0);
  EXPECT_NE(err.find("Out of memory for the Vorbis decoder."), std::string::npos) << err;
  EXPECT_EQ(DecodeOggToBuffer(decoder, ogg.data(), int32_t(ogg.size()), out.data(), int32_t(out.size())),
            int32_t(tone.size() * 2));
}

// The process's address space now, in bytes (0 when it cannot be read). Reads
// without allocating.
size_t AddressSpace() {
  char text[8192];
  const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  const char* at = std::strstr(text, "VmSize:");
  return at ? size_t(std::strtoull(at + 7, nullptr, 10)) * 1024 : 0;
}

// Takes the decoder's reserve and holds this process to its address space of
// now and 1 MiB more; false when that cannot be done. For a child process: the
// limit stays.
bool HoldToAddressSpaceOfNow() {
  if (!TakeVorbisReserve()) return false;
  const size_t now = AddressSpace();
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = rlim_t(now + (size_t{1} << 20));
  return now != 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}

TEST(OggDecoder, UnderAnAddressSpaceLimitEveryLibraryCallHasTheReserveAndShortMemoryEndsTheStream) {
  // Held to its address space of now, the reserve and 1 MiB, a process has the
  // reserve's room in a call into the library, and the reserve again after it.
  const std::optional<std::string> call = testing::RunWithDeadline([] {
    if (!HoldToAddressSpaceOfNow()) return std::string("no limit");
    bool inCall = false;
    const bool made = VorbisCall([&] { inCall = AddressSpaceHasRoom(kDefaultVorbisReserveBytes); });
    const bool after = AddressSpaceHasRoom(kDefaultVorbisReserveBytes);
    return std::string(made ? "made, " : "not made, ") + (inCall ? "room in the call, " : "no room in the call, ") +
           (after ? "room after it" : "the reserve held after it");
  });
  EXPECT_EQ(call.value_or("the child died"), "made, room in the call, the reserve held after it");

  // So none of the library's allocations fails there: a stream that asks for
  // little decodes whole; the code book of 65,536 entries keeps some 2 MB,
  // which the call has but which may leave no room to take the reserve back
  // after it: memory is then short, and the stream ends there as refused.
  const auto tone = SineTone(44100, 2, 44100, 440.0, 9000);
  const std::string whole = "opened, " + std::to_string(tone.size() * 2) + " bytes decoded, memory not short";
  const struct {
    const char* what;
    std::vector<uint8_t> ogg;
    std::vector<std::string> outcomes;  // any one of them
  } cases[] = {
      {"a stream of the encoder", EncodeOggVorbis(tone, 2, 44100), {whole}},
      {"a book of 65,536 entries",
       StreamWithOneBook(65536),
       {"refused, 0 bytes decoded, memory short", "opened, 0 bytes decoded, memory not short"}},
  };
  for (const auto& c : cases) {
    const std::string outcome = testing::RunWithDeadline([&] {
                                  STempFile file(c.ogg);
                                  if (!HoldToAddressSpaceOfNow()) return std::string("no limit");
                                  COggFileDecoder decoder;
                                  const bool opened = decoder.Open(file.file);
                                  int64_t decoded = 0;
                                  for (int32_t n; opened && (n = decoder.Decode()) > 0;) decoded += n;
                                  return std::string(opened ? "opened, " : "refused, ") + std::to_string(decoded) +
                                         " bytes decoded, memory " + (MemoryShort() ? "short" : "not short");
                                }).value_or("the child died");
    const bool expected = std::find(c.outcomes.begin(), c.outcomes.end(), outcome) != c.outcomes.end();
    EXPECT_TRUE(expected) << c.what << ": " << outcome;
  }
}

}  // namespace
}  // namespace tsumugi
