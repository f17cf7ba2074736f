/*
 * Sets up an Ogg Vorbis stream, decodes its packets into blocks and turns the float samples into
 * interleaved 16-bit ones. StartVorbis needs the stream's first page in page already; it reads the
 * three Vorbis headers, asking feed for more data when the sync layer runs dry. TakeBlock then
 * decodes the packet held in packet. Calls that may allocate inside the Vorbis library go through
 * VorbisCall, whose failure is reported as a lack of memory. The ready flags record how far the
 * setup got, so Clear can follow a start that failed half-way.
 */
#include "platform/OggStreams.h"

#include "platform/COggDecoder.h"
#include "platform/VorbisCalls.h"
#include "platform/VorbisSetupNeed.h"

namespace tsumugi {
namespace {

bool ReportShortOfMemory() {
  ReportOggError("Out of memory for the Vorbis decoder.");
  return false;
}

}  // namespace

void SOggStreams::Clear() {
  // Clearing only frees: no reserve is needed for it.
  if (streamReady) ogg_stream_clear(&stream);
  // The block goes before the dsp state and that before info, since each was built on the next.
  // The flags are reset at the end, so a second call does not free these parts twice.
  if (synthesisReady) vorbis_block_clear(&block);
  if (dspReady) vorbis_dsp_clear(&dsp);
  if (headersReady) {
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  ogg_sync_clear(&sync);
  streamReady = headersReady = dspReady = synthesisReady = false;
}

bool SOggStreams::StartVorbis(const std::function<bool()>& feed) {
  if (ogg_stream_init(&stream, ogg_page_serialno(&page)) != 0) return ReportShortOfMemory();
  streamReady = true;
  if (!VorbisCall([this] {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        headersReady = true;
      })) {
    return ReportShortOfMemory();
  }
  if (ogg_stream_pagein(&stream, &page) < 0) {
    ReportOggError("Error reading first page of Ogg bitstream data.\n");
    return false;
  }
  if (ogg_stream_packetout(&stream, &packet) != 1) {
    ReportOggError("Error reading initial header packet.\n");
    return false;
  }
  int result = -1;
  if (!VorbisCall([&] { result = vorbis_synthesis_headerin(&info, &comment, &packet); })) {
    return ReportShortOfMemory();
  }
  SVorbisIdentification identification;
  if (result < 0 || !ReadVorbisIdentification(packet.packet, static_cast<size_t>(packet.bytes), &identification)) {
    ReportOggError("This Ogg bitstream does not contain Vorbis ");
    return false;
  }

  int headers = 0;
  // Three levels: packets from the page, pages from the sync layer, and new data from feed once no
  // full page is left. The comment and setup headers may share a page or span several.
  while (headers < 2) {
    while (headers < 2) {
      const int pageResult = ogg_sync_pageout(&sync, &page);
      if (pageResult == 0) break;
      // A negative result means bytes were skipped to find a page again; the search just goes on.
      if (pageResult < 0) continue;
      // The result is not needed: a page with another serial number is refused, and the packet
      // loop then finds nothing.
      ogg_stream_pagein(&stream, &page);
      while (headers < 2) {
        const int packetResult = ogg_stream_packetout(&stream, &packet);
        if (packetResult == 0) break;
        // What the library would allocate for the header is known before it
        // sees it: a header that would take more than the reserve is refused.
        std::optional<size_t> need;
        if (packetResult > 0) {
          const auto* bytes = packet.packet;
          const auto size = static_cast<size_t>(packet.bytes);
          need = headers == 0 ? VorbisCommentNeed(bytes, size) : VorbisSetupNeed(identification, bytes, size);
        }
        if (need && !FitsVorbisReserve(*need)) {
          ReportOggError("The Vorbis headers ask for more memory than the decoder allows.");
          return false;
        }
        if (need && !VorbisCall([&] { result = vorbis_synthesis_headerin(&info, &comment, &packet); })) {
          return ReportShortOfMemory();
        }
        // A gap in the packets leaves need empty and so ends here too, as does a header whose need
        // could not be worked out.
        if (!need || result < 0) {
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

  if (info.channels <= 0) return false;
  result = -1;
  if (!VorbisCall([&] {
        result = vorbis_synthesis_init(&dsp, &info);
        if (result != 0) return;
        // Each flag is set right after its own step, so Clear frees just what was built.
        dspReady = true;
        vorbis_block_init(&dsp, &block);
        synthesisReady = true;
      })) {
    return ReportShortOfMemory();
  }
  return result == 0;
}

// A packet that is not audio is told apart from a lack of memory, so the caller can treat them
// differently. Only a decoded block is passed on to the dsp state.
EOggBlock SOggStreams::TakeBlock() {
  int result = -1;
  if (!VorbisCall([&] {
        result = vorbis_synthesis(&block, &packet);
        if (result == 0) vorbis_synthesis_blockin(&dsp, &block);
      })) {
    ReportShortOfMemory();
    return EOggBlock::kShortOfMemory;
  }
  return result == 0 ? EOggBlock::kTaken : EOggBlock::kNotAudio;
}

void InterleaveOggPcm(float* const* pcm, int32_t channels, int32_t frames, int16_t* out) {
  if (channels == 2) {
    // Both planes in one pass (the music's shape).
    const float* left = pcm[0];
    const float* right = pcm[1];
    for (int32_t i = 0; i < frames; ++i) {
      out[2 * i] = OggSampleToPcm(left[i]);
      out[2 * i + 1] = OggSampleToPcm(right[i]);
    }
    return;
  }
  // Each plane is written with a stride of the channel count: with 3 channels, plane 1 fills
  // out[1], out[4], out[7].
  for (int32_t c = 0; c < channels; ++c) {
    const float* in = pcm[c];
    int16_t* o = out + c;
    for (int32_t i = 0; i < frames; ++i, o += channels) *o = OggSampleToPcm(in[i]);
  }
}

}  // namespace tsumugi
