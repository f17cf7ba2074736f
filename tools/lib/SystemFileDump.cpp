/*
 * Prints a system file as readable text. DumpSystemFile opens the file, turns away other kinds of
 * file by their first bytes, then loads the sections over an object that already holds defaults.
 * The section table, the named fields and the bit counts are all printed from that object, so for
 * a damaged file they can mix stored values with defaults. SystemFieldNames drives the field part:
 * each row gives PrintField the place, kind and size to print. A wrong size or damage is reported
 * on err and turns the result to 1, but does not stop the printing.
 */
#include "lib/SystemFileDump.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/RegularFile.h"
#include "data/CCommonSystemFile.h"
#include "lib/PlayerFileKind.h"

namespace tsumugi::tools {
namespace {

using C = CCommonSystemFile;
using K = ESystemFieldKind;

// The name takes 16 bytes from offset 16 of a section header and may fill them with no closing
// zero, hence strnlen. Trailing spaces are cut so that the result can be compared with the
// layout's name. Cutting before the conversion is sound because 0x20 is never the second byte of a
// code page 932 character.
std::string HeaderName(const uint8_t* header) {
  const char* name = reinterpret_cast<const char*>(header + 16);
  std::string text(name, strnlen(name, 16));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return Cp932ToUtf8Lossy(text);
}

// Prints one line for one field. The packed values are fetched through the object, all other kinds
// straight from the section's bytes at the field's offset.
void PrintField(FILE* out, const C& file, const SSystemFieldName& field) {
  const uint8_t* at = file.SystemData() + field.offset;
  std::fprintf(out, "  %-22s", field.name);
  switch (field.kind) {
    case K::kInt:
      std::fprintf(out, " %d", ReadLE32(at));
      break;
    case K::kWords:
      // The size is in bytes: stored72 with size 12 prints three numbers, read at +0, +4 and +8.
      for (int i = 0; i < field.size / 4; ++i) std::fprintf(out, " %d", ReadLE32(at + 4 * i));
      break;
    case K::kPacked:
      // 72 values of 5 bits take 360 bits, or 45 bytes, which fit the 48 bytes in the table. They
      // do not fall on byte borders, so GetPackedValue takes them apart; field.size is not used
      // here.
      for (int n = 0; n < 72; ++n) std::fprintf(out, " %d", file.GetPackedValue(n));
      break;
    case K::kText: {
      const char* text = reinterpret_cast<const char*>(at);
      // The length stops at the field's size, so a text that fills its field without a zero does
      // not run on into the next field.
      std::fprintf(out, " \"%s\"", Cp932ToUtf8Lossy(std::string(text, strnlen(text, field.size))).c_str());
      break;
    }
    case K::kBytes:
      std::fputc(' ', out);
      for (int i = 0; i < field.size; ++i) std::fprintf(out, "%02x", at[i]);
      break;
  }
  std::fputc('\n', out);
}

}  // namespace

const std::vector<SSystemFieldName>& SystemFieldNames() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<SSystemFieldName> names = {
      {"saveYear", C::kSaveYearOffset, K::kInt, 4},
      {"saveMonth", C::kSaveMonthOffset, K::kInt, 4},
      {"saveDay", C::kSaveDayOffset, K::kInt, 4},
      {"saveDayOfWeek", C::kSaveDayOfWeekOffset, K::kInt, 4},
      {"saveHour", C::kSaveHourOffset, K::kInt, 4},
      {"saveMinute", C::kSaveMinuteOffset, K::kInt, 4},
      {"saveSecond", C::kSaveSecondOffset, K::kInt, 4},
      {"saveMilliseconds", C::kSaveMillisecondsOffset, K::kInt, 4},
      {"windowX", C::kWindowXOffset, K::kInt, 4},
      {"windowY", C::kWindowYOffset, K::kInt, 4},
      {"stored72", C::kStored72Offset, K::kWords, 12},
      {"fullScreen", C::kFullScreenOffset, K::kInt, 4},
      {"masterVolumeRoute", C::kMasterVolumeRouteOffset, K::kInt, 4},
      {"saveCounter", C::kSaveCounterOffset, K::kInt, 4},
      {"stored96", C::kStored96Offset, K::kWords, 32},
      {"stored128", C::kStored128Offset, K::kWords, 8},
      {"messageSpeed", C::kMessageSpeedOffset, K::kInt, 4},
      {"skipMode", C::kSkipModeOffset, K::kInt, 4},
      {"fontSetting", C::kFontSettingOffset, K::kInt, 4},
      {"noFrameSkip", C::kNoFrameSkipOffset, K::kInt, 4},
      {"useStoredFont", C::kUseStoredFontOffset, K::kInt, 4},
      {"autoMode", C::kAutoModeOffset, K::kInt, 4},
      {"sound3DOff", C::kSound3DOffOffset, K::kInt, 4},
      {"movieRenderer", C::kMovieRendererOffset, K::kInt, 4},
      {"musicVolume", C::kMusicVolumeOffset, K::kInt, 4},
      {"voiceVolume", C::kVoiceVolumeOffset, K::kInt, 4},
      {"soundEffectVolume", C::kSoundEffectVolumeOffset, K::kInt, 4},
      {"movieVolume", C::kMovieVolumeOffset, K::kInt, 4},
      {"musicOn", C::kMusicOnOffset, K::kInt, 4},
      {"voiceOn", C::kVoiceOnOffset, K::kInt, 4},
      {"soundEffectOn", C::kSoundEffectOnOffset, K::kInt, 4},
      {"movieSoundOn", C::kMovieSoundOnOffset, K::kInt, 4},
      {"titleVisitCounter", C::kTitleVisitCounterOffset, K::kInt, 4},
      {"soundVoiceVolume", C::kSoundVoiceVolumeOffset, K::kInt, 4},
      {"soundVoiceOn", C::kSoundVoiceOnOffset, K::kInt, 4},
      {"autoSpeed", C::kAutoSpeedOffset, K::kInt, 4},
      {"familyName", C::kFamilyNameOffset, K::kText, C::kNameSize},
      {"givenName", C::kGivenNameOffset, K::kText, C::kNameSize},
      {"fontFace", C::kFontFaceOffset, K::kText, C::kFontFaceSize},
      {"installId", C::kInstallIdOffset, K::kBytes, C::kInstallIdSize},
      {"packedValues", C::kPackedValuesOffset, K::kPacked, 48},
      {"charaVoiceOff", C::kCharaVoiceOffOffset, K::kWords, 128},
      {"extRadio", C::kExtRadioOffset, K::kWords, 64},
      {"extCheck", C::kExtCheckOffset, K::kWords, 64},
      {"messageWindowSetting", C::kMessageWindowSettingOffset, K::kInt, 4},
      {"messageCursorKind", C::kMessageCursorKindOffset, K::kInt, 4},
      {"mouseCursorKind", C::kMouseCursorKindOffset, K::kInt, 4},
      {"messageWindowPercent", C::kMessageWindowPercentOffset, K::kInt, 4},
      {"stored1936", C::kStored1936Offset, K::kWords, 12},
      {"lastSavedSlot", C::kLastSavedSlotOffset, K::kInt, 4},
      {"displayPathOverride", C::kDisplayPathOverrideOffset, K::kInt, 4},
      {"autoContinue", C::kAutoContinueOffset, K::kInt, 4},
      {"totalVolume", C::kTotalVolumeOffset, K::kInt, 4},
      {"totalVolumeOn", C::kTotalVolumeOnOffset, K::kInt, 4},
      {"stored1976", C::kStored1976Offset, K::kInt, 4},
      {"windowOption", C::kWindowOptionOffset, K::kInt, 4},
  };
  return names;
}

int DumpSystemFile(const std::string& hostPath, FILE* out, FILE* err) {
  FILE* f = OpenRegularFile(hostPath.c_str(), "rb");
  int64_t size = -1;
  // The size stays -1 when the open or the seek fails, and ftello also gives -1 on failure, so the
  // test below covers every case.
  if (f && fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
  if (!f || size < 0 || fseeko(f, 0, SEEK_SET) != 0) {
    // The message is printed before fclose, which could change errno.
    std::fprintf(err, "sysfiledump: cannot read %s: %s\n", hostPath.c_str(), std::strerror(errno));
    if (f) std::fclose(f);
    return 2;
  }
  uint8_t head[64];
  // A file shorter than 64 bytes gives a smaller headSize, which is passed on so that only the
  // bytes really read are judged.
  const size_t headSize = std::fread(head, 1, sizeof head, f);
  std::rewind(f);
  // This comes before the size check, so another player's file is named for what it is instead of
  // being reported as a system file of the wrong length.
  if (RefuseAnotherPlayerFile("sysfiledump", hostPath, head, headSize, {EPlayerFile::kSystemFile}, "a system file",
                              err)) {
    std::fclose(f);
    return 1;
  }
  int result = 0;
  if (size != C::kFileSize) {
    std::fprintf(err, "sysfiledump: %s is %lld bytes, not the %d bytes of a system file; what can be read follows\n",
                 hostPath.c_str(), static_cast<long long>(size), C::kFileSize);
    result = 1;
  }
  // Read over the defaults, as the engine loads it.
  auto file = std::make_unique<C>("sysfile2");
  // The defaults must be in place before ReadSections, since a section that the file lacks is
  // still printed from this object further down.
  file->SetDefault();
  C::SSectionPlace places[C::kSectionCount];
  std::string problem;
  file->ReadSections(f, size, places, &problem);
  std::fclose(f);
  if (!problem.empty()) {
    std::fprintf(err, "sysfiledump: %s is damaged: %s\n", hostPath.c_str(), problem.c_str());
    result = 1;
  }

  std::fprintf(out, "%s: %lld bytes, section count %d\n", hostPath.c_str(), static_cast<long long>(size),
               ReadLE32(file->Section(C::kFileInfo) + 32));
  std::fprintf(out, "%-3s %-16s %4s %7s %7s\n", "#", "name", "id", "size", "offset");
  for (int s = 0; s < C::kSectionCount; ++s) {
    const C::SSectionLayout& l = C::kLayout[s];
    // A negative offset marks a section that was not found in the file; its header is then not
    // shown, as it would not come from the file.
    if (places[s].fileOffset < 0) {
      std::fprintf(out, "%-3d %-16s not in the file: defaults\n", s + 1, l.name);
      continue;
    }
    const uint8_t* header = file->Section(static_cast<C::ESection>(s));
    std::string name = HeaderName(header);
    int32_t id = ReadLE32(header + 4);
    std::fprintf(out, "%-3d %-16s %4d %7d %7lld", s + 1, name.c_str(), id, places[s].storedSize,
                 static_cast<long long>(places[s].fileOffset));
    // A header or place that differs from the fixed layout is noted on the same line. The note
    // alone does not change the result.
    if (name != l.name || id != l.id || places[s].storedSize != l.size || places[s].fileOffset != l.offset)
      std::fprintf(out, "  (expected \"%s\" id %d size %d at %d)", l.name, l.id, l.size, l.offset);
    std::fputc('\n', out);
  }

  std::fprintf(out, "SYSTEM DATA\n");
  for (const SSystemFieldName& field : SystemFieldNames()) PrintField(out, *file, field);

  std::fprintf(out, "bit arrays\n");
  // The counts come from the loaded object, so a section missing from the file is counted as its
  // defaults stand.
  for (C::ESection s : {C::kMesFlag, C::kCgFlag, C::kFilmFlag, C::kMovieFlag, C::kCharaVoiceFlag}) {
    const uint8_t* body = file->Section(s) + C::kHeaderSize;
    // The layout's size includes the header, which is left out here so that its bits are not
    // counted.
    int bytes = C::kLayout[s].size - C::kHeaderSize;
    long long set = 0;
    // Adds the set bits byte by byte: 0x03 and 0x80 together give 3.
    for (int i = 0; i < bytes; ++i) set += std::popcount(body[i]);
    std::fprintf(out, "  %-16s %lld of %d bits set\n", C::kLayout[s].name, set, bytes * 8);
  }
  return result;
}

}  // namespace tsumugi::tools
