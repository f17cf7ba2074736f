// System files from outside: the bytes are written as the save folder's
// "sysfile2.sav", loaded, read through the getters and saved again; the saved
// file must be whole and read back to the same image.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/CCommonSystemFile.h"
#include "data/FileOpen.h"
#include "host/headless/HeadlessHost.h"

namespace {

using tsumugi::CCommonSystemFile;

tsumugi::CHeadlessHost& FuzzHost() {
  static tsumugi::CHeadlessHost* host = [] {
    char pattern[] = "/tmp/tsumugi-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0 || mkdir("sav", 0755) != 0) std::abort();
    auto* h = new tsumugi::CHeadlessHost();
    h->Install();
    return h;
  }();
  return *host;
}

bool WriteInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen("sav/sysfile2.sav", "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

std::unique_ptr<CCommonSystemFile> NewFile() {
  auto file = std::make_unique<CCommonSystemFile>("sysfile2");
  file->SetFlagSizes(64, 20, 20);
  return file;
}

void ReadEverything(CCommonSystemFile& f) {
  unsigned sum = 0;  // only a sink for the values read; it may wrap
  int pair[2];
  sum += static_cast<unsigned>(f.GetDataPair(pair)) + static_cast<unsigned>(pair[0]) + static_cast<unsigned>(pair[1]);
  for (int n = 0; n < 72; ++n) {
    int v = f.GetPackedValue(n);
    if (v < -16 || v > 15) std::abort();
    sum += static_cast<unsigned>(v);
  }
  for (int n = 0; n < 100; ++n) sum += static_cast<unsigned>(strnlen(f.GetOkikae(n), 64));
  for (int n = 0; n < 256; ++n) sum += static_cast<unsigned>(f.CheckVoiceFlag(n) + f.CheckMusicFlag(n));
  int before = f.GetAchievement(7);
  int counter = f.AddMusicCount(3);
  if (counter > 9999 && counter != f.AddMusicCount(3)) std::abort();
  sum += static_cast<unsigned>(before) +
         static_cast<unsigned>(f.CheckCGFlag(19, 511) + f.CheckMesFlag(63, 4095) + f.CheckFilmFlag(63, 2047) +
                               f.CheckMovieFlag(19, 383) + f.CheckTermFlag(1023) + f.CheckTermFlag2(1023) +
                               f.CheckCharaVoiceFlag(0x7FFFF)) +
         static_cast<unsigned>(f.GetInt(CCommonSystemFile::kWindowOptionOffset));
  f.SetCharaVoiceFlag(0x7FFFF, static_cast<int>(sum & 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzHost().messageBoxes.Clear();
  if (!WriteInput(data, size)) return 0;
  auto file = NewFile();
  if (file->Load(0) != 1) std::abort();
  ReadEverything(*file);
  if (file->Save(0) != 1) std::abort();

  // The saved file is whole and sound, and reads back to the same image.
  int64_t savedSize = -1;
  tsumugi::UniqueFile saved(tsumugi::OpenFile("sav\\sysfile2.sav", "rb", &savedSize));
  if (!saved || savedSize != CCommonSystemFile::kFileSize) std::abort();
  auto again = NewFile();
  again->SetDefault();
  CCommonSystemFile::SSectionPlace places[CCommonSystemFile::kSectionCount];
  std::string problem;
  if (again->ReadSections(saved.get(), savedSize, places, &problem) != CCommonSystemFile::kSectionCount ||
      !problem.empty())
    std::abort();
  if (std::memcmp(again->Image(), file->Image(), CCommonSystemFile::kFileSize) != 0) std::abort();
  if (!FuzzHost().messageBoxes.Shown().empty()) std::abort();
  return 0;
}
