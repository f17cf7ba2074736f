// Picture-pack indexes from outside: the bytes are checked as an index, every
// entry's name and offset read and each looked up again; then the bytes become
// "dwq\bg0.gtb" beside a small data file and pictures are opened through it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzGameFolder.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"
#include "graphics/PictureSettings.h"

namespace {

// A data file of filler bytes for every index to point into.
void Prepare() {
  FILE* f = std::fopen("dwq/bg0.gpk", "wb");
  if (!f) std::abort();
  std::vector<uint8_t> data(4096, 0x5A);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::CFuzzGameFolder folder(Prepare);
  tsumugi::SPicturePackIndex index;
  std::string error;
  std::vector<std::string> names;
  if (tsumugi::ReadPicturePackIndex(std::vector<uint8_t>(data, data + size), &index, &error)) {
    for (int64_t i = 0; i < index.count && i < 64; ++i) {
      const char* name = tsumugi::PicturePackEntryName(index, i);
      if (!name) __builtin_trap();
      names.emplace_back(name, std::strlen(name));
      int64_t found = tsumugi::FindPicturePackEntry(index, names.back());
      if (found >= 0 && std::strcmp(tsumugi::PicturePackEntryName(index, found), name) != 0) __builtin_trap();
      tsumugi::PicturePackDataOffset(index, i);
    }
  } else if (error.empty()) {
    __builtin_trap();
  }

  if (!tsumugi::fuzzing::WriteFuzzInput("dwq/bg0.gtb", data, size)) return 0;
  tsumugi::ResetPictureLoading();
  tsumugi::SetDwqPackLevel(1);
  tsumugi::OpenPicturePacks();
  names.push_back("bg01");
  tsumugi::CPicture picture;
  for (const std::string& name : names) {
    if (name.size() > 200 || name.find('\\') != std::string::npos) continue;
    std::string path = "dwq\\" + name + ".dwq";
    FILE* f = picture.OpenFile(path.c_str(), name.c_str());
    if (f) std::fclose(f);
    picture.LoadDWQ(name.c_str());
  }
  return 0;
}
