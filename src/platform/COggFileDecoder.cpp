/*
 * Pulls Ogg Vorbis audio from an open FILE through libogg and libvorbis, one chunk of PCM per
 * call. Open starts the sync layer, takes the first page and lends ReadMore to the header reader;
 * Decode then loops over page, packet, block and PCM, with three flags telling which of the first
 * three must be fetched next. The flags outlive a call, so a block longer than one chunk is
 * drained over several calls before another packet is taken.
 */
#include "platform/COggFileDecoder.h"

#include <algorithm>
#include <cstring>

#include "platform/COggDecoder.h"
#include "platform/OggStreams.h"

namespace tsumugi {

namespace {
constexpr int32_t kFeedBytes = 4096;
}  // namespace

struct COggFileDecoder::SState : SOggStreams {};

COggFileDecoder::COggFileDecoder() : state_(std::make_unique<SState>()) {}

COggFileDecoder::~COggFileDecoder() { Close(); }

int32_t COggFileDecoder::Channels() const { return open_ ? state_->info.channels : 0; }

uint32_t COggFileDecoder::SampleRate() const { return open_ ? static_cast<uint32_t>(state_->info.rate) : 0; }

int32_t COggFileDecoder::ReadMore() {
  if (!file_) return 0;
  int64_t want = kFeedBytes;
  // With no limit the request stays 4096; with 1000 bytes left it shrinks to 1000, and at 0 the
  // file is not touched.
  if (remaining_ >= 0) want = std::min<int64_t>(want, remaining_);
  if (want <= 0) return 0;
  char* buffer = ogg_sync_buffer(&state_->sync, static_cast<long>(want));
  if (!buffer) return 0;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(want), file_);
  // The count really read is reported, since after a short read the rest of the buffer holds no
  // data.
  ogg_sync_wrote(&state_->sync, static_cast<long>(got));
  if (remaining_ >= 0) remaining_ -= static_cast<int64_t>(got);
  return static_cast<int32_t>(got);
}

void COggFileDecoder::Close() {
  if (!open_) return;
  state_->Clear();
  open_ = false;
  file_ = nullptr;
}

bool COggFileDecoder::Open(FILE* file, int64_t byteLimit) {
  // The start mark the decoder leaves for a debugger has no listener here and
  // is not written, so a looping piece does not fill the player's terminal.
  Close();
  SState& s = *state_;
  // Set before the steps that can fail: Close returns early when open_ is false and would leave
  // the library states uncleared.
  open_ = true;
  ended_ = false;
  file_ = file;
  remaining_ = byteLimit < 0 ? -1 : byteLimit;
  ogg_sync_init(&s.sync);

  const int32_t first = ReadMore();
  if (ogg_sync_pageout(&s.sync, &s.page) != 1) {
    ReportOggError(first >= kFeedBytes ? "Must not be Vorbis data" : "[error1inOggDecoder]", "Error 1");
    Close();
    return false;
  }
  if (!s.StartVorbis([this] { return ReadMore() != 0; })) {
    Close();
    return false;
  }
  framesPerChunk_ = (kOutputBytes / 2) / s.info.channels;
  // Packets come before new pages, because the page that ended the headers may already hold audio
  // packets.
  needData_ = false;
  needPacket_ = true;
  needBlockIn_ = true;
  return true;
}

int32_t COggFileDecoder::Decode() {
  if (!open_ || !state_->synthesisReady || ended_) return 0;
  SState& s = *state_;
  const int32_t channels = s.info.channels;
  for (;;) {
    if (needData_) {
      const int32_t read = ReadMore();
      needData_ = false;
      const int pageResult = ogg_sync_pageout(&s.sync, &s.page);
      // No whole page yet. Only a read that gave nothing ends the stream, so pages still buffered
      // after the file's last byte are decoded first.
      if (pageResult == 0) {
        needData_ = true;
        if (read == 0) {
          ended_ = true;
          return 0;
        }
        continue;
      }
      if (pageResult < 0) {
        ReportOggError("Corrupt or missing data in bitstream");
        needData_ = true;
        continue;
      }
      ogg_stream_pagein(&s.stream, &s.page);
      // After the last page of the stream nothing more is read: a stream inside
      // the pack archive is followed by other files.
      if (ogg_page_eos(&s.page)) remaining_ = 0;
      needPacket_ = true;
      needBlockIn_ = true;
    }
    if (needPacket_) {
      const int packetResult = ogg_stream_packetout(&s.stream, &s.packet);
      if (packetResult == 0) {
        needData_ = true;
        continue;
      }
      if (packetResult < 0) continue;  // a hole in the data: take the next packet
      needPacket_ = false;
    }
    if (needBlockIn_) {
      const EOggBlock block = s.TakeBlock();
      if (block == EOggBlock::kShortOfMemory) {
        ended_ = true;
        return 0;
      }
      if (block == EOggBlock::kTaken) needBlockIn_ = false;
    }
    float** pcm = nullptr;
    const int frames = vorbis_synthesis_pcmout(&s.dsp, &pcm);
    if (frames <= 0) {
      needPacket_ = true;
      needBlockIn_ = true;
      continue;
    }
    // In stereo a chunk is 4096 / 2 = 2048 frames: of 3000 waiting, 2048 go out now (8192 bytes)
    // and 952 on the next call.
    const int take = std::min(frames, framesPerChunk_);
    InterleaveOggPcm(pcm, channels, take, output_);
    vorbis_synthesis_read(&s.dsp, take);
    return take * channels * 2;
  }
}

}  // namespace tsumugi
