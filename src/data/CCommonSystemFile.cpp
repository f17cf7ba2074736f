#include "data/CCommonSystemFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "base/RandomBytes.h"
#include "data/AtomicFile.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "data/SaveFolder.h"
#include "host/Host.h"

namespace tsumugi {

const std::array<CCommonSystemFile::SSectionLayout, CCommonSystemFile::kSectionCount> CCommonSystemFile::kLayout = {{
    {"FILE INFO", 0, 64, 0},
    {"SYSTEM DATA", 1, 2048, 64},
    {"MES FLAG", 5, 32800, 2112},
    {"SYSTEMVAR", 6, 4128, 34912},
    {"CGFLAG", 7, 1312, 39040},
    {"SCENEFLAG", 8, 2080, 40352},
    {"FILMFLAG", 9, 16416, 42432},
    {"VOICEFLAG", 10, 1056, 58848},
    {"MOVIEFLAG", 11, 1056, 59904},
    {"MUSICFLAG", 12, 1056, 60960},
    {"OKIKAE", 13, 6432, 62016},
    {"ACHIEVEMENT", 14, 4128, 68448},
    {"TERM", 15, 4128, 72576},
    {"CHARAVOICEFLAG", 16, 65568, 76704},
}};

namespace {

using C = CCommonSystemFile;

constexpr int kSectionCountOffset = 32;  // in "FILE INFO"
constexpr int kMusicCountLimit = 9999;
constexpr int kPackedValueCount = 72;
constexpr int kOkikaeCount = 100;
constexpr int kOkikaeEntrySize = 64;
constexpr int kOkikaeCopyLimit = 32;
constexpr uint32_t kSmallTableLast = 255;      // voice flags, music counters
constexpr uint32_t kLargeTableLast = 1023;     // achievements, glossary marks
constexpr uint32_t kCharaVoiceLast = 0x7FFFF;  // voice-heard bits

// The "SYSTEM DATA" fields whose default is not zero.
struct SDefault {
  int offset;
  int32_t value;
};
constexpr SDefault kDefaults[] = {
    {C::kStored72Offset, 800}, {C::kStored72Offset + 4, 600}, {C::kStored72Offset + 8, 16},
    {C::kStored96Offset, 30}, {C::kStored96Offset + 4, 70}, {C::kStored96Offset + 8, 60},
    {C::kStored96Offset + 12, 80}, {C::kStored96Offset + 16, 60}, {C::kStored96Offset + 20, 80},
    {C::kStored96Offset + 24, 70}, {C::kStored96Offset + 28, 80},
    {C::kStored128Offset, 1}, {C::kStored128Offset + 4, 1},
    {C::kMessageSpeedOffset, 2},
    {C::kMusicVolumeOffset, 90}, {C::kVoiceVolumeOffset, 90}, {C::kSoundEffectVolumeOffset, 90},
    {C::kMovieVolumeOffset, 90},
    {C::kMusicOnOffset, 1}, {C::kVoiceOnOffset, 1}, {C::kSoundEffectOnOffset, 1}, {C::kMovieSoundOnOffset, 1},
    {C::kSoundVoiceVolumeOffset, 90}, {C::kSoundVoiceOnOffset, 1},
    {C::kAutoSpeedOffset, 50},
    {C::kStored1936Offset, 2}, {C::kStored1936Offset + 8, 2},
    {C::kTotalVolumeOffset, 90}, {C::kTotalVolumeOnOffset, 1},
};

// The fixed text with its "%s" replaced by the save folder name; the file's
// name after it is shown in the same form as the folder's.
std::string SystemFileMessage(EFixedText id) {
  std::string text = FixedText(id);
  size_t at = text.find("%s\\");
  if (at != std::string::npos) text.replace(at, 3, NameForMessages(std::string(GetSaveFolderName()) + '\\'));
  return text;
}

void ShowSystemFileError(EFixedText id) { ReportError(SystemFileMessage(id), "Error"); }

int64_t BitCapacity(C::ESection s) { return int64_t{C::kLayout[s].size - C::kHeaderSize} * 8; }

// A system file is read into memory whole, up to this bound (it is 142,272
// bytes; a damaged one is read no further).
constexpr int64_t kMaxReadBytes = int64_t{16} << 20;

// The bytes of the stream, at most size (the stream of a pack runs on into the
// next file; -1 for unknown) and at most kMaxReadBytes.
std::vector<uint8_t> ReadFileBytes(FILE* f, int64_t size) {
  const int64_t limit = size < 0 ? kMaxReadBytes : std::min(size, kMaxReadBytes);
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  while (static_cast<int64_t>(bytes.size()) < limit) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(sizeof block, limit - static_cast<int64_t>(bytes.size())));
    const size_t got = std::fread(block, 1, want, f);
    bytes.insert(bytes.end(), block, block + got);
    if (got < want) break;
  }
  return bytes;
}

// The header of section s stands at the offset: its id and its name as the
// writer puts them.
bool HeaderAt(const std::vector<uint8_t>& bytes, int64_t at, int s) {
  if (s >= C::kSectionCount || at < 0 || at + C::kHeaderSize > static_cast<int64_t>(bytes.size())) return false;
  const C::SSectionLayout& l = C::kLayout[s];
  char name[16];
  std::memset(name, ' ', 15);
  std::memcpy(name, l.name, std::strlen(l.name));
  name[15] = 0;
  return ReadLE32(bytes.data() + at + 4) == l.id && std::memcmp(bytes.data() + at + 16, name, 16) == 0;
}

template <typename... A>
std::string Describe(const char* format, A... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

CCommonSystemFile::CCommonSystemFile(const char* baseName) : baseName_(baseName ? baseName : "") {
  for (int n = 0; n < 32; ++n) bitMasks_[n] = uint32_t{1} << n;
}

CCommonSystemFile::~CCommonSystemFile() = default;

void CCommonSystemFile::Release() {}

std::string CCommonSystemFile::FileName() const {
  return std::string(GetSaveFolderName()) + '\\' + baseName_ + ".sav";
}

void CCommonSystemFile::WriteHeaders() {
  for (const SSectionLayout& l : kLayout) {
    uint8_t* header = image_.data() + l.offset;
    std::memset(header, 0, kHeaderSize);
    WriteLE32(header, l.size);
    WriteLE32(header + 4, l.id);
    char* name = reinterpret_cast<char*>(header + 16);
    std::memset(name, ' ', 15);
    std::memcpy(name, l.name, std::strlen(l.name));
  }
}

void CCommonSystemFile::StampTime() {
  SLocalTime t;
  if (Host().clock) t = Host().clock->LocalTime();
  const int fields[] = {t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 8; ++i) SetInt(kSaveYearOffset + 4 * i, fields[i]);
}

void CCommonSystemFile::SetDefault() {
  image_.fill(0);
  WriteHeaders();
  WriteLE32(Section(kFileInfo) + kSectionCountOffset, kSectionCount);
  for (const SDefault& d : kDefaults) SetInt(d.offset, d.value);
  const std::string& face = FixedText(EFixedText::kDefaultFontFace);
  std::memcpy(SystemData() + kFontFaceOffset, face.data(), std::min<size_t>(face.size(), kFontFaceSize - 1));
  StampTime();
}

void CCommonSystemFile::SetFlagSizes(int scriptCount, int cgRowCount, int movieRowCount) {
  struct SRange {
    int low, high, value;
  };
  auto pick = [](const auto& table, int n, int otherwise) {
    for (const SRange& r : table)
      if (n >= r.low && n <= r.high) return r.value;
    return otherwise;
  };
  // The script count rounded up to a power of two; below 3 (and above 256) it
  // stands as it is.
  constexpr SRange kScriptRounding[] = {{129, 256, 256}, {65, 128, 128}, {33, 64, 64}, {17, 32, 32},
                                        {9, 16, 16},     {5, 8, 8},       {3, 4, 4}};
  // 10,240 bits shared by the CG rows: 10,240 / k bits a row.
  constexpr SRange kCgWidths[] = {{161, 256, 10240 / 320}, {81, 160, 10240 / 160}, {41, 80, 10240 / 80},
                                  {21, 40, 10240 / 40},    {11, 20, 10240 / 20},   {6, 10, 10240 / 10},
                                  {3, 5, 10240 / 5},       {2, 2, 4096},           {1, 1, 8192}};
  scriptCount_ = scriptCount;
  int rounded = pick(kScriptRounding, scriptCount, scriptCount);
  // No scripts gives no read marks rather than a division by zero.
  filmWidth_ = rounded >= 1 ? 131072 / rounded : 0;
  messageWidth_ = rounded >= 1 ? 262144 / rounded : 0;
  cgRowCount_ = cgRowCount;
  // Below 1 row, and beyond the 256 rows the array can hold, no CG flags at all.
  cgWidth_ = pick(kCgWidths, cgRowCount, 0);
  movieRowCount_ = movieRowCount;
  movieWidth_ = movieRowCount >= 1 ? (256 / movieRowCount) * 32 : 0;
}

// Row r, column c of a two-dimensional bit array is bit c + r * width; both are
// compared as signed values.
void CCommonSystemFile::SetGridBit(ESection s, int row, int column, int rows, int width) {
  if (row >= 0 && row < rows && column >= 0 && column < width)
    PutBit(s, static_cast<uint32_t>(column + row * width), true);
}
int CCommonSystemFile::CheckGridBit(ESection s, int row, int column, int rows, int width) const {
  return row >= 0 && row < rows && column >= 0 && column < width &&
         TestBit(s, static_cast<uint32_t>(column + row * width));
}

bool CCommonSystemFile::TestBit(ESection s, uint32_t k) const {
  if (k >= BitCapacity(s)) return false;
  return (static_cast<uint32_t>(ReadLE32(Word(s, k / 32))) & bitMasks_[k % 32]) != 0;
}

void CCommonSystemFile::PutBit(ESection s, uint32_t k, bool on) {
  if (k >= BitCapacity(s)) return;
  uint8_t* word = Word(s, k / 32);
  uint32_t w = static_cast<uint32_t>(ReadLE32(word));
  w = on ? (w | bitMasks_[k % 32]) : (w & ~bitMasks_[k % 32]);
  WriteLE32(word, static_cast<int32_t>(w));
}

void CCommonSystemFile::SetCGFlag(int row, int cg) { SetGridBit(kCgFlag, row, cg, cgRowCount_, cgWidth_); }
int CCommonSystemFile::CheckCGFlag(int row, int cg) const {
  return CheckGridBit(kCgFlag, row, cg, cgRowCount_, cgWidth_);
}
void CCommonSystemFile::SetFilmFlag(int script, int film) {
  SetGridBit(kFilmFlag, script, film, scriptCount_, filmWidth_);
}
int CCommonSystemFile::CheckFilmFlag(int script, int film) const {
  return CheckGridBit(kFilmFlag, script, film, scriptCount_, filmWidth_);
}
void CCommonSystemFile::SetMesFlag(int script, int message) {
  SetGridBit(kMesFlag, script, message, scriptCount_, messageWidth_);
}
int CCommonSystemFile::CheckMesFlag(int script, int message) const {
  return CheckGridBit(kMesFlag, script, message, scriptCount_, messageWidth_);
}
void CCommonSystemFile::SetMovieFlag(int row, int movie) {
  SetGridBit(kMovieFlag, row, movie, movieRowCount_, movieWidth_);
}
int CCommonSystemFile::CheckMovieFlag(int row, int movie) const {
  return CheckGridBit(kMovieFlag, row, movie, movieRowCount_, movieWidth_);
}

void CCommonSystemFile::SetVoiceFlag(int n) {
  if (static_cast<uint32_t>(n) > kSmallTableLast) return;
  uint8_t* word = Word(kVoiceFlag, static_cast<uint32_t>(n));
  WriteLE32(word, static_cast<int32_t>(static_cast<uint32_t>(ReadLE32(word)) | 1u));
}
int CCommonSystemFile::CheckVoiceFlag(int n) const {
  if (static_cast<uint32_t>(n) > kSmallTableLast) return 0;
  return ReadLE32(Word(kVoiceFlag, static_cast<uint32_t>(n))) != 0;
}

int CCommonSystemFile::AddMusicCount(int n) {
  if (static_cast<uint32_t>(n) > kSmallTableLast) return 0;
  uint8_t* word = Word(kMusicFlag, static_cast<uint32_t>(n));
  int32_t count = ReadLE32(word);
  // A counter from a damaged file may stand above the limit: it stays there
  // rather than running on towards an overflow.
  if (count < kMusicCountLimit) WriteLE32(word, ++count);
  return count;
}
int CCommonSystemFile::CheckMusicFlag(int n) const {
  if (static_cast<uint32_t>(n) > kSmallTableLast) return 0;
  return ReadLE32(Word(kMusicFlag, static_cast<uint32_t>(n))) >= 1;
}

void CCommonSystemFile::SetPackedValue(int n, int value) {
  if (static_cast<uint32_t>(n) >= kPackedValueCount) return;
  uint8_t* word = SystemData() + kPackedValuesOffset + 4 * (n / 6);
  unsigned shift = static_cast<unsigned>(n % 6) * 5;
  uint32_t w = static_cast<uint32_t>(ReadLE32(word));
  w = (w & ~(0x1Fu << shift)) | ((static_cast<uint32_t>(value) & 0x1Fu) << shift);
  WriteLE32(word, static_cast<int32_t>(w));
}
int CCommonSystemFile::GetPackedValue(int n) const {
  if (static_cast<uint32_t>(n) >= kPackedValueCount) return 0;
  const uint8_t* word = SystemData() + kPackedValuesOffset + 4 * (n / 6);
  unsigned shift = static_cast<unsigned>(n % 6) * 5;
  int v = static_cast<int>((static_cast<uint32_t>(ReadLE32(word)) >> shift) & 0x1Fu);
  return (v & 0x10) ? v - 32 : v;
}

int CCommonSystemFile::CreateGUID(int onlyIfUnset) {
  uint8_t* id = SystemData() + kInstallIdOffset;
  if (onlyIfUnset != 0 && std::any_of(id, id + kInstallIdSize, [](uint8_t b) { return b != 0; })) return 0;
  // A random (version 4) identifier: nothing of the machine goes into a file
  // that players pass around. Stored as a GUID lies in memory: the 32-bit first
  // part and the two 16-bit parts little-endian, then the last 8 bytes.
  uint8_t u[16];
  if (ReadRandomBytes(u, sizeof u)) {
    u[6] = static_cast<uint8_t>((u[6] & 0x0F) | 0x40);  // version 4
    u[8] = static_cast<uint8_t>((u[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i) id[i] = u[order[i]];
    return 1;
  }
  // No random source: the local time as eight uint16.
  SLocalTime t;
  if (Host().clock) t = Host().clock->LocalTime();
  const int fields[] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds, t.dayOfWeek};
  for (int i = 0; i < 8; ++i) {
    id[2 * i] = static_cast<uint8_t>(fields[i]);
    id[2 * i + 1] = static_cast<uint8_t>(fields[i] >> 8);
  }
  return 1;
}

char* CCommonSystemFile::GetOkikae(int n) {
  if (static_cast<uint32_t>(n) >= kOkikaeCount) return nullptr;
  return reinterpret_cast<char*>(Section(kOkikae) + kHeaderSize + kOkikaeEntrySize * n);
}

void CCommonSystemFile::SetOkikae(int n, const char* text) {
  char* entry = GetOkikae(n);
  if (!entry || !text) return;
  size_t length = strnlen(text, kOkikaeCopyLimit);
  std::memcpy(entry, text, length);
  entry[length] = 0;
  entry[length + 1] = 0;
}

void CCommonSystemFile::SetAchievement(int n, int value) {
  if (static_cast<uint32_t>(n) <= kLargeTableLast) WriteLE32(Word(kAchievement, static_cast<uint32_t>(n)), value);
}
int CCommonSystemFile::GetAchievement(int n) const {
  if (static_cast<uint32_t>(n) > kLargeTableLast) return 0;
  return ReadLE32(Word(kAchievement, static_cast<uint32_t>(n)));
}

void CCommonSystemFile::SetTermFlag(int n, int on) {
  if (static_cast<uint32_t>(n) <= kLargeTableLast) PutBit(kTerm, static_cast<uint32_t>(n) * 32, on != 0);
}
int CCommonSystemFile::CheckTermFlag(int n) const {
  return static_cast<uint32_t>(n) <= kLargeTableLast && TestBit(kTerm, static_cast<uint32_t>(n) * 32);
}
void CCommonSystemFile::SetTermFlag2(int n, int on) {
  if (static_cast<uint32_t>(n) <= kLargeTableLast) PutBit(kTerm, static_cast<uint32_t>(n) * 32 + 1, on != 0);
}
int CCommonSystemFile::CheckTermFlag2(int n) const {
  return static_cast<uint32_t>(n) <= kLargeTableLast && TestBit(kTerm, static_cast<uint32_t>(n) * 32 + 1);
}

void CCommonSystemFile::SetCharaVoiceFlag(int n, int on) {
  if (static_cast<uint32_t>(n) <= kCharaVoiceLast) PutBit(kCharaVoiceFlag, static_cast<uint32_t>(n), on != 0);
}
int CCommonSystemFile::CheckCharaVoiceFlag(int n) const {
  return static_cast<uint32_t>(n) <= kCharaVoiceLast && TestBit(kCharaVoiceFlag, static_cast<uint32_t>(n));
}

int CCommonSystemFile::GetDataPair(int out[2]) const {
  out[0] = GetInt(kWindowXOffset);
  out[1] = GetInt(kWindowYOffset);
  return 1;
}

int32_t CCommonSystemFile::GetInt(int offset) const {
  if (offset < 0 || offset > kLayout[kSystemData].size - 4) return 0;
  return ReadLE32(SystemData() + offset);
}

void CCommonSystemFile::SetInt(int offset, int32_t value) {
  if (offset < kHeaderSize || offset > kLayout[kSystemData].size - 4) return;
  WriteLE32(SystemData() + offset, value);
}

int CCommonSystemFile::ReadSections(FILE* f, int64_t size, SSectionPlace* places, std::string* problem) {
  const std::vector<uint8_t> bytes = ReadFileBytes(f, size);
  const int64_t length = static_cast<int64_t>(bytes.size());
  auto note = [&](std::string text) {
    if (problem->empty()) *problem = std::move(text);
  };
  int count = 1;  // until "FILE INFO" gives the real count
  int reached = 0;
  int64_t at = 0;
  bool ended = false;
  for (int s = 0; s < count; ++s) {
    const SSectionLayout& l = kLayout[s];
    uint8_t* image = Section(static_cast<ESection>(s));
    places[s].fileOffset = at;
    if (length - at < 4) {
      if (length > at) std::memcpy(image, bytes.data() + at, static_cast<size_t>(length - at));
      note(Describe("the file ends in the size of section \"%s\"", l.name));
      ended = true;
      break;
    }
    const int32_t stored = ReadLE32(bytes.data() + at);
    places[s].storedSize = stored;
    // Every section has its own size and the next one follows it. A stored
    // size that differs is damage to the size itself, unless the next
    // section's header stands where the stored size puts it and not where
    // the section's own size does: then the file is laid out by its stored
    // sizes, and the section is read up to the smaller of the two.
    int64_t take = l.size;
    int64_t next = at + l.size;
    if (stored != l.size) {
      const int64_t storedEnd = at + std::max<int32_t>(stored, 4);
      if (!HeaderAt(bytes, next, s + 1) && HeaderAt(bytes, storedEnd, s + 1)) {
        take = std::clamp<int64_t>(stored, 4, l.size);
        next = storedEnd;
        note(Describe("section \"%s\" gives the size %lld, not its %lld bytes", l.name,
                      static_cast<long long>(stored), static_cast<long long>(l.size)));
      } else {
        note(Describe("section \"%s\" gives the size %lld, not its %lld bytes; it is read at its own place", l.name,
                      static_cast<long long>(stored), static_cast<long long>(l.size)));
      }
    }
    const int64_t got = std::min(take, length - at);
    std::memcpy(image, bytes.data() + at, static_cast<size_t>(got));
    if (got < take) {
      note(Describe("the file ends inside section \"%s\"", l.name));
      ended = true;
      break;
    }
    ++reached;
    at = next;
    if (s == kFileInfo) {
      const int32_t stated = ReadLE32(image + kSectionCountOffset);
      // The writer always gives 14; a count beyond the table is damage to the
      // count, and every section the table has is read.
      if (stated > kSectionCount || stated < 0) {
        note(Describe("\"FILE INFO\" gives %lld sections", static_cast<long long>(stated)));
        count = kSectionCount;
      } else {
        count = stated;
      }
    }
  }
  if (!ended && size >= 0 && at < length) {
    // A read that stopped at its bound counts what follows from the size.
    const long long follow = (length == kMaxReadBytes ? size : length) - at;
    note(reached == kSectionCount ? Describe("%lld bytes follow the last section", follow)
                                  : Describe("the file gives %d sections and %lld bytes follow them", reached, follow));
  }
  return reached;
}

int CCommonSystemFile::Load(int showError) {
  MakeSaveFolderName();
  const std::string own = FileName();
  SetDefault();
  keepDamagedFile_ = false;
  int64_t size = -1;
  int error = 0;
  UniqueFile f(OpenFile(own.c_str(), "rb", &size, &error));
  if (f) {
    errno = 0;
    if (ReadFrom(f.get(), size, own, true)) {
      unreadable_.Note(own, 0);
      return 1;
    }
    // A read that failed part way: what came of it is not the player's file.
    error = errno != 0 ? errno : EIO;
    f.reset();
    SetDefault();
  }
  // A file that stands there but cannot be read starts as a missing one does,
  // from the shipped default copy or the defaults, and is never written over.
  const bool unreadable = unreadable_.Note(own, error, showError != 0);
  const std::string shipped = "sav\\" + baseName_ + ".org";
  f.reset(OpenPackedPlayerFile(shipped.c_str(), &size));
  if (f && ReadFrom(f.get(), size, shipped, false)) return 1;
  SetDefault();
  if (unreadable) return 0;
  // A player told at start that the save folder leads out of the game folder
  // knows that nothing in it is read.
  if (showError != 0 && !SaveFolderLeadsOutside()) ShowSystemFileError(EFixedText::kSystemFileNotFound);
  Save(0);
  return 0;
}

bool CCommonSystemFile::ReadFrom(FILE* f, int64_t size, const std::string& name, bool own) {
  SSectionPlace places[kSectionCount];
  std::string problem;
  ReadSections(f, size, places, &problem);
  if (std::ferror(f)) return false;
  // The headers are the file's own layout, not data: keep them as they belong.
  WriteHeaders();
  if (!problem.empty()) {
    std::fprintf(stderr, "system file %s is damaged: %s; what could not be read keeps its defaults\n",
                 Cp932ToUtf8Lossy(NameForMessages(name)).c_str(), problem.c_str());
    // The shipped default copy is never written over; the player's own file is,
    // by the next save.
    keepDamagedFile_ = own;
  }
  return true;
}

bool CCommonSystemFile::KeepDamagedFile() {
  keepDamagedFile_ = false;
  const std::string name = FileName(), kept = name + ".bad";
  const std::string shown = Cp932ToUtf8Lossy(NameForMessages(name));
  std::string outside;
  SWriteCause cause;
  switch (CopyPlayerFile(name.c_str(), kept.c_str(), &cause, &outside)) {
    case ECopyResult::kCopied:
      std::fprintf(stderr, "system file %s could not be read whole: the old file is kept as %s\n", shown.c_str(),
                   Cp932ToUtf8Lossy(NameForMessages(kept)).c_str());
      return true;
    case ECopyResult::kLeadsOutside:
      // The save renames the new file over the link, so its target stays as it is.
      std::fprintf(stderr, "system file %s could not be read whole, and no copy of it is kept: %s\n", shown.c_str(),
                   outside.c_str());
      return true;
    case ECopyResult::kNoFile: return true;  // gone since it was read: nothing is left to write over
    case ECopyResult::kFailed: break;
  }
  unreadable_.NoteNotKept(name, kept, cause);
  return false;
}

void CCommonSystemFile::PrepareSave() {
  StampTime();
  SetInt(kSaveCounterOffset, static_cast<int32_t>(static_cast<uint32_t>(GetInt(kSaveCounterOffset)) + 1u));
  WriteLE32(Section(kFileInfo) + kSectionCountOffset, kSectionCount);
  WriteHeaders();
}

int CCommonSystemFile::Save(int showError) {
  PrepareSave();
  MakeSaveFolderName();
  if (unreadable_.LeaveOutSave()) return 0;
  if (keepDamagedFile_ && !KeepDamagedFile()) return 0;
  // A failure that shows only once the file is synced to the disk is reported
  // as this one is. A player told at start that the save folder leads out of
  // the game folder knows that nothing is saved, and is not told at each save.
  auto lateFailure = [showError](const SWriteCause& = {}) {
    if (showError != 0 && !SaveFolderLeadsOutside()) ShowSystemFileError(EFixedText::kSystemFileNotSaved);
  };
  if (!WriteFileAtomically(FileName().c_str(), image_.data(), image_.size(), lateFailure)) {
    lateFailure();
    return 0;
  }
  return 1;
}

}  // namespace tsumugi
