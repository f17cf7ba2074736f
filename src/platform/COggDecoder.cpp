/*
 * Decodes an Ogg Vorbis sound held in memory into interleaved 16-bit samples in the caller's
 * output block. Open resets the state, feeds the first bytes, reads the headers and runs straight
 * on into Decode, which takes pages, packets and PCM in turn and calls Feed when it needs more
 * input. Decode closes the decoder on its way out. Only pointers to input and output are kept, so
 * both must stay valid throughout Open.
 */
#include "platform/COggDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/OggStreams.h"

namespace tsumugi {

namespace {

constexpr int32_t kFeedBytes = 4096;
constexpr int32_t kConversionSamples = 4096;  // the 8,192-byte conversion buffer

}  // namespace

void ReportOggError(const char* message, const char* /*detail*/) {
  if (message) std::fprintf(stderr, "%s\n", message);
}

struct COggDecoder::SState : SOggStreams {
  int16_t conversion[kConversionSamples];
};

COggDecoder::COggDecoder() : state_(std::make_unique<SState>()) {}

COggDecoder::~COggDecoder() { Close(); }

int32_t COggDecoder::Channels() const { return open_ && state_->headersReady ? state_->info.channels : 0; }

uint32_t COggDecoder::SampleRate() const {
  return open_ && state_->headersReady ? static_cast<uint32_t>(state_->info.rate) : 0;
}

// Hands over the next piece of input, found from what remains: 10000 bytes go in as 4096, 4096 and
// 1808 from offsets 0, 4096 and 8192, then it returns false.
bool COggDecoder::Feed() {
  if (remaining_ <= 0) return false;
  const int32_t bytes = std::min(remaining_, kFeedBytes);
  char* buffer = ogg_sync_buffer(&state_->sync, bytes);
  if (!buffer) return false;
  std::memcpy(buffer, data_ + (length_ - remaining_), static_cast<size_t>(bytes));
  ogg_sync_wrote(&state_->sync, bytes);
  remaining_ -= bytes;
  return true;
}

void COggDecoder::Close() {
  if (!open_) return;
  state_->Clear();
  open_ = false;
}

int32_t COggDecoder::Open(const uint8_t* data, int32_t length, uint8_t* output, int32_t outputCapacity) {
  Close();
  SState& s = *state_;
  open_ = true;
  data_ = data;
  length_ = data ? std::max(length, 0) : 0;
  remaining_ = length_;
  output_ = output;
  outputCapacity_ = output ? std::max(outputCapacity, 0) : 0;
  ogg_sync_init(&s.sync);

  // Noted before Feed lowers remaining_; an input shorter than one feed fails without a message.
  const bool fullFirstFeed = remaining_ >= kFeedBytes;
  Feed();
  if (ogg_sync_pageout(&s.sync, &s.page) != 1) {
    if (fullFirstFeed) ReportOggError("Must not be Vorbis data");
    Close();
    return 0;
  }
  if (!s.StartVorbis([this] { return Feed(); })) {
    Close();
    return 0;
  }
  // The conversion buffer is shared by the channels: stereo gets 4096 / 2 = 2048 frames per pass.
  framesPerChunk_ = kConversionSamples / s.info.channels;
  return Decode(0);
}

int32_t COggDecoder::Decode(int32_t offset) {
  if (!open_ || !state_->synthesisReady) return 0;
  SState& s = *state_;
  const int32_t channels = s.info.channels;
  // Rounded down to a whole 16-bit sample: 5 becomes 4.
  int32_t at = std::max(offset, 0) & ~1;
  int32_t total = 0;
  bool full = at >= outputCapacity_;
  bool endOfStream = false;

  while (!endOfStream && !full) {
    const int pageResult = ogg_sync_pageout(&s.sync, &s.page);
    if (pageResult == 0) {
      if (!Feed()) break;
      continue;
    }
    if (pageResult < 0) {
      ReportOggError("Corrupt or missing data in bitstream");
      continue;
    }
    ogg_stream_pagein(&s.stream, &s.page);
    for (;;) {
      const int packetResult = ogg_stream_packetout(&s.stream, &s.packet);
      if (packetResult == 0) break;
      // A gap in the packets; the ones after it are still decoded.
      if (packetResult < 0) continue;
      if (s.TakeBlock() == EOggBlock::kShortOfMemory) {
        // What was decoded stays; nothing more is.
        endOfStream = true;
        break;
      }
      float** pcm = nullptr;
      int frames = 0;
      while ((frames = vorbis_synthesis_pcmout(&s.dsp, &pcm)) > 0) {
        // More frames may be ready than the conversion buffer holds; those not reported as read
        // come back on the next pass.
        const int take = std::min(frames, framesPerChunk_);
        InterleaveOggPcm(pcm, channels, take, s.conversion);
        vorbis_synthesis_read(&s.dsp, take);
        // The block holds what the sound's header announced; anything beyond it is
        // cut off rather than written past the end.
        const int32_t bytes = std::min(take * channels * 2, outputCapacity_ - at);
        if (bytes > 0) {
          std::memcpy(output_ + at, s.conversion, static_cast<size_t>(bytes));
          at += bytes;
          total += bytes;
        }
        // With stereo and a capacity of 10000, a full pass at 8192 is cut from 8192 bytes to 1808,
        // and decoding ends here.
        if (at >= outputCapacity_) {
          full = true;
          break;
        }
      }
      if (full) break;
    }
    // Tested after the page's packets are drained, so the last page is still heard.
    if (ogg_page_eos(&s.page)) endOfStream = true;
  }
  Close();
  return total;
}

// Open has already decoded and closed, so the first Decode returns 0 and the total is Open's own
// count.
int32_t DecodeOggToBuffer(COggDecoder& decoder, const uint8_t* data, int32_t length, uint8_t* output,
                          int32_t capacity) {
  int32_t total = decoder.Open(data, length, output, capacity);
  if (total <= 0) return 0;
  for (;;) {
    const int32_t bytes = decoder.Decode(total);
    if (bytes <= 0) break;
    total += bytes;
  }
  return total;
}

}  // namespace tsumugi
