// The "GAMESTATUS" chunk of a save slot: 7,088 bytes, offsets counted from the
// chunk's first header byte (so the first body field is at 32). Every field is a
// little-endian int32 unless its size says otherwise; the bytes between the named
// fields are written as zero and never read.
//
// The slot file itself fills only the save time and the save counter; every other
// field comes from the game's save operation and goes back through its load
// operation. The helpers at the end move the fields whose form depends on the
// game (the per-layer picture-variant numbers) and make the stored texts safe to
// hand on.
#pragma once

#include <cstdint>

namespace tsumugi::game_status {

inline constexpr int kSize = 7088;
inline constexpr int kHeaderSize = 32;

// Written by the slot file: eight int32 of the local time (year, month, day, day
// of week with 0 Sunday, hour, minute, second, milliseconds).
inline constexpr int kSaveTime = 32;
inline constexpr int kSaveTimeSize = 32;
inline constexpr int kGameMonth = 64;    // "date" variable / 100
inline constexpr int kGameDay = 68;      // "date" variable mod 100
inline constexpr int kGameWeekday = 76;  // weekday of the "date" value
inline constexpr int kSavedMode = 80;    // the mode the story was left from, 1..99
inline constexpr int kSaveCounter = 84;  // written by the slot file: its value plus one
// 1 when the control script has the extended header (call-site ids in the
// machine blocks), 0 when the blocks hold return positions.
inline constexpr int kCallStackForm = 88;
inline constexpr int kScriptDepth = 96;  // 0..3
inline constexpr int kScriptNumberDepth1 = 104;
inline constexpr int kScriptNumberDepth2 = 108;
inline constexpr int kMessageNumber = 112;
inline constexpr int kMessageTextCount = 116;  // 0..64
inline constexpr int kMessageState = 120;
inline constexpr int kScriptNumberDepth3 = 124;
inline constexpr int kChoiceNumber = 128;
inline constexpr int kChoiceTextCount = 132;    // both counts of the choice mode added, 0..64
inline constexpr int kChoiceSecondCount = 136;  // 0..the text count
inline constexpr int kMusicNumber = 144;        // -1 for none
inline constexpr int kMusicParameter = 148;
inline constexpr int kMusicVolume = 152;
inline constexpr int kMessageWindowActive = 176;
inline constexpr int kFrameTime = 180;  // milliseconds
inline constexpr int kSpecialNumber = 184;
inline constexpr int kSelectedHeroine = 188;
inline constexpr int kLayerOffMask = 192;  // bit n set hides layer n
inline constexpr int kMessageFontSizeType = 196;
inline constexpr int kLayerRenameMask = 200;
// The 8 sound-effect channel records and the 8 voice records, 16 int32 each.
inline constexpr int kSoundEffectRecords = 208;
inline constexpr int kVoiceRecords = 736;
inline constexpr int kChannelRecordCount = 8;
inline constexpr int kChannelRecordSize = 64;
inline constexpr int kMessageWindowValue = 720;  // script command 0x33330054
inline constexpr int kMessageCursorValue = 724;  // 0x33330056
inline constexpr int kMouseCursorValue = 728;    // 0x33330055
// 8 voice file names of 64 bytes.
inline constexpr int kVoiceFileNames = 1248;
inline constexpr int kVoiceFileNameSize = 64;
inline constexpr int kCaption = 1760;  // at most 30 bytes and two zero bytes
inline constexpr int kCaptionSize = 32;
inline constexpr int kFamilyName = 1792;  // at most 15 bytes and a zero byte
inline constexpr int kGivenName = 1808;
inline constexpr int kNameSize = 16;
// One number per layer: int16 each for up to 16 layers, signed bytes for more.
inline constexpr int kPictureVariantNumbers = 1856;
inline constexpr int kPictureVariantNumbersSize = 32;
inline constexpr int kMachinePositions = 1888;  // int32 per machine 0..3
inline constexpr int kConfigValue = 1904;       // 0x33330053
inline constexpr int kSceneSkipFlag = 1908;     // 0x3333005d
inline constexpr int kChoiceValues = 1920;      // 4 int32, only when the saved mode is 9
inline constexpr int kChoiceValueCount = 4;
// Auto-message, no-click and cannot-skip flags (0x33330057, 0x33330058, 0x33330059).
inline constexpr int kMessageFlags = 1936;
inline constexpr int kMessageFlagCount = 3;
// One block per machine (control, exec, sub, subsub): int32 gosub depth, then 255
// call-stack words (return positions 0-254 in form 0; in form 1 call-site ids of
// the gosub levels 0-249, then return positions 250-254).
inline constexpr int kMachineBlocks = 1952;
inline constexpr int kMachineBlockSize = 1024;
inline constexpr int kMachineCount = 4;
inline constexpr int kCallStackWords = 255;
inline constexpr int kCallSiteIdWords = 250;
// The deepest gosub level a machine can reach is 249, so a stored depth is 0..250.
inline constexpr int kMaxGosubDepth = 250;
// 4 comment lines of 256 bytes (each at most 254 bytes and two zero bytes).
inline constexpr int kCommentLines = 6064;
inline constexpr int kCommentLineCount = 4;
inline constexpr int kCommentLineSize = 256;

inline constexpr int kLayerLimit = 32;
inline constexpr int kTextAreaLimit = 64;  // texts of the message and choice modes

constexpr int MachinePosition(int machine) { return kMachinePositions + 4 * machine; }
constexpr int MachineBlock(int machine) { return kMachineBlocks + kMachineBlockSize * machine; }
// Word w of machine m's call stack (the gosub depth is the block's first word).
constexpr int CallStackWord(int machine, int w) { return MachineBlock(machine) + 4 + 4 * w; }
// The script number stored for depth 1, 2 or 3; -1 for other depths.
constexpr int ScriptNumberOfDepth(int depth) {
  return depth == 1 ? kScriptNumberDepth1 : depth == 2 ? kScriptNumberDepth2 : depth == 3 ? kScriptNumberDepth3 : -1;
}

static_assert(kSaveTime + kSaveTimeSize == kGameMonth);
static_assert(kSoundEffectRecords + kChannelRecordCount * kChannelRecordSize == kMessageWindowValue);
static_assert(kVoiceRecords + kChannelRecordCount * kChannelRecordSize == kVoiceFileNames);
static_assert(kVoiceFileNames + kChannelRecordCount * kVoiceFileNameSize == kCaption);
static_assert(kCaption + kCaptionSize == kFamilyName && kFamilyName + kNameSize == kGivenName);
static_assert(kPictureVariantNumbers + kPictureVariantNumbersSize == kMachinePositions);
static_assert(MachinePosition(kMachineCount) == kConfigValue);
static_assert(kChoiceValues + 4 * kChoiceValueCount == kMessageFlags);
static_assert(kMessageFlags + 4 * kMessageFlagCount < kMachineBlocks);
static_assert(4 + 4 * kCallStackWords <= kMachineBlockSize);
static_assert(MachineBlock(kMachineCount) + 16 == kCommentLines);
static_assert(kCommentLines + kCommentLineCount * kCommentLineSize == kSize);

// Stores the picture-variant numbers of the first layerCount layers (at most 32).
// Up to 16 layers each takes an int16 at kPictureVariantNumbers + 2n. With more,
// each takes one signed byte: layer n < 16 the low byte of int16 n, layer 16 + n
// its high byte; layers at and beyond the count are 0. Any count above 16 uses
// the byte form, so the numbers never run into the machine positions after them.
void PutPictureVariantNumbers(uint8_t* chunk, const int16_t* numbers, int layerCount);
// Reads them back in the same form (the byte form sign-extended).
void GetPictureVariantNumbers(const uint8_t* chunk, int16_t* numbers, int layerCount);

// Ends every stored text inside its field: the voice file names, the caption,
// the comment lines (the last two bytes of each zero) and both names (at most 15
// bytes, cut at a character boundary). A chunk written by the game is unchanged.
void TerminateTexts(uint8_t* chunk);

}  // namespace tsumugi::game_status
