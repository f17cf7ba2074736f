// Picture packs: a game may ship its DWQ pictures in pairs of files instead of
// loose files in the folder "dwq": an index "dwq\<prefix><level>.gtb" and a data
// file "dwq\<prefix><level>.gpk" holding the DWQ files one after another.
// Packs are grouped by a name prefix (slot) and by level; a higher level holds
// newer versions and is searched first. OpenPicturePacks reads every index
// once; CPicture::OpenFile then finds a picture by name in the indexes or opens
// the loose file. The same start-up step makes the shared read buffer of the
// loaders and the decoders' work areas.
//
// Index file, little-endian:
//   0          int32     N, the number of entries
//   4          N int32   name offsets, relative to the name area
//   4 + 4N     N int32   data offsets into the data file (bit 31 masked off)
//   4 + 8N               name area: NUL-terminated names, small ASCII letters,
//                        sorted bytewise (unsigned)
// Data files of 2 GiB and more add a trailer at the end of the index: N 64-bit
// offsets (low word first), 8 zero bytes, then "over2G!" and a zero byte; its
// offsets replace the 32-bit ones.
//
// Every index is checked whole when read (N, every name inside the name area,
// the trailer inside the file); a damaged index is not used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tsumugi {

class CPicture;

// The byte budget of a loose picture and of the last entry of a pack.
inline constexpr int64_t kPictureByteBudget = 3145728;
// The loaders' shared read buffer: the budget plus a BMP header and palette.
inline constexpr size_t kSharedReadBufferBytes = 3145728 + 1078;
inline constexpr int kPicturePackSlots = 10;
// Index files larger than this are refused as damaged.
inline constexpr int64_t kMaxPicturePackIndexBytes = int64_t{256} << 20;

// Called once by the screen buffer's creation: the shared read buffer, the
// indexes of levels 0 .. "dwqPackLevel" - 1 and the decoders' work areas. Each
// piece is made only when it does not exist yet.
void OpenPicturePacks();
// Frees everything OpenPicturePacks made.
void ReleasePicturePacks();
// ReleasePicturePacks and the picture settings back to their defaults (tests, tools).
void ResetPictureLoading();

// The shared read buffer, null (size 0) outside OpenPicturePacks/ReleasePicturePacks.
uint8_t* SharedReadBuffer();
size_t SharedReadBufferSize();

// The prefix slot a picture name belongs to ("ta", "bg", "ev", "sys\sc",
// "sys\sm", "sys", matched at the name's start without regard to ASCII case;
// the first match wins), or -1.
int PicturePackSlot(std::string_view name);
// The bare prefix of a slot ("sc" for slot 3), empty for the unused slots.
const char* PicturePackPrefix(int slot);
// The key a name is looked up under: the part after the last '\', at most 254
// bytes, ASCII letters made small (both code page 932 aware).
std::string PicturePackKey(std::string_view name);

// One index held in memory.
struct SPicturePackIndex {
  std::vector<uint8_t> bytes;
  int64_t count = 0;
  int64_t nameAreaStart = 0;
  int64_t nameAreaEnd = 0;
  int64_t largeOffsetsAt = -1;  // start of the 64-bit offsets, -1 without the trailer
};

// Checks and takes an index file's bytes. False, with the reason, when damaged.
bool ReadPicturePackIndex(std::vector<uint8_t> bytes, SPicturePackIndex* index, std::string* error);
// The entry holding key (binary search), or -1.
int64_t FindPicturePackEntry(const SPicturePackIndex& index, std::string_view key);
const char* PicturePackEntryName(const SPicturePackIndex& index, int64_t entry);
// The entry's offset into the data file: the 64-bit one with the trailer, else
// the 32-bit one with bit 31 cleared.
int64_t PicturePackDataOffset(const SPicturePackIndex& index, int64_t entry);
// The index loaded for a level and slot, or null.
const SPicturePackIndex* LoadedPicturePackIndex(int level, int slot);

// CPicture::OpenFile, also giving the bytes the picture may take from the
// stream's position: the loose file's size, or the pack entry's size within
// the data file (the entry's budget, bounded by the data file's end).
FILE* OpenPictureStream(CPicture& picture, const char* path, const char* name, int64_t* available);

}  // namespace tsumugi
