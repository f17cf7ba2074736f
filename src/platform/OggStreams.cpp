#include "platform/OggStreams.h"

#include "platform/COggDecoder.h"

namespace tsumugi {

void SOggStreams::Clear() {
  if (streamReady) ogg_stream_clear(&stream);
  if (synthesisReady) {
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
  }
  if (headersReady) {
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  ogg_sync_clear(&sync);
  streamReady = headersReady = synthesisReady = false;
}

bool SOggStreams::StartVorbis(const std::function<bool()>& feed) {
  ogg_stream_init(&stream, ogg_page_serialno(&page));
  streamReady = true;
  vorbis_info_init(&info);
  vorbis_comment_init(&comment);
  headersReady = true;
  if (ogg_stream_pagein(&stream, &page) < 0) {
    ReportOggError("Error reading first page of Ogg bitstream data.\n");
    return false;
  }
  if (ogg_stream_packetout(&stream, &packet) != 1) {
    ReportOggError("Error reading initial header packet.\n");
    return false;
  }
  if (vorbis_synthesis_headerin(&info, &comment, &packet) < 0) {
    ReportOggError("This Ogg bitstream does not contain Vorbis ");
    return false;
  }

  int headers = 0;
  while (headers < 2) {
    while (headers < 2) {
      const int pageResult = ogg_sync_pageout(&sync, &page);
      if (pageResult == 0) break;
      if (pageResult < 0) continue;
      ogg_stream_pagein(&stream, &page);
      while (headers < 2) {
        const int packetResult = ogg_stream_packetout(&stream, &packet);
        if (packetResult == 0) break;
        if (packetResult < 0 || vorbis_synthesis_headerin(&info, &comment, &packet) < 0) {
          ReportOggError("Corrupt secondary header.  Exiting.\n");
          return false;
        }
        ++headers;
      }
    }
    if (headers < 2 && !feed()) {
      ReportOggError("End of file before finding all Vorbis headers!\n");
      return false;
    }
  }

  if (info.channels <= 0 || vorbis_synthesis_init(&dsp, &info) != 0) return false;
  vorbis_block_init(&dsp, &block);
  synthesisReady = true;
  return true;
}

void InterleaveOggPcm(float* const* pcm, int32_t channels, int32_t frames, int16_t* out) {
  for (int32_t c = 0; c < channels; ++c) {
    const float* in = pcm[c];
    int16_t* o = out + c;
    for (int32_t i = 0; i < frames; ++i, o += channels) *o = OggSampleToPcm(in[i]);
  }
}

}  // namespace tsumugi
