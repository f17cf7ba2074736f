// One saved game as it lies in a slot file "<save folder>\data%d.sav": a
// sequence of chunks, each opening with a 32-byte header (int32 size including
// the header, int32 id, 8 zero bytes, the name zero-padded to 16 bytes):
//
//   id   name             size
//   0    (save header)    32            the game's save-header name in the name field
//   1    "INFO"           64            chunk count, version, extension count, two flags
//   2    "GAMESTATUS"     7,088         game state (data/GameStatusLayout.h)
//   3    "MINICG"         48 + w*h*4    thumbnail: width at 32, height at 36, pixels from 48
//   4    "GAMEVAR"        8,928         2,200 int32 variables, then 96 zero bytes
//   5    "EFFECT"         32,800        32 layer records of 1,024 bytes
//   6    "EFFECTFILENAME" 8,224         32 layer picture names of 256 bytes
//   7    "MESSAGE"        16,416        64 texts of 256 bytes
//   8    "OMAKECLASS"     12,832        only when present: 100 x 32 int32 companion table
//   9    "CUTIN"          1,056         only when present: cut-in block
//   100+n "EXT<n+1>"      size + 32     extension n of the game
//
// The object keeps every chunk whole (header included) so the game's save and
// load operations can fill and take them as the file holds them. Writing stamps
// the save time and counter, writes canonical headers and goes through a
// temporary file. Reading takes the whole file, checks every chunk and the game
// state fields a load depends on, and changes the object only when all is sound:
// a damaged, truncated or foreign slot is refused with a message.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/GameStatusLayout.h"
#include "host/Clock.h"

namespace tsumugi {

// What a slot is made of: given by the game before a save, found in the file by
// a read.
struct SSaveSlotShape {
  std::string headerName = "SAVEDATA";  // cut to 15 bytes at a character boundary
  int32_t version = 0;                  // major << 16 | minor << 8 | patch
  int32_t thumbnailWidth = 132;
  int32_t thumbnailHeight = 100;
  bool withCompanionTable = false;      // "OMAKECLASS"
  bool withCutin = false;               // "CUTIN"
  std::vector<int32_t> extensionSizes;  // body sizes of the extension chunks
};

// What the running game has, for the checks that need it. Every fact has an
// "unknown" value that skips its check, so the dump tool can read any slot.
struct SSaveSlotGameFacts {
  // The save-header name the game writes; a slot with another one belongs to
  // another game. Empty: not checked.
  std::string headerName;
  // Number of scripts in the project list; the scripts of depths 1-3 must be in
  // it. Below 0: not checked.
  int32_t scriptCount = -1;
  // Modes 1..99 that have an object; the saved mode must be one of them. None
  // set: not checked.
  std::bitset<100> modesWithObject;
  // Code length in words of the control script (machine 0). Below 0: not checked.
  int32_t controlCodeWords = -1;
  // Code length in words of script number n, or below 0 when that script cannot
  // be loaded (the slot is refused). Empty: positions of machines 1-3 unchecked.
  std::function<int32_t(int32_t scriptNumber)> scriptCodeWords;
  // Body sizes of the running game's extension chunks. Known (true): the slot's
  // extensions are brought to these sizes (cut or zero-filled) and those beyond
  // the running count are dropped, so each index handed on is one the game has.
  bool extensionsKnown = false;
  std::vector<int32_t> extensionSizes;
};

// Where a chunk was found by a read (for messages and the dump tool).
struct SSaveSlotChunkPlace {
  int32_t id = 0;
  std::string name;
  int32_t storedSize = 0;
  int64_t fileOffset = 0;
};

// The result of comparing a slot's version with the running program's: -1 made
// by a newer program, 0 same minor or newer, 1 older minor, 2 cannot be loaded.
// Loading is allowed for 0 and 1.
int CheckSaveVersion(int32_t saved, int32_t running, int32_t savedMode, int32_t savedDepth);

// The checks of a saved game status (7,088 bytes from its header) that every
// restore runs before any of it is applied, whatever file brought it: each
// number the load uses as an index or a count lies in its range (mode, script
// depth, call-stack form 0 or 1, the gosub depth of all four machines, the
// call-stack words of their open levels, the text counts), and with the game's
// facts the mode, the scripts and the positions exist in this game. Empty when
// the status can be restored, else the reason.
std::string CheckSavedGameStatus(const uint8_t* status, const SSaveSlotGameFacts* facts);

// The slot file name "<save folder>\data<n>.sav" (code page 932).
std::string SaveSlotFileName(int slot);

// Copies a thumbnail of srcW x srcH pixels into one of dstW x dstH, row by row,
// no more than both hold; what the source does not cover stays as it was.
void CopyThumbnailPixels(uint32_t* dst, int32_t dstW, int32_t dstH, const uint32_t* src, int32_t srcW, int32_t srcH);

class CSaveSlotFile {
 public:
  enum EChunkId : int32_t {
    kFileHeader = 0,
    kInfo = 1,
    kGameStatus = 2,
    kMiniCG = 3,
    kGameVar = 4,
    kEffect = 5,
    kEffectFileName = 6,
    kMessage = 7,
    kOmakeClass = 8,
    kCutin = 9,
    kFixedChunkCount = 10,
    kFirstExtensionId = 100,
  };
  static constexpr int kHeaderSize = 32;
  static constexpr int kNameSize = 16;
  static constexpr int32_t kInfoSize = 64;
  static constexpr int32_t kGameStatusSize = game_status::kSize;
  static constexpr int32_t kMiniCGHeadSize = 48;
  static constexpr int32_t kGameVarSize = 8928;
  static constexpr int32_t kEffectSize = 32800;
  static constexpr int32_t kEffectFileNameSize = 8224;
  static constexpr int32_t kMessageSize = 16416;
  static constexpr int32_t kOmakeClassSize = 12832;
  static constexpr int32_t kCutinSize = 1056;
  static constexpr int32_t kVariableCount = 2200;
  static constexpr int32_t kLayerRecordSize = 1024;
  static constexpr int32_t kPictureNameSize = 256;
  static constexpr int32_t kMessageTextSize = 256;
  static constexpr int32_t kMessageTextCount = 64;
  // The largest thumbnail side and extension count a slot may hold.
  static constexpr int32_t kMaxThumbnailSide = 2048;
  static constexpr int32_t kMaxExtensionCount = 1024;
  static constexpr int32_t kMaxExtensionSize = 16 * 1024 * 1024;
  // INFO fields, from the chunk's first header byte.
  static constexpr int kInfoChunkCount = 32;
  static constexpr int kInfoVersion = 36;
  static constexpr int kInfoExtensionCount = 40;
  static constexpr int kInfoCompanionTable = 44;
  static constexpr int kInfoCutin = 48;
  // MINICG fields.
  static constexpr int kMiniCGWidth = 32;
  static constexpr int kMiniCGHeight = 36;
  static constexpr int kMiniCGPixels = 48;

  // An empty slot of the default shape.
  CSaveSlotFile();
  // All chunks of the shape zero, with their headers (a thumbnail side below 0
  // counts as 0, one above kMaxThumbnailSide as that; extension sizes likewise
  // within 0..kMaxExtensionSize, at most kMaxExtensionCount extensions).
  explicit CSaveSlotFile(const SSaveSlotShape& shape);

  const SSaveSlotShape& Shape() const { return shape_; }

  // A chunk from its first header byte: ids 1-9 and the extensions (100 + n);
  // null for an absent optional chunk or another id. The game's save operations
  // fill chunks through these, its load operations take them.
  uint8_t* Chunk(int32_t id);
  const uint8_t* Chunk(int32_t id) const;
  // The chunk's full size (header included); 0 when absent.
  int32_t ChunkSize(int32_t id) const;
  uint8_t* Body(int32_t id) { return Offset(Chunk(id), kHeaderSize); }
  const uint8_t* Body(int32_t id) const { return Offset(Chunk(id), kHeaderSize); }
  int32_t GameStatusInt(int offset) const;
  void SetGameStatusInt(int offset, int32_t value);
  // The thumbnail pixels in "MINICG" (0x00RRGGBB, rows of the shape's width, top
  // row first).
  uint32_t* ThumbnailPixels() { return chunks_[kMiniCG].words.data() + kMiniCGPixels / 4; }
  const uint32_t* ThumbnailPixels() const { return chunks_[kMiniCG].words.data() + kMiniCGPixels / 4; }
  // Extension n's body (Shape().extensionSizes[n] bytes); null outside.
  uint8_t* ExtensionBody(int n) { return Body(kFirstExtensionId + n); }
  const uint8_t* ExtensionBody(int n) const { return Body(kFirstExtensionId + n); }
  int ExtensionCount() const { return static_cast<int>(extensions_.size()); }

  int32_t SavedVersion() const { return shape_.version; }
  int32_t SavedMode() const { return GameStatusInt(game_status::kSavedMode); }
  int32_t SavedDepth() const { return GameStatusInt(game_status::kScriptDepth); }

  // Stamps the save time into GAMESTATUS and sets its counter to its value plus one.
  void StampSave(const SLocalTime& time);
  // The file's bytes: every header canonical, INFO and the thumbnail size from
  // the shape, the texts of GAMESTATUS ended inside their fields.
  std::vector<uint8_t> Serialize() const;
  // Stamps the save with the host's local time and writes the file atomically
  // (temporary file, checked writes, rename). False, with the old file kept,
  // when it could not be written: *problem is then the line that names the
  // file and the cause ("writing failed: No space left on device"), *cause
  // the cause alone as a box tells it (see SWriteCause: Japanese, code page
  // 932). With background writes the sync to the disk and the rename
  // end later; should they fail, onLateFailure gets the same two texts on the
  // frame thread (see ReportFinishedWrites), so the caller tells of it as of a
  // failed save.
  using LateFailure = std::function<void(const std::string& problem, const std::string& cause)>;
  bool Write(const char* nameCp932, std::string* problem = nullptr, LateFailure onLateFailure = {},
             std::string* cause = nullptr);
  // Write to slot n's file in the save folder.
  bool WriteSlot(int slot, std::string* problem = nullptr, LateFailure onLateFailure = {},
                 std::string* cause = nullptr);

  // Reads a slot from bytes. True when the whole slot is sound (with facts, also
  // for this game); the object then holds it, its texts ended inside their
  // fields. False leaves the object as it was and gives the reason in *problem.
  // places (optional) gets every chunk found, also when the slot is refused.
  bool Parse(const uint8_t* data, size_t size, const SSaveSlotGameFacts* facts, std::string* problem,
             std::vector<SSaveSlotChunkPlace>* places = nullptr);
  // The same for a file (player data, never from the pack). An absent file is
  // refused with a message too; *absent (optional) tells that case apart. A
  // file that stands there but cannot be read (no permission, a folder, a FIFO
  // ...) is not absent: it is refused with the reason, as a damaged slot is,
  // and *error (optional) gets the errno of the open or read that failed (0
  // when the file was read, sound or not; ENOENT or ENOTDIR when absent).
  bool Read(const char* nameCp932, const SSaveSlotGameFacts* facts, std::string* problem,
            std::vector<SSaveSlotChunkPlace>* places = nullptr, bool* absent = nullptr, int* error = nullptr);
  bool ReadSlot(int slot, const SSaveSlotGameFacts* facts, std::string* problem, bool* absent = nullptr,
                int* error = nullptr);

  // The largest slot file a read accepts.
  static constexpr int64_t kMaxFileSize = 64 * 1024 * 1024;

 private:
  // A whole chunk in int32 words (so the thumbnail can be reached as pixels);
  // size is its size in bytes, the words round it up.
  struct SChunk {
    std::vector<uint32_t> words;
    int32_t size = 0;
    uint8_t* Bytes() { return size > 0 ? reinterpret_cast<uint8_t*>(words.data()) : nullptr; }
    const uint8_t* Bytes() const { return size > 0 ? reinterpret_cast<const uint8_t*>(words.data()) : nullptr; }
    void Make(int32_t bytes);
  };
  static uint8_t* Offset(uint8_t* p, int n) { return p ? p + n : nullptr; }
  static const uint8_t* Offset(const uint8_t* p, int n) { return p ? p + n : nullptr; }
  const SChunk* Find(int32_t id) const;
  // INFO from the shape, and the thumbnail size in the head of "MINICG".
  void FillInfo(uint8_t* info, uint8_t* miniCG) const;
  SChunk* Find(int32_t id) { return const_cast<SChunk*>(static_cast<const CSaveSlotFile*>(this)->Find(id)); }

  SSaveSlotShape shape_;
  std::array<SChunk, kFixedChunkCount> chunks_;  // by id; 0 unused, 8 and 9 empty when absent
  std::vector<SChunk> extensions_;
};

}  // namespace tsumugi
