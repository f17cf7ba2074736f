/*
 * Loads one sound image into a block laid out as RIFF header, format chunk, data-chunk header and
 * PCM, whether the body was plain or compressed. The named loaders build a path, open it through
 * the file layer and end in CreateBuffer, which drops the old sound first and publishes the new
 * one only once its body is in memory; the loader then adds the name and source. The decoder,
 * compressed-data buffer and table cache sit in one shared record, set up with the first instance
 * and freed with the last. Nothing locks that record, so two loads must not overlap.
 */
#include "platform/CWaveBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "data/FileOpen.h"
#include "platform/COggDecoder.h"
#include "platform/VoicePackTable.h"

namespace tsumugi {

namespace {

// The RIFF header (tag, size, form type, format tag, format size), the format and
// the data-chunk header are read one after the other into a work area this big.
constexpr int32_t kWorkBytes = 132;
constexpr int32_t kRiffHeaderBytes = 20;
constexpr int32_t kDataHeaderBytes = 8;

// One voice-pack table, kept under the first two bytes of its voices' names; the third prefix byte
// stays 0 as the terminator.
struct SCachedTable {
  char prefix[3] = {};
  std::unique_ptr<uint8_t[]> data;
  int64_t size = 0;
};

// compressedCapacity is 0 whenever compressed is null, so after a failed allocation the next
// compressed load tries again.
struct SShared {
  int32_t instances = 0;
  std::unique_ptr<COggDecoder> decoder;
  std::unique_ptr<uint8_t[]> compressed;
  int64_t compressedCapacity = 0;
  std::vector<SCachedTable> tables;
};

SShared& Shared() {
  static SShared shared;
  return shared;
}

void Refuse(const char* name, const char* why) {
  std::fprintf(stderr, "sound %s: %s; it is not loaded\n", name && *name ? Cp932ToUtf8Lossy(name).c_str() : "image",
               why);
}

// Reads from the stream without passing the byte limit (negative: none).
class CBoundedReader {
 public:
  CBoundedReader(FILE* file, int64_t limit) : file_(file), left_(limit) {}
  size_t Read(void* to, int64_t bytes) {
    if (bytes <= 0) return 0;
    if (left_ >= 0) bytes = std::min(bytes, left_);
    const size_t got = std::fread(to, 1, static_cast<size_t>(bytes), file_);
    // Only bytes that really arrived are charged to the limit; a negative limit is never counted
    // down, so it stays unlimited.
    if (left_ >= 0) left_ -= static_cast<int64_t>(got);
    return got;
  }

 private:
  FILE* file_;
  int64_t left_;
};

}  // namespace

CWaveBuffer::CWaveBuffer() {
  SShared& shared = Shared();
  if (shared.instances == 0) {
    shared.compressed.reset(new (std::nothrow) uint8_t[kCompressedBufferBytes]);
    shared.compressedCapacity = shared.compressed ? kCompressedBufferBytes : 0;
    shared.decoder = std::make_unique<COggDecoder>();
    shared.tables.clear();
  }
  ++shared.instances;
}

CWaveBuffer::~CWaveBuffer() {
  // The count drops before Release runs, so the last instance sees 0 there and frees the shared
  // parts. Release called on a living instance frees only that instance's block.
  --Shared().instances;
  Release();
}

void CWaveBuffer::Release() {
  block_.reset();
  capacity_ = 0;
  Forget();
  SShared& shared = Shared();
  if (shared.instances <= 0) {
    shared.instances = 0;
    if (shared.decoder) shared.decoder->Close();
    shared.decoder.reset();
    shared.tables.clear();
    shared.compressed.reset();
    shared.compressedCapacity = 0;
  }
}

int32_t CWaveBuffer::CachedTableCount() { return static_cast<int32_t>(Shared().tables.size()); }

void CWaveBuffer::Forget() {
  name_[0] = '\0';
  source_ = ESource::kNone;
  pcm_ = nullptr;
  pcmSize_ = 0;
  riffTotal_ = 0;
  format_ = SWaveFormatEx{};
}

int CWaveBuffer::CreateBuffer(FILE* file, int64_t size, int64_t available) {
  // Takes the file over at once, so that every return below closes it.
  UniqueFile owned(file);
  // The block is about to change: whatever sound it held no longer holds, so a
  // refused load leaves nothing that could be played by mistake.
  Forget();
  if (!file) return 0;
  // The name is used up by one load; a later direct call without one is reported as "image".
  const char* name = loadingName_;
  loadingName_ = nullptr;
  int64_t limit = available;
  // The smaller bound wins when both are given: size 5000 with 3000 available reads at most 3000
  // bytes. With size -1 the available count alone applies.
  if (size > 0) limit = limit < 0 ? size : std::min(limit, size);
  CBoundedReader reader(file, limit);

  uint8_t header[kHeaderBytes];
  uint8_t work[kWorkBytes] = {};
  if (reader.Read(header, kHeaderBytes) != kHeaderBytes || reader.Read(work, kRiffHeaderBytes) != kRiffHeaderBytes) {
    Refuse(name, "the file is shorter than its headers");
    return 0;
  }
  const char kind = static_cast<char>(header[kKindOffset]);
  if (kind == '1') {
    Refuse(name, "sounds of body kind 1 are not supported");
    return 0;
  }
  const bool pcmBody = kind == '0';
  const uint32_t formatBytes = static_cast<uint32_t>(ReadLE32(work + 16));
  // Both limits make the headers fit the 132-byte work area: 20 + 112 for PCM, and 20 + 104 + 8
  // for Ogg, whose data-chunk header is read into it as well.
  const uint32_t maxFormat = pcmBody ? kMaxPcmFormatBytes : kMaxOggFormatBytes;
  if (formatBytes > maxFormat) {
    Refuse(name, "the format chunk is longer than a sound file allows");
    return 0;
  }
  if (formatBytes < 16) {
    Refuse(name, "the format chunk is too short to describe the sound");
    return 0;
  }
  const int32_t f = static_cast<int32_t>(formatBytes);
  if (reader.Read(work + kRiffHeaderBytes, f) != static_cast<size_t>(f)) {
    Refuse(name, "the file ends inside its format chunk");
    return 0;
  }
  const uint32_t riffSize = static_cast<uint32_t>(ReadLE32(work + 4));
  // This bound also keeps the later sums (RIFF size + 8 + spare bytes) within int32_t.
  if (riffSize > kMaxRiffSize) {
    Refuse(name, "the sound is larger than the loader takes");
    return 0;
  }

  SWaveFormatEx format;
  // Zero-filled because a 16-byte format chunk ends before the extra size, which then reads as 0.
  uint8_t kept[18] = {};
  std::memcpy(kept, work + kRiffHeaderBytes, std::min<size_t>(f, sizeof kept));
  format.formatTag = static_cast<uint16_t>(kept[0] | kept[1] << 8);
  format.channels = static_cast<uint16_t>(kept[2] | kept[3] << 8);
  format.samplesPerSecond = static_cast<uint32_t>(ReadLE32(kept + 4));
  format.averageBytesPerSecond = static_cast<uint32_t>(ReadLE32(kept + 8));
  format.blockAlign = static_cast<uint16_t>(kept[12] | kept[13] << 8);
  format.bitsPerSample = static_cast<uint16_t>(kept[14] | kept[15] << 8);
  format.extraSize = static_cast<uint16_t>(kept[16] | kept[17] << 8);

  // For a PCM body no more can arrive than the image holds, so a RIFF size that
  // claims more does not make the block larger than what can be read.
  int64_t pcmReadCap = static_cast<int64_t>(riffSize) + 8;
  if (pcmBody && limit >= 0) {
    // What is left here still includes the 8-byte data-chunk header. With a limit of 10000 and a
    // 16-byte format it is 10000 - 64 - 20 - 16 = 9900, so a RIFF size of 1000000 leads to a block
    // of 9900 + 8192 bytes.
    const int64_t left = limit - kHeaderBytes - kRiffHeaderBytes - f;
    pcmReadCap = std::clamp<int64_t>(left, 0, pcmReadCap);
  }
  const int64_t needed = (pcmBody ? pcmReadCap : static_cast<int64_t>(riffSize) + 8) + kSpareBytes;
  // The block only grows: a smaller need reuses it, an equal or larger one allocates anew. The old
  // block goes first so that the two never exist together, and a capacity of 0 after a failure
  // makes the next load try again.
  if (needed >= capacity_) {
    block_.reset();
    capacity_ = 0;
    block_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(needed)]);
    if (!block_) {
      ReportError(FixedText(EFixedText::kWaveBufferOutOfMemory), "ERROR", EErrorReportIcon::kError);
      return 0;
    }
    capacity_ = static_cast<int32_t>(needed);
  }
  uint8_t* const block = block_.get();
  uint8_t* const pcm = block + kRiffHeaderBytes + f + kDataHeaderBytes;
  uint32_t dataSize = 0;
  int64_t present = 0;

  if (pcmBody) {
    // The data-chunk header and the PCM land right after the format.
    const size_t got = reader.Read(block + kRiffHeaderBytes + f, pcmReadCap);
    // At least 8 bytes must have come, or the size field read next would be stale memory and the
    // PCM length negative.
    if (got < static_cast<size_t>(kDataHeaderBytes)) {
      Refuse(name, "the file ends before its data chunk");
      return 0;
    }
    dataSize = static_cast<uint32_t>(ReadLE32(block + kRiffHeaderBytes + f + 4));
    present = static_cast<int64_t>(got) - kDataHeaderBytes;
    riffTotal_ = static_cast<int32_t>(riffSize) + 8;
  } else {
    // The Ogg path keeps this header in the work area and copies it into the block only after
    // decoding has succeeded.
    if (reader.Read(work + kRiffHeaderBytes + f, kDataHeaderBytes) != kDataHeaderBytes) {
      Refuse(name, "the file ends before its data chunk");
      return 0;
    }
    dataSize = static_cast<uint32_t>(ReadLE32(work + kRiffHeaderBytes + f + 4));
    const int64_t imageBytes = size > 0 ? size : kCompressedBufferBytes;
    // 92 is the 64-byte file header, the 20-byte RIFF part and the 8-byte data-chunk header. A
    // loose file has no given size, so the standard buffer size stands in for it and the reader's
    // limit stops at the file's end.
    const int64_t bodyLength = imageBytes - f - 92;
    if (bodyLength <= 0) {
      Refuse(name, "the image is shorter than its headers");
      return 0;
    }
    if (imageBytes > int64_t(kMaxRiffSize)) {
      Refuse(name, "the compressed sound is larger than the loader takes");
      return 0;
    }
    SShared& shared = Shared();
    // Grown for an image above the standard size and then kept at that size for later loads.
    if (shared.compressedCapacity < imageBytes) {
      shared.compressed.reset();
      shared.compressed.reset(new (std::nothrow) uint8_t[static_cast<size_t>(imageBytes)]);
      shared.compressedCapacity = shared.compressed ? imageBytes : 0;
    }
    if (!shared.compressed || !shared.decoder) {
      Refuse(name, "no memory for the compressed body");
      return 0;
    }
    const size_t got = reader.Read(shared.compressed.get(), bodyLength);
    // The decoded sound may fill the block up to its end and no further.
    const int64_t room = static_cast<int64_t>(riffSize) + 8 + kSpareBytes - (kRiffHeaderBytes + f + kDataHeaderBytes);
    // With a RIFF size of 1000 and a 16-byte format, room is 1000 + 8 + 8192 - 44 = 9156 bytes.
    const int32_t decoded = DecodeOggToBuffer(*shared.decoder, shared.compressed.get(), static_cast<int32_t>(got),
                                              pcm, static_cast<int32_t>(room));
    if (decoded <= 0) {
      Refuse(name, "the Ogg Vorbis body gives no sound");
      return 0;
    }
    std::memcpy(block + kRiffHeaderBytes + f, work + kRiffHeaderBytes + f, kDataHeaderBytes);
    present = decoded;
    riffTotal_ = static_cast<int32_t>(riffSize);
  }

  // The RIFF header and format were read before the block's size was known, so they are put in
  // front of the sound here.
  std::memcpy(block, work, static_cast<size_t>(kRiffHeaderBytes + f));
  format_ = format;
  pcm_ = pcm;
  // The sound is what was really read or decoded, never more than the file claims.
  pcmSize_ = static_cast<int32_t>(std::min<int64_t>(dataSize, present));
  return 1;
}

// Shared end of the loose-file loaders. The length reported on opening becomes the read limit.
int CWaveBuffer::LoadNamed(const char* fileName, const char* name, ESource source) {
  int64_t fileBytes = -1;
  FILE* file = OpenPackedFile(fileName, "rb", &fileBytes);
  if (!file) {
    Forget();
    return 0;
  }
  loadingName_ = fileName;
  if (!CreateBuffer(file, -1, fileBytes)) return 0;
  // Name and source are set only now because CreateBuffer clears both at its start.
  std::snprintf(name_, sizeof name_, "%s", name);
  source_ = source;
  return 1;
}

int CWaveBuffer::LoadVaw(const char* folder, const char* name) {
  char fileName[kNameBytes];
  int written = -1;
  if (name && std::strlen(name) < kNameBytes) {
    written = folder && *folder ? std::snprintf(fileName, sizeof fileName, "vaw\\%s\\%s.vaw", folder, name)
                                : std::snprintf(fileName, sizeof fileName, "vaw\\%s.vaw", name);
  }
  // snprintf returns the length it wanted to write, so 256 or more means the path was cut; -1 is
  // left from a name that was null or too long.
  if (written < 0 || written >= kNameBytes) {
    Forget();
    return 0;
  }
  return LoadNamed(fileName, name, ESource::kVaw);
}

int CWaveBuffer::LoadVoice(const char* name) {
  char fileName[kNameBytes];
  int written = -1;
  if (name && *name && std::strlen(name) < kNameBytes) {
    // For "ab012" this gives "cdvaw\ab\ab012.vaw".
    written = std::snprintf(fileName, sizeof fileName, "cdvaw\\%.2s\\%s.vaw", name, name);
  }
  if (written < 0 || written >= kNameBytes) {
    Forget();
    return 0;
  }
  return LoadNamed(fileName, name, ESource::kVoice);
}

int CWaveBuffer::LoadPackedVoice(const char* name) {
  if (!name || !*name || std::strlen(name) >= kNameBytes) {
    Forget();
    return 0;
  }
  // A loose voice from LoadVoice carries the same source, so it also counts as the voice already
  // held.
  if (source_ == ESource::kVoice && Cp932EqualsNoCase(name, name_)) return 1;

  char prefix[3] = {};
  // A one-byte name gives a one-byte prefix, since the rest of the array is zero.
  std::memcpy(prefix, name, std::min<size_t>(std::strlen(name), 2));
  SShared& shared = Shared();
  const SCachedTable* table = nullptr;
  for (const auto& cached : shared.tables) {
    if (Cp932EqualsNoCase(cached.prefix, prefix)) {
      table = &cached;
      break;
    }
  }
  if (!table) {
    // No table is ever dropped to make room: at the limit new prefixes fail, while voices of
    // cached prefixes still load.
    if (static_cast<int32_t>(shared.tables.size()) >= kMaxCachedTables) {
      Forget();
      return 0;
    }
    char tableName[16];
    std::snprintf(tableName, sizeof tableName, "cdvaw\\%s.vtb", prefix);
    int64_t tableBytes = 0;
    UniqueFile tableFile(OpenPackedFile(tableName, "rb", &tableBytes));
    if (!tableFile || tableBytes < 0) {
      Forget();
      return 0;
    }
    SCachedTable entry;
    std::memcpy(entry.prefix, prefix, sizeof prefix);
    // At least one byte is allocated, so an empty table still gets a valid pointer.
    entry.data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(std::max<int64_t>(tableBytes, 1))]);
    if (!entry.data) {
      Forget();
      return 0;
    }
    // The size kept is what was really read, which bounds the later search if the file came up
    // short.
    entry.size = static_cast<int64_t>(std::fread(entry.data.get(), 1, static_cast<size_t>(tableBytes), tableFile.get()));
    shared.tables.push_back(std::move(entry));
    // Taken after the push, because growing the vector may move its entries.
    table = &shared.tables.back();
  }

  char packName[16];
  std::snprintf(packName, sizeof packName, "cdvaw\\%s.vpk", prefix);
  int64_t packBytes = 0;
  FILE* pack = OpenPackedFile(packName, "rb", &packBytes);
  if (!pack) {
    Forget();
    return 0;
  }
  SVoicePackImage image;
  // The opened stream may begin in the middle of the pack archive, so the image's start is added
  // to this position: base 1000 and start 400 seek to 1400.
  const off_t base = ftello(pack);
  if (base < 0 || !FindVoicePackImage(table->data.get(), table->size, name, packBytes, &image) ||
      fseeko(pack, base + static_cast<off_t>(image.start), SEEK_SET) != 0) {
    // Until CreateBuffer takes the file over, this method has to close it itself.
    std::fclose(pack);
    Forget();
    return 0;
  }
  loadingName_ = name;
  // The length is given both as size and as limit, so reading cannot run into the next voice of
  // the pack.
  if (!CreateBuffer(pack, image.length, image.length)) return 0;
  std::snprintf(name_, sizeof name_, "%s", name);
  source_ = ESource::kVoice;
  return 1;
}

}  // namespace tsumugi
