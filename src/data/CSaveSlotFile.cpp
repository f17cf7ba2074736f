/*
 * Turns a saved game into a chain of chunks with headers and back, and checks such a chain before
 * taking it over. The constructor sizes the chunks after a shape; Write stamps time and counter,
 * serializes into one buffer and hands that to the atomic writer. Read loads the bytes for Parse,
 * which walks the chunks in file order, checks the game status and builds a fresh object that
 * replaces this one only at the end. Headers, INFO and text ends are written anew in both
 * directions, so they follow from the shape.
 */
#include "data/CSaveSlotFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "base/RegularFile.h"
#include "base/TextCut.h"
#include "data/AtomicFile.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "data/SaveFolder.h"
#include "host/Host.h"

namespace tsumugi {

// The thumbnail is reached as 32-bit pixels in the chunk's little-endian bytes.
static_assert(std::endian::native == std::endian::little);

namespace {

namespace gs = game_status;
using C = CSaveSlotFile;

constexpr int kFixedChunkCountInInfo = 8;  // header, INFO, GAMESTATUS, MINICG and the four state chunks
constexpr int kGameVarUsed = C::kVariableCount * 4;

// The variables are followed by 96 spare bytes, which Serialize clears on every save.
static_assert(C::kGameVarSize == C::kHeaderSize + kGameVarUsed + 96);
static_assert(C::kEffectSize == C::kHeaderSize + game_status::kLayerLimit * C::kLayerRecordSize);
static_assert(C::kEffectFileNameSize == C::kHeaderSize + game_status::kLayerLimit * C::kPictureNameSize);
static_assert(C::kMessageSize == C::kHeaderSize + C::kMessageTextCount * C::kMessageTextSize);
static_assert(C::kOmakeClassSize == C::kHeaderSize + 100 * 32 * 4);
static_assert(C::kCutinSize == C::kHeaderSize + 1024);
// The product is taken in 64 bits so that the check itself cannot overflow.
static_assert(int64_t{C::kMaxThumbnailSide} * C::kMaxThumbnailSide * 4 < C::kMaxFileSize);

// The result is cut at 255 bytes, so a long path or name shortens a message instead of running
// past the buffer. The values go through C varargs: strings must be passed as c_str().
template <typename... A>
std::string Describe(const char* format, A... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The table is indexed by chunk id, so its order must follow the ids. The file header (id 0) and
// ids outside the table give an empty name.
const char* FixedName(int32_t id) {
  static const char* const kNames[C::kFixedChunkCount] = {
      "", "INFO", "GAMESTATUS", "MINICG", "GAMEVAR", "EFFECT", "EFFECTFILENAME", "MESSAGE", "OMAKECLASS", "CUTIN",
  };
  return id >= 0 && id < C::kFixedChunkCount ? kNames[id] : "";
}

// The index counts from 0 and the name from 1: extension 0 is "EXT1".
std::string ExtensionName(int n) { return Describe("EXT%d", n + 1); }

// The constructor and Parse both cut through here, so a configured name too long for the field
// still equals the one its own save stores.
std::string CutHeaderName(const std::string& name) { return CutCp932(name, C::kNameSize - 1); }

// Clearing the header first leaves zeros in the bytes between id and name and behind a short name.
// At most kNameSize - 1 bytes of the name are copied, so a zero byte still ends a name that fills
// the field.
void WriteHeader(uint8_t* chunk, int32_t size, int32_t id, std::string_view name) {
  if (!chunk) return;
  std::memset(chunk, 0, C::kHeaderSize);
  WriteLE32(chunk, size);
  WriteLE32(chunk + 4, id);
  std::memcpy(chunk + 16, name.data(), std::min<size_t>(name.size(), C::kNameSize - 1));
}

// The texts of the layer picture names and of the message chunk end inside
// their 256-byte fields (at most 254 bytes and two zero bytes).
void EndTextTable(uint8_t* body, int count, int size) {
  // Two zeros matter for double-byte text: with 256-byte fields, a lead byte at 253 makes a reader
  // step to 255, past the zero at 254, and it still meets a zero there.
  for (int k = 0; k < count; ++k) {
    body[k * size + size - 2] = 0;
    body[k * size + size - 1] = 0;
  }
}

// TerminateTexts gets the game status from its chunk header on, while the two tables are passed
// from behind their headers.
void EndAllTexts(uint8_t* gameStatus, uint8_t* effectFileName, uint8_t* message) {
  gs::TerminateTexts(gameStatus);
  EndTextTable(effectFileName + C::kHeaderSize, gs::kLayerLimit, C::kPictureNameSize);
  EndTextTable(message + C::kHeaderSize, C::kMessageTextCount, C::kMessageTextSize);
}

// Walks the chunks of a slot file.
class CChunkReader {
 public:
  // The bytes are not copied: they must outlive the reader and each chunk pointer that Next gives
  // out. places may be null.
  CChunkReader(const uint8_t* data, size_t size, std::vector<SSaveSlotChunkPlace>* places)
      : data_(data), size_(static_cast<int64_t>(size)), places_(places) {}

  int64_t Left() const { return size_ - at_; }
  int64_t Position() const { return at_; }

  // Reads the chunk at the current position: its header must give the id and
  // (unless null) the name, and a size of at least minSize. *chunk points at its
  // first byte and *size gets the stored size; the position moves past it.
  bool Next(int32_t id, const char* name, int64_t minSize, const uint8_t** chunk, int32_t* size, std::string* problem) {
    const std::string expected = name ? Describe("\"%s\" (id %d)", name, id) : Describe("the save header (id %d)", id);
    // The header is read only once it is known to fit whole in what is left.
    if (Left() < C::kHeaderSize) {
      *problem = Describe("the file ends at byte %lld, before %s", static_cast<long long>(size_), expected.c_str());
      return false;
    }
    const uint8_t* h = data_ + at_;
    SSaveSlotChunkPlace place;
    place.storedSize = ReadLE32(h);
    place.id = ReadLE32(h + 4);
    const char* stored = reinterpret_cast<const char*>(h + 16);
    // A stored name may fill its field without a zero byte, so the length is bounded by the field.
    place.name.assign(stored, strnlen(stored, C::kNameSize));
    place.fileOffset = at_;
    // The place is noted before the checks, so the list also shows the chunk at which a file was
    // refused.
    if (places_) places_->push_back(place);
    if (place.id != id || (name && place.name != name)) {
      *problem = Describe("byte %lld holds chunk \"%s\" (id %d) where %s belongs", static_cast<long long>(at_),
                          Cp932ToUtf8Lossy(place.name).c_str(), place.id, expected.c_str());
      return false;
    }
    // Each caller asks for at least a header's size, so a zero or negative stored size ends here
    // and cannot hold the walk in place or move it back.
    if (place.storedSize < minSize) {
      *problem = Describe("%s at byte %lld gives its size as %d, less than its %lld bytes", expected.c_str(),
                          static_cast<long long>(at_), place.storedSize, static_cast<long long>(minSize));
      return false;
    }
    // Comparing the size with what is left avoids adding it to the position, and keeps the whole
    // chunk inside the buffer.
    if (place.storedSize > Left()) {
      *problem = Describe("the file ends inside %s: %d bytes from byte %lld, only %lld there", expected.c_str(),
                          place.storedSize, static_cast<long long>(at_), static_cast<long long>(Left()));
      return false;
    }
    *chunk = h;
    *size = place.storedSize;
    // The step is the stored size, not the minimum: a chunk longer than needed is accepted and its
    // surplus skipped.
    at_ += place.storedSize;
    return true;
  }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t at_ = 0;
  std::vector<SSaveSlotChunkPlace>* places_;
};

}  // namespace

// Returns an empty string for a sound game status, else the first fault found. g points at the
// chunk's header, as the offsets count from there. Without facts only the checks that need no
// knowledge of the game are made; the order matters, as later checks use values bounded by earlier
// ones.
std::string CheckSavedGameStatus(const uint8_t* g, const SSaveSlotGameFacts* facts) {
  auto at = [g](int offset) { return ReadLE32(g + offset); };
  const int32_t mode = at(gs::kSavedMode);
  if (mode < 1 || mode >= 100) return Describe("the saved mode %d is not a mode number (1..99)", mode);
  // The range check above comes first, so test gets an index of 1 to 99. An empty set means the
  // screens are not known, and the check is left out.
  if (facts && facts->modesWithObject.any() && !facts->modesWithObject.test(static_cast<size_t>(mode)))
    return Describe("the saved mode %d is not a screen of this game", mode);
  const int32_t depth = at(gs::kScriptDepth);
  // The depth must be bounded before it serves as a loop limit and picks offsets below.
  if (depth < 0 || depth > 3) return Describe("the script depth %d is not 0..3", depth);
  const int32_t form = at(gs::kCallStackForm);
  if (form != 0 && form != 1) return Describe("the call-stack form %d is neither 0 nor 1", form);

  // The gosub depths are checked for every machine, also for those above the script depth, which
  // the next loop does not reach.
  for (int m = 0; m < gs::kMachineCount; ++m) {
    const int32_t gosub = at(gs::MachineBlock(m));
    if (gosub < 0 || gosub >= gs::kMaxGosubDepth)
      return Describe("machine %d has a gosub depth of %d (0..%d)", m, gosub, gs::kMaxGosubDepth - 1);
  }
  // Machine 0 runs the control code and machine m the script of depth m, so a depth of 2 has
  // machines 0, 1 and 2 checked.
  for (int m = 0; m <= depth; ++m) {
    // -1 stands for a length that is not known; the upper bounds on positions are then left out,
    // the check for negative ones stays.
    int32_t words = -1;
    if (m == 0) {
      if (facts) words = facts->controlCodeWords;
    } else {
      const int32_t script = at(gs::ScriptNumberOfDepth(m));
      if (script < 0) return Describe("the script number %d of depth %d is negative", script, m);
      if (facts && facts->scriptCount >= 0 && script >= facts->scriptCount)
        return Describe("the script number %d of depth %d is not in this game's project list of %d scripts", script, m,
                        facts->scriptCount);
      // The callback is asked only after the number is known not to be negative and, where the
      // count is known, to lie inside the project list.
      if (facts && facts->scriptCodeWords) {
        words = facts->scriptCodeWords(script);
        if (words < 0) return Describe("the script number %d of depth %d cannot be loaded", script, m);
      }
    }
    const int32_t position = at(gs::MachinePosition(m));
    // A position must name an existing word: in a script of 100 words 99 passes and 100 is
    // refused.
    if (position < 0 || (words >= 0 && position >= words))
      return Describe("machine %d's position %d lies outside its script of %d words", m, position, words);
    const int32_t gosub = at(gs::MachineBlock(m));
    // A gosub depth of 2 uses levels 0 and 1. Levels from kCallSiteIdWords on are not looked at.
    for (int level = 0; level < gosub && level < gs::kCallSiteIdWords; ++level) {
      const int32_t word = at(gs::CallStackWord(m, level));
      if (word < 0) return Describe("machine %d's call stack holds %d at level %d", m, word, level);
      // Only form 0 holds return positions that can be compared with the script's length; in form
      // 1 a word only has to be non-negative.
      if (form == 0 && words >= 0 && word >= words)
        return Describe("machine %d's return position %d at level %d lies outside its script of %d words", m, word,
                        level, words);
    }
  }

  const int32_t messages = at(gs::kMessageTextCount);
  if (messages < 0 || messages > gs::kTextAreaLimit)
    return Describe("the message text count %d is not 0..%d", messages, gs::kTextAreaLimit);
  const int32_t choices = at(gs::kChoiceTextCount);
  if (choices < 0 || choices > gs::kTextAreaLimit)
    return Describe("the choice text count %d is not 0..%d", choices, gs::kTextAreaLimit);
  // The second count is measured against the choice count, which therefore has to pass its own
  // check first.
  const int32_t second = at(gs::kChoiceSecondCount);
  if (second < 0 || second > choices)
    return Describe("the second choice count %d is not 0..%d (the text count)", second, choices);
  return {};
}

// Returns -1 for a save newer than the running game, 0 when it fits, and 1 or 2 when it is older.
// With 0x010203 running, 0x010201 gives 0, as only the lowest byte differs; 0x010100 has an older
// minor part and gives 1, or 2 in the modes tested below; 0x000900 has an older major part and
// gives 2.
int CheckSaveVersion(int32_t saved, int32_t running, int32_t savedMode, int32_t savedDepth) {
  if (saved > running) return -1;
  auto major = [](int32_t v) { return (v >> 16) & 0xFF; };
  auto minor = [](int32_t v) { return (v >> 8) & 0xFF; };
  if (major(saved) < major(running)) return 2;
  if (minor(saved) >= minor(running)) return 0;
  if (savedMode == 10 || (savedMode == 9 && savedDepth > 0)) return 2;
  return 1;
}

// Takes the folder name as it stands; WriteSlot and ReadSlot call MakeSaveFolderName before they
// come here.
std::string SaveSlotFileName(int slot) { return std::string(GetSaveFolderName()) + Describe("\\data%d.sav", slot); }

// Copies the top left part that both pictures share, without scaling: 160 x 120 into 128 x 96
// copies 96 rows of 128 pixels. Each side keeps its own row length, and pixels of dst outside the
// shared part stay as they were.
void CopyThumbnailPixels(uint32_t* dst, int32_t dstW, int32_t dstH, const uint32_t* src, int32_t srcW, int32_t srcH) {
  if (!dst || !src) return;
  const int32_t rows = std::min(dstH, srcH);
  const int32_t columns = std::min(dstW, srcW);
  if (rows <= 0 || columns <= 0) return;
  for (int32_t y = 0; y < rows; ++y)
    std::memcpy(dst + int64_t{y} * dstW, src + int64_t{y} * srcW, static_cast<size_t>(columns) * 4);
}

// Storage is rounded up to whole 32-bit words while size keeps the exact count: 1025 bytes take
// 257 words. Earlier contents are replaced by zeros.
void CSaveSlotFile::SChunk::Make(int32_t bytes) {
  size = bytes;
  words.assign(static_cast<size_t>(bytes + 3) / 4, 0);
}

CSaveSlotFile::CSaveSlotFile() : CSaveSlotFile(SSaveSlotShape{}) {}

// Brings the shape into its limits before any size is worked out from it, so a caller's odd values
// are cut rather than refused. The required chunks exist from here on, which lets other methods
// use them without a null check.
CSaveSlotFile::CSaveSlotFile(const SSaveSlotShape& shape) : shape_(shape) {
  shape_.headerName = CutHeaderName(shape_.headerName);
  shape_.thumbnailWidth = std::clamp(shape_.thumbnailWidth, 0, kMaxThumbnailSide);
  shape_.thumbnailHeight = std::clamp(shape_.thumbnailHeight, 0, kMaxThumbnailSide);
  if (shape_.extensionSizes.size() > static_cast<size_t>(kMaxExtensionCount))
    shape_.extensionSizes.resize(kMaxExtensionCount);
  for (int32_t& size : shape_.extensionSizes) size = std::clamp(size, 0, kMaxExtensionSize);

  chunks_[kInfo].Make(kInfoSize);
  chunks_[kGameStatus].Make(kGameStatusSize);
  chunks_[kMiniCG].Make(kMiniCGHeadSize + shape_.thumbnailWidth * shape_.thumbnailHeight * 4);
  chunks_[kGameVar].Make(kGameVarSize);
  chunks_[kEffect].Make(kEffectSize);
  chunks_[kEffectFileName].Make(kEffectFileNameSize);
  chunks_[kMessage].Make(kMessageSize);
  // An optional chunk that is not made keeps size 0, which Find reports as absent and Serialize
  // passes over.
  if (shape_.withCompanionTable) chunks_[kOmakeClass].Make(kOmakeClassSize);
  if (shape_.withCutin) chunks_[kCutin].Make(kCutinSize);
  for (int32_t id = kInfo; id < kFixedChunkCount; ++id)
    if (uint8_t* c = chunks_[id].Bytes()) WriteHeader(c, chunks_[id].size, id, FixedName(id));
  extensions_.resize(shape_.extensionSizes.size());
  for (size_t n = 0; n < extensions_.size(); ++n) {
    extensions_[n].Make(kHeaderSize + shape_.extensionSizes[n]);
    WriteHeader(extensions_[n].Bytes(), extensions_[n].size, kFirstExtensionId + static_cast<int32_t>(n),
                ExtensionName(static_cast<int>(n)));
  }
  // This has to come after extensions_ is sized, as the counts in INFO are taken from it.
  FillInfo(Chunk(kInfo), Chunk(kMiniCG));
}

// Writes through the pointers given, so it serves this object's own chunks and the copies inside a
// serialized file alike. The INFO body is cleared whole, but the thumbnail chunk only up to its
// pixels, which must survive.
void CSaveSlotFile::FillInfo(uint8_t* info, uint8_t* miniCG) const {
  std::memset(info + kHeaderSize, 0, kInfoSize - kHeaderSize);
  const int32_t omake = shape_.withCompanionTable ? 1 : 0;
  const int32_t cutin = shape_.withCutin ? 1 : 0;
  const int32_t extensions = static_cast<int32_t>(extensions_.size());
  // Two extensions and a companion table without a cut-in chunk give 8 + 2 + 1 + 0 = 11. Parse
  // refuses a file whose count does not add up this way.
  WriteLE32(info + kInfoChunkCount, kFixedChunkCountInInfo + extensions + omake + cutin);
  WriteLE32(info + kInfoVersion, shape_.version);
  WriteLE32(info + kInfoExtensionCount, extensions);
  WriteLE32(info + kInfoCompanionTable, omake);
  WriteLE32(info + kInfoCutin, cutin);
  std::memset(miniCG + kHeaderSize, 0, kMiniCGPixels - kHeaderSize);
  WriteLE32(miniCG + kMiniCGWidth, shape_.thumbnailWidth);
  WriteLE32(miniCG + kMiniCGHeight, shape_.thumbnailHeight);
}

// Gives null for an id without a chunk: the file header, an optional chunk left out, or an
// extension past the last one.
const CSaveSlotFile::SChunk* CSaveSlotFile::Find(int32_t id) const {
  if (id >= kInfo && id < kFixedChunkCount) return chunks_[id].size > 0 ? &chunks_[id] : nullptr;
  if (id >= kFirstExtensionId && id - kFirstExtensionId < static_cast<int32_t>(extensions_.size()))
    return &extensions_[id - kFirstExtensionId];
  return nullptr;
}

uint8_t* CSaveSlotFile::Chunk(int32_t id) {
  SChunk* c = Find(id);
  return c ? c->Bytes() : nullptr;
}

const uint8_t* CSaveSlotFile::Chunk(int32_t id) const {
  const SChunk* c = Find(id);
  return c ? c->Bytes() : nullptr;
}

int32_t CSaveSlotFile::ChunkSize(int32_t id) const {
  const SChunk* c = Find(id);
  return c ? c->size : 0;
}

// Offsets count from the chunk's start. One inside the header, or with fewer than four bytes
// behind it, reads as 0.
int32_t CSaveSlotFile::GameStatusInt(int offset) const {
  if (offset < kHeaderSize || offset > kGameStatusSize - 4) return 0;
  return ReadLE32(Chunk(kGameStatus) + offset);
}

// Out-of-range offsets are ignored, which also keeps callers from overwriting the chunk header.
void CSaveSlotFile::SetGameStatusInt(int offset, int32_t value) {
  if (offset < kHeaderSize || offset > kGameStatusSize - 4) return;
  WriteLE32(Chunk(kGameStatus) + offset, value);
}

// The time goes into eight consecutive integers in the order of the list. The counter is raised as
// unsigned, so it wraps past 0x7FFFFFFF without signed overflow.
void CSaveSlotFile::StampSave(const SLocalTime& t) {
  const int fields[] = {t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 8; ++i) SetGameStatusInt(gs::kSaveTime + 4 * i, fields[i]);
  const uint32_t counter = static_cast<uint32_t>(GameStatusInt(gs::kSaveCounter));
  SetGameStatusInt(gs::kSaveCounter, static_cast<int32_t>(counter + 1u));
}

// The object is not changed: the final corrections are made in the copy. Chunks go out in
// ascending id, the order in which Parse expects them.
std::vector<uint8_t> CSaveSlotFile::Serialize() const {
  size_t total = kHeaderSize;
  for (int32_t id = kInfo; id < kFixedChunkCount; ++id) total += static_cast<size_t>(chunks_[id].size);
  for (const SChunk& e : extensions_) total += static_cast<size_t>(e.size);
  // The buffer gets its full size at once; growing it later could move it and leave the pointers
  // in placed dangling.
  std::vector<uint8_t> bytes(total, 0);

  WriteHeader(bytes.data(), kHeaderSize, kFileHeader, shape_.headerName);
  size_t at = kHeaderSize;
  uint8_t* placed[kFixedChunkCount] = {};
  auto place = [&](const SChunk& c, int32_t id, std::string_view name) {
    uint8_t* to = bytes.data() + at;
    std::memcpy(to, c.Bytes(), static_cast<size_t>(c.size));
    // The header is rewritten after the copy, so whatever a user of Chunk did to those bytes does
    // not reach the file.
    WriteHeader(to, c.size, id, name);
    at += static_cast<size_t>(c.size);
    return to;
  };
  for (int32_t id = kInfo; id < kFixedChunkCount; ++id)
    if (chunks_[id].size > 0) placed[id] = place(chunks_[id], id, FixedName(id));
  for (size_t n = 0; n < extensions_.size(); ++n)
    place(extensions_[n], kFirstExtensionId + static_cast<int32_t>(n), ExtensionName(static_cast<int>(n)));

  FillInfo(placed[kInfo], placed[kMiniCG]);

  // Clears the spare bytes behind the variables, so stray contents are not saved.
  std::memset(placed[kGameVar] + kHeaderSize + kGameVarUsed, 0, kGameVarSize - kHeaderSize - kGameVarUsed);
  EndAllTexts(placed[kGameStatus], placed[kEffectFileName], placed[kMessage]);
  return bytes;
}

// Stamps this object before writing, so time and counter stay changed even when the write fails.
// True may come before the last steps are over: a failure there is told through onLateFailure, and
// problem and cause are no longer touched.
bool CSaveSlotFile::Write(const char* nameCp932, std::string* problem, LateFailure onLateFailure,
                          std::string* cause) {
  SLocalTime now;
  if (Host().clock) now = Host().clock->LocalTime();
  StampSave(now);
  std::vector<uint8_t> bytes = Serialize();
  const std::string shown = nameCp932 ? Cp932ToUtf8Lossy(nameCp932) : "(no name)";
  // The shown name is captured by value, because a late report can run after this call has
  // returned.
  auto failed = [shown](const std::string& why) {
    return Describe("the save file %s could not be written (%s); the previous file is kept", shown.c_str(),
                    why.c_str());
  };
  WriteFailure late;
  if (onLateFailure) {
    late = [onLateFailure, failed](const SWriteCause& why) { onLateFailure(failed(why.text), why.told); };
  }
  // Preset for a null name, where the writer is never called and so cannot fill in a cause.
  SWriteCause why{"no file name", FixedText(EFixedText::kWriteStepNaming)};
  if (!nameCp932 || !WriteFileAtomically(nameCp932, bytes.data(), bytes.size(), std::move(late), &why)) {
    if (problem) *problem = failed(why.text);
    if (cause) *cause = why.told;
    return false;
  }
  return true;
}

// The folder name has to be made before the slot's file name is built from it.
bool CSaveSlotFile::WriteSlot(int slot, std::string* problem, LateFailure onLateFailure, std::string* cause) {
  MakeSaveFolderName();
  return Write(SaveSlotFileName(slot).c_str(), problem, std::move(onLateFailure), cause);
}

// Works on local values until the last check has passed, so a refused file leaves this object as
// it was. places, when given, still lists the chunks reached up to the refusal.
bool CSaveSlotFile::Parse(const uint8_t* data, size_t size, const SSaveSlotGameFacts* facts, std::string* problem,
                          std::vector<SSaveSlotChunkPlace>* places) {
  std::string why;
  auto refuse = [&](std::string text) {
    if (problem) *problem = std::move(text);
    return false;
  };
  if (places) places->clear();
  if (!data && size != 0) return refuse("no data");
  if (size > static_cast<size_t>(kMaxFileSize))
    return refuse(Describe("the file is %zu bytes, more than a save slot can be", size));

  CChunkReader in(data, size, places);
  const uint8_t* chunk = nullptr;
  int32_t stored = 0;
  // No name is asked for here: the header's own name is compared below, and only when the facts
  // give one.
  if (!in.Next(kFileHeader, nullptr, kHeaderSize, &chunk, &stored, &why)) return refuse(why);
  SSaveSlotShape shape;
  {
    const char* name = reinterpret_cast<const char*>(chunk + 16);
    shape.headerName.assign(name, strnlen(name, kNameSize));
  }
  if (facts && !facts->headerName.empty() && shape.headerName != CutHeaderName(facts->headerName))
    return refuse(Describe("the save header \"%s\" is not this game's \"%s\"",
                           Cp932ToUtf8Lossy(shape.headerName).c_str(),
                           Cp932ToUtf8Lossy(CutHeaderName(facts->headerName)).c_str()));

  if (!in.Next(kInfo, "INFO", kInfoSize, &chunk, &stored, &why)) return refuse(why);
  const uint8_t* info = chunk;
  const int32_t chunkCount = ReadLE32(info + kInfoChunkCount);
  const int32_t extensionCount = ReadLE32(info + kInfoExtensionCount);
  const int32_t omake = ReadLE32(info + kInfoCompanionTable);
  const int32_t cutin = ReadLE32(info + kInfoCutin);
  // The flags are added into the chunk count below, so they must be exactly 0 or 1 for that sum to
  // mean anything.
  if (omake != 0 && omake != 1) return refuse(Describe("INFO gives the companion-table flag as %d", omake));
  if (cutin != 0 && cutin != 1) return refuse(Describe("INFO gives the cut-in flag as %d", cutin));
  if (extensionCount < 0 || extensionCount > kMaxExtensionCount)
    return refuse(Describe("INFO gives %d extension chunks (0..%d)", extensionCount, kMaxExtensionCount));
  if (chunkCount != kFixedChunkCountInInfo + extensionCount + omake + cutin)
    return refuse(Describe("INFO counts %d chunks, but its flags and %d extensions make %d", chunkCount, extensionCount,
                           kFixedChunkCountInInfo + extensionCount + omake + cutin));
  shape.version = ReadLE32(info + kInfoVersion);
  shape.withCompanionTable = omake == 1;
  shape.withCutin = cutin == 1;

  // The fixed chunks in file order; the optional ones only when INFO says so.
  struct SStep {
    int32_t id;
    int32_t size;
  };
  // The entries point into data, and stay null for optional chunks that the file does not have.
  std::array<const uint8_t*, kFixedChunkCount> found{};
  found[kInfo] = info;
  const SStep steps[] = {{kGameStatus, kGameStatusSize},
                         {kMiniCG, kMiniCGHeadSize},
                         {kGameVar, kGameVarSize},
                         {kEffect, kEffectSize},
                         {kEffectFileName, kEffectFileNameSize},
                         {kMessage, kMessageSize},
                         {kOmakeClass, kOmakeClassSize},
                         {kCutin, kCutinSize}};
  // The sizes are minimums. The thumbnail chunk's covers only its head, as its full size is known
  // only after width and height are read.
  for (const SStep& step : steps) {
    if (step.id == kOmakeClass && !shape.withCompanionTable) continue;
    if (step.id == kCutin && !shape.withCutin) continue;
    if (!in.Next(step.id, FixedName(step.id), step.size, &chunk, &stored, &why)) return refuse(why);
    found[step.id] = chunk;
    if (step.id == kMiniCG) {
      const int32_t w = ReadLE32(chunk + kMiniCGWidth);
      const int32_t h = ReadLE32(chunk + kMiniCGHeight);
      // The sides are limited before they are multiplied. A 160 x 120 thumbnail then needs 76800
      // bytes behind the head.
      if (w < 0 || h < 0 || w > kMaxThumbnailSide || h > kMaxThumbnailSide)
        return refuse(Describe("the thumbnail size %d x %d is not 0..%d on each side", w, h, kMaxThumbnailSide));
      if (stored < kMiniCGHeadSize + w * h * 4)
        return refuse(Describe("\"MINICG\" gives its size as %d, less than the %d bytes of a %d x %d thumbnail", stored,
                               kMiniCGHeadSize + w * h * 4, w, h));
      shape.thumbnailWidth = w;
      shape.thumbnailHeight = h;
    }
  }
  std::vector<const uint8_t*> extensionChunks;
  for (int n = 0; n < extensionCount; ++n) {
    const std::string name = ExtensionName(n);
    if (!in.Next(kFirstExtensionId + n, name.c_str(), kHeaderSize, &chunk, &stored, &why)) return refuse(why);
    if (stored - kHeaderSize > kMaxExtensionSize)
      return refuse(Describe("\"%s\" holds %d bytes, more than an extension can", name.c_str(), stored - kHeaderSize));
    extensionChunks.push_back(chunk);
    shape.extensionSizes.push_back(stored - kHeaderSize);
  }
  // The chunks must fill the file exactly, so bytes that no header accounts for lead to a refusal.
  if (in.Left() != 0) return refuse(Describe("%lld bytes follow the last chunk", static_cast<long long>(in.Left())));

  why = CheckSavedGameStatus(found[kGameStatus], facts);
  if (!why.empty()) return refuse(why);

  // The extensions the running game has, at the sizes it has them.
  std::vector<int32_t> keptSizes = shape.extensionSizes;
  // With file sizes 100, 50, 20 and game sizes 80, 64, two extensions of 80 and 64 bytes are kept:
  // the first loses its last 20 bytes, the second gets 14 zeros at its end, the third is dropped.
  // An extension that only the game has is not added.
  if (facts && facts->extensionsKnown) {
    keptSizes.resize(std::min(keptSizes.size(), facts->extensionSizes.size()));
    for (size_t n = 0; n < keptSizes.size(); ++n)
      keptSizes[n] = std::clamp(facts->extensionSizes[n], 0, kMaxExtensionSize);
  }
  // The file's own sizes are kept aside, because the shape gets the new ones while the copy below
  // must not read past the old ones.
  const std::vector<int32_t> fileSizes = shape.extensionSizes;
  shape.extensionSizes = keptSizes;

  CSaveSlotFile slot(shape);
  for (int32_t id = kInfo; id < kFixedChunkCount; ++id) {
    uint8_t* to = slot.Chunk(id);
    if (!found[id] || !to) continue;
    // Copies the size of the new chunk, which the checks above showed to be no more than the
    // stored one; a surplus is left behind.
    std::memcpy(to, found[id], static_cast<size_t>(slot.ChunkSize(id)));
    // The copied header may give the larger stored size, so it is replaced by one that fits the
    // chunk.
    WriteHeader(to, slot.ChunkSize(id), id, FixedName(id));
  }
  for (size_t n = 0; n < keptSizes.size(); ++n) {
    const size_t body = static_cast<size_t>(std::min(keptSizes[n], fileSizes[n]));
    std::memcpy(slot.ExtensionBody(static_cast<int>(n)), extensionChunks[n] + kHeaderSize, body);
  }
  // Extensions may have been dropped, so the counts copied from the file are worked out again for
  // the new shape.
  slot.FillInfo(slot.Chunk(kInfo), slot.Chunk(kMiniCG));
  EndAllTexts(slot.Chunk(kGameStatus), slot.Chunk(kEffectFileName), slot.Chunk(kMessage));
  *this = std::move(slot);
  if (problem) problem->clear();
  return true;
}

// Tells three failures apart: a missing file sets absent and the error, one that cannot be opened
// or read sets the error alone, and one with unsound contents or too many bytes leaves both
// cleared.
bool CSaveSlotFile::Read(const char* nameCp932, const SSaveSlotGameFacts* facts, std::string* problem,
                         std::vector<SSaveSlotChunkPlace>* places, bool* absent, int* error) {
  if (absent) *absent = false;
  if (error) *error = 0;
  if (places) places->clear();
  auto refuse = [&](std::string text) {
    if (problem) *problem = std::move(text);
    return false;
  };
  const std::string shown = nameCp932 ? Cp932ToUtf8Lossy(nameCp932) : "(no name)";
  std::optional<std::string> path;
  // Set beforehand so that a null name, or a path that does not resolve and sets no errno of its
  // own, counts as a missing file.
  errno = ENOENT;
  if (nameCp932) path = ResolveHostPath(nameCp932, EPathUse::kPlayerData, EPathMode::kExisting);
  // Read as every player's file is: nothing through a link that leads out of the game folder.
  UniqueFile f(path ? OpenHostFileToCopy(*path, true) : nullptr);
  if (!f) {
    // A file that stands there but cannot be read is no empty slot.
    const int openError = errno;
    if (error) *error = openError;
    if (!IsMissingFileError(openError))
      return refuse(Describe("%s could not be read: %s", shown.c_str(), OpenErrorText(openError)));
    if (absent) *absent = true;
    return refuse(Describe("there is no save file %s", shown.c_str()));
  }
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t got = 0;
  // Cleared so that a value left from opening the file is not taken for the reason of a failed
  // read.
  errno = 0;
  while ((got = std::fread(block, 1, sizeof block, f.get())) > 0) {
    // Tested before the block is added, so an oversized file is given up without being held in
    // memory whole. A file of exactly the limit passes.
    if (bytes.size() + got > static_cast<size_t>(kMaxFileSize))
      return refuse(Describe("%s is larger than a save slot can be", shown.c_str()));
    bytes.insert(bytes.end(), block, block + got);
  }
  if (std::ferror(f.get())) {
    // A stream error does not have to set errno; EIO then stands in, so a failed read is never
    // reported as error 0.
    const int readError = errno != 0 ? errno : EIO;
    if (error) *error = readError;
    return refuse(Describe("%s could not be read: %s", shown.c_str(), OpenErrorText(readError)));
  }
  std::string why;
  if (!Parse(bytes.data(), bytes.size(), facts, &why, places))
    return refuse(Describe("%s is not a sound save slot: %s", shown.c_str(), why.c_str()));
  if (problem) problem->clear();
  return true;
}

// As in WriteSlot, the folder name comes first; the list of chunk places is not asked for here.
bool CSaveSlotFile::ReadSlot(int slot, const SSaveSlotGameFacts* facts, std::string* problem, bool* absent,
                             int* error) {
  MakeSaveFolderName();
  return Read(SaveSlotFileName(slot).c_str(), facts, problem, nullptr, absent, error);
}

}  // namespace tsumugi
