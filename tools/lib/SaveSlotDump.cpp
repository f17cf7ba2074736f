/*
 * Prints a save slot as text for the savdump tool. DumpSaveSlot reads the file up to a size limit,
 * turns away other kinds of player's files, parses the bytes and lists the chunks; only a slot
 * that parsed soundly has its contents printed. The game status block is printed from a table
 * giving each field's place, size and kind, and bytes outside that table are counted, so that data
 * without a name still shows up. PrintGameStatus can also be used alone on a bare status block.
 */
#include "lib/SaveSlotDump.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/RegularFile.h"
#include "data/CSaveSlotFile.h"
#include "data/GameStatusLayout.h"
#include "lib/PlayerFileKind.h"

namespace tsumugi::tools {
namespace {

namespace gs = game_status;
using C = CSaveSlotFile;
using K = EStatusFieldKind;

// The length is bounded by the field, so a text that fills it without a terminator does not run
// into the next one.
std::string Text(const uint8_t* at, int size) {
  const char* text = reinterpret_cast<const char*>(at);
  return Cp932ToUtf8Lossy(std::string(text, strnlen(text, static_cast<size_t>(size))));
}

// The kind decides how the field's bytes are read, and field.size is in bytes throughout. Offsets
// are not checked here, so g must point at a whole status block.
void PrintField(FILE* out, const uint8_t* g, const SStatusFieldName& field) {
  const uint8_t* at = g + field.offset;
  std::fprintf(out, "  %-22s", field.name);
  switch (field.kind) {
    case K::kInt:
      std::fprintf(out, " %d", ReadLE32(at));
      break;
    case K::kHex:
      // ReadLE32 gives a signed number; the cast lets a mask with only its top bit set print as
      // 0x80000000.
      std::fprintf(out, " 0x%08x", static_cast<uint32_t>(ReadLE32(at)));
      break;
    case K::kWords:
      for (int i = 0; i < field.size / 4; ++i) std::fprintf(out, " %d", ReadLE32(at + 4 * i));
      break;
    case K::kShorts:
      // Two bytes, low one first, made signed at the end: 0xFF 0xFF prints as -1.
      for (int i = 0; i < field.size / 2; ++i)
        std::fprintf(out, " %d", static_cast<int16_t>(static_cast<uint16_t>(at[2 * i] | at[2 * i + 1] << 8)));
      break;
    case K::kRecords:
      // Each record is 64 bytes, shown on its own line as 16 words.
      for (int r = 0; r < field.size / 64; ++r) {
        std::fprintf(out, "\n    %d:", r);
        for (int i = 0; i < 16; ++i) std::fprintf(out, " %d", ReadLE32(at + 64 * r + 4 * i));
      }
      break;
    case K::kTexts:
      // unit is the length of one text and must not be zero for this kind. A field of a single
      // text, such as the caption with size equal to unit, is printed on the name's line without a
      // number.
      for (int k = 0; k < field.size / field.unit; ++k) {
        if (field.size > field.unit) std::fprintf(out, "\n    %d:", k);
        std::fprintf(out, " \"%s\"", Text(at + k * field.unit, field.unit).c_str());
      }
      break;
    case K::kMachine: {
      const int32_t depth = ReadLE32(at);
      std::fprintf(out, " gosub depth %d; stack", depth);
      // The levels in use, then the words the save glue reads by position.
      const int shown = depth < 0 ? 0 : depth > gs::kCallSiteIdWords ? gs::kCallSiteIdWords : depth;
      for (int w = 0; w < shown; ++w) std::fprintf(out, " %d", ReadLE32(at + 4 + 4 * w));
      // Word numbers count from behind the depth word, so [253] and [254] lie at bytes 1016 and
      // 1020 of the field. They are printed whatever the depth is.
      std::fprintf(out, "; [253] %d [254] %d", ReadLE32(at + 4 + 4 * 253), ReadLE32(at + 4 + 4 * 254));
      break;
    }
  }
  std::fputc('\n', out);
}

// Marks the bytes that have a name, one flag per byte of the block, then counts the nonzero ones
// left over. A field missing from the table thus shows up as soon as a save uses it.
void PrintUnnamedBytes(FILE* out, const uint8_t* g) {
  std::vector<bool> named(gs::kSize, false);
  // The header is excused by hand, apart from the field table.
  for (int i = 0; i < C::kHeaderSize; ++i) named[i] = true;
  for (const SStatusFieldName& field : StatusFieldNames())
    for (int i = 0; i < field.size; ++i) named[field.offset + i] = true;
  int count = 0, first = -1;
  for (int i = 0; i < gs::kSize; ++i) {
    if (named[i] || g[i] == 0) continue;
    // Counted from the start of the block, header included, so it compares directly with the
    // offsets in the field table.
    if (first < 0) first = i;
    ++count;
  }
  if (count == 0) {
    std::fprintf(out, "  (every unnamed byte is zero)\n");
  } else {
    std::fprintf(out, "  (%d unnamed bytes are not zero, the first at %d)\n", count, first);
  }
}

int CountNonZero(const uint8_t* at, int size) {
  int n = 0;
  for (int i = 0; i < size; ++i) n += at[i] != 0;
  return n;
}

// Lists only the words that are not zero, each with its index, eight to a line: items 0, 8 and 16
// open a new line and the rest follow after a blank.
void PrintWordsNonZero(FILE* out, const char* label, const uint8_t* body, int count) {
  int shown = 0;
  for (int n = 0; n < count; ++n) {
    const int32_t v = ReadLE32(body + 4 * n);
    if (v == 0) continue;
    std::fprintf(out, "%s%s[%d]=%d", shown == 0 ? "    " : shown % 8 == 0 ? "\n    " : " ", label, n, v);
    ++shown;
  }
  // The items are printed without a line end, so the newline here closes the last line.
  std::fprintf(out, shown == 0 ? "  all zero\n" : "\n");
}

// Needs a slot whose Parse succeeded. Sections that turn out empty say so, which tells an empty
// chunk from an optional one that is absent.
void PrintChunks(const C& slot, FILE* out) {
  const SSaveSlotShape& shape = slot.Shape();
  const uint8_t* info = slot.Chunk(C::kInfo);
  const int32_t version = shape.version;
  // The version holds one byte per part: 0x010203 prints as 1.2.3.
  std::fprintf(out, "INFO\n  chunkCount             %d\n  version                0x%06x (%d.%d.%d)\n",
               ReadLE32(info + C::kInfoChunkCount), static_cast<uint32_t>(version), (version >> 16) & 0xFF,
               (version >> 8) & 0xFF, version & 0xFF);
  std::fprintf(out, "  extensionCount         %d\n  companionTable         %d\n  cutin                  %d\n",
               ReadLE32(info + C::kInfoExtensionCount), ReadLE32(info + C::kInfoCompanionTable),
               ReadLE32(info + C::kInfoCutin));

  std::fprintf(out, "GAMESTATUS\n");
  // This gets Chunk() where the sections below use Body(), because the field offsets count from
  // the start of the chunk.
  PrintGameStatus(slot.Chunk(C::kGameStatus), out);

  const int64_t pixels = int64_t{shape.thumbnailWidth} * shape.thumbnailHeight;
  int64_t lit = 0;
  for (int64_t i = 0; i < pixels; ++i) lit += slot.ThumbnailPixels()[i] != 0;
  std::fprintf(out, "MINICG\n  %d x %d, %lld of %lld pixels not black\n", shape.thumbnailWidth, shape.thumbnailHeight,
               static_cast<long long>(lit), static_cast<long long>(pixels));

  std::fprintf(out, "GAMEVAR\n");
  PrintWordsNonZero(out, "var", slot.Body(C::kGameVar), C::kVariableCount);

  std::fprintf(out, "EFFECT\n");
  int records = 0;
  for (int n = 0; n < gs::kLayerLimit; ++n) {
    // A layer is reported by its count of nonzero bytes; its record is not decoded.
    const int bytes = CountNonZero(slot.Body(C::kEffect) + C::kLayerRecordSize * n, C::kLayerRecordSize);
    if (bytes == 0) continue;
    std::fprintf(out, "  layer %d: %d bytes not zero\n", n, bytes);
    ++records;
  }
  if (records == 0) std::fprintf(out, "  every layer record is zero\n");

  std::fprintf(out, "EFFECTFILENAME\n");
  int names = 0;
  for (int n = 0; n < gs::kLayerLimit; ++n) {
    const uint8_t* at = slot.Body(C::kEffectFileName) + C::kPictureNameSize * n;
    // A zero first byte means no name, even if other bytes follow it in the field.
    if (at[0] == 0) continue;
    std::fprintf(out, "  layer %d: \"%s\"\n", n, Text(at, C::kPictureNameSize).c_str());
    ++names;
  }
  if (names == 0) std::fprintf(out, "  no names\n");

  std::fprintf(out, "MESSAGE\n");
  int texts = 0;
  for (int n = 0; n < C::kMessageTextCount; ++n) {
    const uint8_t* at = slot.Body(C::kMessage) + C::kMessageTextSize * n;
    // As with the layer names, the first byte alone decides whether there is a text.
    if (at[0] == 0) continue;
    std::fprintf(out, "  %d: \"%s\"\n", n, Text(at, C::kMessageTextSize).c_str());
    ++texts;
  }
  if (texts == 0) std::fprintf(out, "  no texts\n");

  // A null body means the slot has no such chunk, and the section is left out; the cutin chunk
  // below works the same way.
  if (const uint8_t* table = slot.Body(C::kOmakeClass)) {
    std::fprintf(out, "OMAKECLASS\n");
    int entries = 0;
    for (int mode = 0; mode < 100; ++mode)
      for (int k = 0; k < 32; ++k) {
        // The table is 100 rows of 32 words: mode 2, entry 3 is word 67, at byte 268.
        const int32_t entry = ReadLE32(table + 4 * (32 * mode + k));
        if (entry == 0) continue;
        // An entry packs a mode above a low byte of flags: 0x0305 prints as mode 3, flags 0x05.
        std::fprintf(out, "  mode %d entry %d: 0x%04x (mode %d, flags 0x%02x)\n", mode, k, static_cast<uint32_t>(entry),
                     entry / 256, static_cast<uint32_t>(entry) & 0xFF);
        ++entries;
      }
    if (entries == 0) std::fprintf(out, "  no companions\n");
  }
  if (const uint8_t* cutin = slot.Body(C::kCutin)) {
    // This word stands apart from the 128 listed next, which end at byte 512.
    std::fprintf(out, "CUTIN\n  value %d\n", ReadLE32(cutin + 1020));
    PrintWordsNonZero(out, "w", cutin, 128);
  }
  // Extensions are indexed from 0 but labelled from 1, so index 0 prints as EXT1.
  for (int n = 0; n < slot.ExtensionCount(); ++n) {
    const int32_t size = slot.Shape().extensionSizes[static_cast<size_t>(n)];
    std::fprintf(out, "EXT%d\n  %d bytes, %d not zero\n", n + 1, size, CountNonZero(slot.ExtensionBody(n), size));
  }
}

}  // namespace

// status must point at kSize readable bytes, header included, since the count of unnamed bytes
// walks the whole block.
void PrintGameStatus(const uint8_t* status, FILE* out) {
  for (const SStatusFieldName& field : StatusFieldNames()) PrintField(out, status, field);
  PrintUnnamedBytes(out, status);
}

// Built once, on the first call, and shared from then on. The order here is the order of printing.
// A new entry must lie wholly within the block, since both users index by offset and size
// unchecked, and a kTexts entry must also give its unit.
const std::vector<SStatusFieldName>& StatusFieldNames() {
  static const std::vector<SStatusFieldName> names = {
      {"saveYear", gs::kSaveTime, K::kInt, 4},
      {"saveMonth", gs::kSaveTime + 4, K::kInt, 4},
      {"saveDay", gs::kSaveTime + 8, K::kInt, 4},
      {"saveDayOfWeek", gs::kSaveTime + 12, K::kInt, 4},
      {"saveHour", gs::kSaveTime + 16, K::kInt, 4},
      {"saveMinute", gs::kSaveTime + 20, K::kInt, 4},
      {"saveSecond", gs::kSaveTime + 24, K::kInt, 4},
      {"saveMilliseconds", gs::kSaveTime + 28, K::kInt, 4},
      {"gameMonth", gs::kGameMonth, K::kInt, 4},
      {"gameDay", gs::kGameDay, K::kInt, 4},
      {"gameWeekday", gs::kGameWeekday, K::kInt, 4},
      {"savedMode", gs::kSavedMode, K::kInt, 4},
      {"saveCounter", gs::kSaveCounter, K::kInt, 4},
      {"callStackForm", gs::kCallStackForm, K::kInt, 4},
      {"scriptDepth", gs::kScriptDepth, K::kInt, 4},
      {"scriptNumberDepth1", gs::kScriptNumberDepth1, K::kInt, 4},
      {"scriptNumberDepth2", gs::kScriptNumberDepth2, K::kInt, 4},
      {"messageNumber", gs::kMessageNumber, K::kInt, 4},
      {"messageTextCount", gs::kMessageTextCount, K::kInt, 4},
      {"messageState", gs::kMessageState, K::kInt, 4},
      {"scriptNumberDepth3", gs::kScriptNumberDepth3, K::kInt, 4},
      {"choiceNumber", gs::kChoiceNumber, K::kInt, 4},
      {"choiceTextCount", gs::kChoiceTextCount, K::kInt, 4},
      {"choiceSecondCount", gs::kChoiceSecondCount, K::kInt, 4},
      {"musicNumber", gs::kMusicNumber, K::kInt, 4},
      {"musicParameter", gs::kMusicParameter, K::kInt, 4},
      {"musicVolume", gs::kMusicVolume, K::kInt, 4},
      {"messageWindowActive", gs::kMessageWindowActive, K::kInt, 4},
      {"frameTime", gs::kFrameTime, K::kInt, 4},
      {"specialNumber", gs::kSpecialNumber, K::kInt, 4},
      {"selectedHeroine", gs::kSelectedHeroine, K::kInt, 4},
      {"layerOffMask", gs::kLayerOffMask, K::kHex, 4},
      {"messageFontSizeType", gs::kMessageFontSizeType, K::kInt, 4},
      {"layerRenameMask", gs::kLayerRenameMask, K::kHex, 4},
      {"soundEffectRecords", gs::kSoundEffectRecords, K::kRecords, gs::kChannelRecordCount * gs::kChannelRecordSize},
      {"messageWindowValue", gs::kMessageWindowValue, K::kInt, 4},
      {"messageCursorValue", gs::kMessageCursorValue, K::kInt, 4},
      {"mouseCursorValue", gs::kMouseCursorValue, K::kInt, 4},
      {"voiceRecords", gs::kVoiceRecords, K::kRecords, gs::kChannelRecordCount * gs::kChannelRecordSize},
      {"voiceFileNames", gs::kVoiceFileNames, K::kTexts, gs::kChannelRecordCount * gs::kVoiceFileNameSize,
       gs::kVoiceFileNameSize},
      {"caption", gs::kCaption, K::kTexts, gs::kCaptionSize, gs::kCaptionSize},
      {"familyName", gs::kFamilyName, K::kTexts, gs::kNameSize, gs::kNameSize},
      {"givenName", gs::kGivenName, K::kTexts, gs::kNameSize, gs::kNameSize},
      {"pictureVariantNumbers", gs::kPictureVariantNumbers, K::kShorts, gs::kPictureVariantNumbersSize},
      {"machinePositions", gs::kMachinePositions, K::kWords, 4 * gs::kMachineCount},
      {"configValue", gs::kConfigValue, K::kInt, 4},
      {"sceneSkipFlag", gs::kSceneSkipFlag, K::kInt, 4},
      {"choiceValues", gs::kChoiceValues, K::kWords, 4 * gs::kChoiceValueCount},
      {"messageFlags", gs::kMessageFlags, K::kWords, 4 * gs::kMessageFlagCount},
      {"machine0", gs::MachineBlock(0), K::kMachine, gs::kMachineBlockSize},
      {"machine1", gs::MachineBlock(1), K::kMachine, gs::kMachineBlockSize},
      {"machine2", gs::MachineBlock(2), K::kMachine, gs::kMachineBlockSize},
      {"machine3", gs::MachineBlock(3), K::kMachine, gs::kMachineBlockSize},
      {"commentLines", gs::kCommentLines, K::kTexts, gs::kCommentLineCount * gs::kCommentLineSize,
       gs::kCommentLineSize},
  };
  return names;
}

// Returns 0 for a slot printed in full, 1 for a file that is no sound save slot and 2 for one that
// cannot be read. Messages go to err and the dump to out.
int DumpSaveSlot(const std::string& hostPath, FILE* out, FILE* err) {
  FILE* f = OpenRegularFile(hostPath.c_str(), "rb");
  if (!f) {
    std::fprintf(err, "savdump: cannot read %s: %s\n", hostPath.c_str(), std::strerror(errno));
    return 2;
  }
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t got = 0;
  bool tooLarge = false;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) {
    // Checked before appending, so no more than kMaxFileSize bytes are ever held. The verdict
    // waits until the file has been closed and its kind looked at.
    if (bytes.size() + got > static_cast<size_t>(C::kMaxFileSize)) {
      tooLarge = true;
      break;
    }
    bytes.insert(bytes.end(), block, block + got);
  }
  // fread returns 0 both at the end and on an error; the stream's error flag tells them apart and
  // has to be read before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    std::fprintf(err, "savdump: cannot read %s\n", hostPath.c_str());
    return 2;
  }
  // Asked before the size complaint, so that an oversized file of another kind is named for what
  // it is.
  if (RefuseAnotherPlayerFile("savdump", hostPath, bytes.data(), bytes.size(), {EPlayerFile::kSaveSlot}, "a save slot",
                              err))
    return 1;
  if (tooLarge) {
    std::fprintf(err, "savdump: %s is larger than a save slot can be\n", hostPath.c_str());
    return 1;
  }

  auto slot = std::make_unique<C>();
  std::vector<SSaveSlotChunkPlace> places;
  std::string problem;
  const bool sound = slot->Parse(bytes.data(), bytes.size(), nullptr, &problem, &places);
  std::fprintf(out, "%s: %zu bytes\n", hostPath.c_str(), bytes.size());
  std::fprintf(out, "%-3s %-16s %4s %7s %7s\n", "#", "name", "id", "size", "offset");
  // The chunk places that Parse recorded are printed before its verdict is acted on, so a damaged
  // file can still show how far its layout made sense.
  for (size_t k = 0; k < places.size(); ++k) {
    const SSaveSlotChunkPlace& p = places[k];
    std::fprintf(out, "%-3zu %-16s %4d %7d %7lld\n", k + 1, Cp932ToUtf8Lossy(p.name).c_str(), p.id, p.storedSize,
                 static_cast<long long>(p.fileOffset));
  }
  if (!sound) {
    std::fprintf(err, "savdump: %s is damaged: %s\n", hostPath.c_str(), problem.c_str());
    return 1;
  }
  std::fprintf(out, "save header \"%s\"\n", Cp932ToUtf8Lossy(slot->Shape().headerName).c_str());
  // Reached only after a sound parse, which PrintChunks relies on when it reads chunk bodies
  // without checking them.
  PrintChunks(*slot, out);
  return 0;
}

}  // namespace tsumugi::tools
