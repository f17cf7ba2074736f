#include "platform/VorbisSetupNeed.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "base/ByteOrder.h"

namespace tsumugi {
namespace {

constexpr size_t kNoRoom = std::numeric_limits<size_t>::max();

// The bits of a packet, least significant first in each byte, as the library
// reads them. Reading past the end marks the reader spent.
class CBitReader {
 public:
  CBitReader(const uint8_t* data, size_t bytes) : data_(data), bits_(uint64_t{bytes} * 8) {}

  uint32_t Read(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      if (at_ >= bits_) {
        spent_ = true;
        return 0;
      }
      value |= uint32_t((data_[at_ >> 3] >> (at_ & 7)) & 1) << i;
      ++at_;
    }
    return value;
  }
  bool Spent() const { return spent_; }
  uint64_t BitsLeft() const { return at_ >= bits_ ? 0 : bits_ - at_; }

 private:
  const uint8_t* data_;
  uint64_t bits_;
  uint64_t at_ = 0;
  bool spent_ = false;
};

int ILog(uint64_t v) {
  int bits = 0;
  while (v) {
    ++bits;
    v >>= 1;
  }
  return bits;
}

// What one allocation of n bytes takes of the address space: the allocator's
// header and alignment, or whole pages for the large ones it maps apart.
uint64_t Allocation(uint64_t n) {
  constexpr uint64_t kMappedApart = 128 * 1024;
  constexpr uint64_t kPage = 4096;
  if (n < kMappedApart) return (n + 16 + 15) / 16 * 16;
  return (n + kPage - 1) / kPage * kPage + kPage;
}

// The largest r with r^dim <= entries (the values of a lattice book).
int64_t LatticeValues(int64_t entries, int64_t dim) {
  if (entries < 1 || dim < 1) return 0;
  auto fits = [&](int64_t r) {
    int64_t acc = 1;
    for (int64_t i = 0; i < dim; ++i) {
      if (acc > entries / r) return false;
      acc *= r;
    }
    return acc <= entries;
  };
  int64_t low = 1;
  int64_t high = entries;
  while (low < high) {
    const int64_t mid = low + (high - low + 1) / 2;
    if (fits(mid)) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low;
}

bool IsHeader(const uint8_t* packet, size_t bytes, uint8_t type) {
  return packet && bytes >= 7 && packet[0] == type && std::memcmp(packet + 1, "vorbis", 6) == 0;
}

struct SBook {
  int64_t entries = 0;
  int64_t dim = 0;
  int64_t used = 0;
  int maptype = 0;
};

// Reads one code book as the library does; false where the library refuses it.
bool ReadBook(CBitReader& in, SBook* book, uint64_t* staticNeed, uint64_t* decodeNeed) {
  if (in.Read(24) != 0x564342) return false;
  book->dim = in.Read(16);
  book->entries = in.Read(24);
  if (in.Spent() || ILog(uint64_t(book->dim)) + ILog(uint64_t(book->entries)) > 24) return false;
  const int64_t entries = book->entries;
  if (in.Read(1) == 0) {
    const bool sparse = in.Read(1) != 0;
    if (uint64_t(entries) * (sparse ? 1 : 5) > in.BitsLeft()) return false;
    for (int64_t i = 0; i < entries; ++i) {
      if (!sparse || in.Read(1)) {
        in.Read(5);
        ++book->used;
      }
    }
  } else {
    int64_t length = int64_t(in.Read(5)) + 1;
    for (int64_t i = 0; i < entries;) {
      const int64_t count = in.Read(ILog(uint64_t(entries - i)));
      if (in.Spent() || length > 32 || count > entries - i) return false;
      i += count;
      ++length;
    }
    book->used = entries;
  }
  if (in.Spent()) return false;
  book->maptype = int(in.Read(4));
  int64_t quantValues = 0;
  if (book->maptype == 1 || book->maptype == 2) {
    in.Read(32);
    in.Read(32);
    const int bits = int(in.Read(4)) + 1;
    in.Read(1);
    quantValues = book->maptype == 1 ? LatticeValues(entries, book->dim) : entries * book->dim;
    if (in.Spent() || uint64_t(quantValues) * uint64_t(bits) > in.BitsLeft()) return false;
    for (int64_t i = 0; i < quantValues; ++i) in.Read(bits);
  } else if (book->maptype != 0) {
    return false;
  }
  if (in.Spent()) return false;
  const uint64_t used = uint64_t(book->used);
  *staticNeed += Allocation(128) + Allocation(uint64_t(entries)) + (quantValues ? Allocation(8 * uint64_t(quantValues)) : 0);
  // The sorted codes (a scratch copy and the kept list), the index and the
  // lengths of the used entries, the values, and the first-look table.
  *decodeNeed += 2 * Allocation(4 * used) + Allocation(4 * used) + Allocation(used) + Allocation(1024) +
                 (book->maptype ? Allocation(4 * used * uint64_t(book->dim)) : 0);
  return true;
}

}  // namespace

bool ReadVorbisIdentification(const uint8_t* packet, size_t bytes, SVorbisIdentification* out) {
  if (!IsHeader(packet, bytes, 1) || bytes < 30) return false;
  out->channels = packet[11];
  out->blockSizes[0] = 1 << (packet[28] & 0x0F);
  out->blockSizes[1] = 1 << (packet[28] >> 4);
  return out->channels > 0 && out->blockSizes[0] >= 64 && out->blockSizes[1] >= out->blockSizes[0] &&
         out->blockSizes[1] <= 8192;
}

std::optional<size_t> VorbisCommentNeed(const uint8_t* packet, size_t bytes) {
  if (!IsHeader(packet, bytes, 3)) return std::nullopt;
  size_t at = 7;
  auto length = [&](uint64_t* value) {
    if (bytes - at < 4) return false;
    *value = ReadLE32(packet + at);
    at += 4;
    return true;
  };
  uint64_t vendor = 0;
  uint64_t count = 0;
  if (!length(&vendor) || vendor > bytes - at) return std::nullopt;
  at += size_t(vendor);
  if (!length(&count) || count > (bytes - at) / 4) return std::nullopt;
  uint64_t need = Allocation(vendor + 1) + Allocation(8 * (count + 1)) + Allocation(4 * (count + 1));
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t text = 0;
    if (!length(&text) || text > bytes - at) return std::nullopt;
    at += size_t(text);
    need += Allocation(text + 1);
  }
  return size_t(need);
}

std::optional<size_t> VorbisSetupNeed(const SVorbisIdentification& id, const uint8_t* packet, size_t bytes) {
  if (!IsHeader(packet, bytes, 5) || id.channels <= 0) return std::nullopt;
  CBitReader in(packet + 7, bytes - 7);
  const uint64_t channels = uint64_t(id.channels);
  const uint64_t longBlock = uint64_t(id.blockSizes[1]);

  // The code books: as read, and their decoding tables.
  uint64_t staticNeed = 0;
  uint64_t decodeNeed = 0;
  const int bookCount = int(in.Read(8)) + 1;
  std::vector<SBook> books(static_cast<size_t>(bookCount));
  for (SBook& book : books) {
    if (!ReadBook(in, &book, &staticNeed, &decodeNeed)) return std::nullopt;
    if (book.used > kMaxUsedEntries) return kNoRoom;
  }
  decodeNeed += Allocation(uint64_t(bookCount) * 96);

  // The time-domain placeholders.
  const int times = int(in.Read(6)) + 1;
  for (int i = 0; i < times; ++i) {
    if (in.Read(16) != 0) return std::nullopt;
  }

  // The floors: what each takes as read and when it first decodes.
  uint64_t floorNeed = 0;
  const int floors = int(in.Read(6)) + 1;
  for (int i = 0; i < floors && !in.Spent(); ++i) {
    const uint32_t type = in.Read(16);
    if (type == 0) {
      for (int bits : {8, 16, 16, 6, 8}) in.Read(bits);
      const int bookList = int(in.Read(4)) + 1;
      for (int j = 0; j < bookList; ++j) in.Read(8);
      floorNeed += Allocation(128) + Allocation(256) + 2 * Allocation((longBlock / 2 + 1) * 4) + Allocation(4096);
    } else if (type == 1) {
      const int partitions = int(in.Read(5));
      int classes = 0;
      int partitionClass[32] = {};
      for (int j = 0; j < partitions; ++j) {
        partitionClass[j] = int(in.Read(4));
        classes = std::max(classes, partitionClass[j] + 1);
      }
      int classDim[16] = {};
      for (int j = 0; j < classes; ++j) {
        classDim[j] = int(in.Read(3)) + 1;
        const int subclasses = int(in.Read(2));
        if (subclasses) in.Read(8);
        for (int k = 0; k < (1 << subclasses); ++k) in.Read(8);
      }
      in.Read(2);
      const int rangeBits = int(in.Read(4));
      for (int j = 0; j < partitions; ++j) {
        for (int k = 0; k < classDim[partitionClass[j]]; ++k) in.Read(rangeBits);
      }
      floorNeed += Allocation(2048) + Allocation(2048) + Allocation(4096);
    } else {
      return std::nullopt;
    }
  }

  // The residues: each one's map of partition classes, as large as the
  // entries of its class book.
  uint64_t residueNeed = 0;
  const int residues = int(in.Read(6)) + 1;
  for (int i = 0; i < residues && !in.Spent(); ++i) {
    if (in.Read(16) > 2) return std::nullopt;
    in.Read(24);
    in.Read(24);
    in.Read(24);
    const int partitions = int(in.Read(6)) + 1;
    const uint32_t classBook = in.Read(8);
    int stageBooks = 0;
    for (int j = 0; j < partitions; ++j) {
      uint32_t cascade = in.Read(3);
      if (in.Read(1)) cascade |= in.Read(5) << 3;
      stageBooks += __builtin_popcount(cascade);
    }
    for (int j = 0; j < stageBooks; ++j) in.Read(8);
    if (classBook >= uint32_t(bookCount)) return std::nullopt;
    const SBook& c = books[classBook];
    const uint64_t maps = uint64_t(std::max<int64_t>(c.entries, 1));
    residueNeed += Allocation(4096) + Allocation(256) + Allocation(uint64_t(partitions) * 8) +
                   uint64_t(partitions) * Allocation(64) + Allocation(maps * 8) +
                   maps * Allocation(4 * uint64_t(std::max<int64_t>(c.dim, 1)));
  }
  if (in.Spent()) return std::nullopt;

  // The mappings and the modes: a record each. Read to the header's last bit,
  // so that a header read out of step is never taken for one that fits.
  const int mappings = int(in.Read(6)) + 1;
  for (int i = 0; i < mappings && !in.Spent(); ++i) {
    if (in.Read(16) != 0) return std::nullopt;
    const int submaps = in.Read(1) ? int(in.Read(4)) + 1 : 1;
    if (in.Read(1)) {
      const int steps = int(in.Read(8)) + 1;
      const int bits = ILog(channels - 1);
      for (int j = 0; j < steps; ++j) {
        in.Read(bits);
        in.Read(bits);
      }
    }
    if (in.Read(2) != 0) return std::nullopt;
    if (submaps > 1) {
      for (uint64_t c = 0; c < channels; ++c) in.Read(4);
    }
    for (int j = 0; j < submaps; ++j) {
      in.Read(8);
      in.Read(8);
      in.Read(8);
    }
  }
  const int modes = int(in.Read(6)) + 1;
  for (int i = 0; i < modes; ++i) {
    in.Read(1);
    in.Read(16);
    in.Read(16);
    in.Read(8);
  }
  if (in.Read(1) != 1 || in.Spent()) return std::nullopt;
  const uint64_t mappingNeed = uint64_t(mappings) * Allocation(3328) + uint64_t(modes) * Allocation(16);

  // The start of the synthesis: its state, the two transforms, the sample
  // buffers of every channel.
  uint64_t synthesisNeed = Allocation(4096) + 2 * channels * Allocation(8) + channels * Allocation(longBlock * 4);
  for (int i = 0; i < 2; ++i) {
    const uint64_t n = uint64_t(id.blockSizes[i]);
    synthesisNeed += Allocation(64) + Allocation(n) + Allocation(n * 5);
  }

  // One block: the channels' samples and the residue's partition words in the
  // block's store, which may be merged (copied) into one at the next block.
  const uint64_t blockNeed =
      2 * (channels * (Allocation(longBlock * 4) + Allocation(longBlock * 4) + Allocation(512)) + Allocation(channels * 8)) +
      channels * 4 * Allocation(32) + Allocation(4096);

  const uint64_t headerCall = staticNeed + floorNeed + residueNeed + mappingNeed;
  // The start holds the books as read until each has its tables.
  const uint64_t startCall = staticNeed + decodeNeed + residueNeed + floorNeed + synthesisNeed;
  return size_t(std::max({headerCall, startCall, blockNeed}));
}

}  // namespace tsumugi
