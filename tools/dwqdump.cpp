// dwqdump: loads a DWQ picture through the engine's own loader and writes it
// as a PNG, the mask (when the picture has one) as its alpha channel.
//   dwqdump [--indices] PICTURE.dwq OUT.png
//   dwqdump [--indices] [--pack-level N] GAMEFOLDER NAME OUT.png
// The first form loads one file (copied into a temporary game folder); the
// second loads NAME (as the game names it, e.g. "bg\bg01" or "sys/button") the
// way the game does: from the pack archive and the picture packs of levels
// 0 .. N - 1 when there are any, else the loose file "dwq\NAME.dwq".
// --indices loads 8-bit bodies as indices (the PNG shows them through the palette).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "data/PackArchive.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"
#include "graphics/PictureSettings.h"
#include "host/headless/HeadlessHost.h"
#include "lib/PngFixtures.h"
#include "lib/ToolFiles.h"

namespace fs = std::filesystem;
using namespace tsumugi;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: dwqdump [--indices] PICTURE.dwq OUT.png\n"
               "       dwqdump [--indices] [--pack-level N] GAMEFOLDER NAME OUT.png\n");
  return 2;
}

// The picture's pixels as 0x00RRGGBB (indices through the palette).
std::vector<uint32_t> Colours(const CPicture& p) {
  const size_t n = static_cast<size_t>(p.width) * p.height;
  if (!p.indexed) return std::vector<uint32_t>(p.Pixels32(), p.Pixels32() + n);
  std::vector<uint32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = p.palette ? p.palette[p.Indices()[i]] : p.Indices()[i] * 0x010101u;
  return out;
}

bool WritePicture(const CPicture& p, const std::string& outPath) {
  std::vector<uint32_t> colours = Colours(p);
  const uint8_t* alpha = p.hasMask && p.mask ? p.mask : nullptr;
  std::vector<uint8_t> png = tools::EncodePngPixels(p.width, p.height, colours.data(), alpha);
  return !png.empty() && tools::WriteWholeFile(outPath, png);
}

void Describe(const CPicture& p) {
  std::printf("%s: %d x %d, kind '%c', %s, mask %s, opaque rectangle left %d top %d right %d bottom %d%s\n",
              Cp932ToUtf8Lossy(p.name).c_str(), p.width, p.height, p.dwqHeader[57] ? p.dwqHeader[57] : '?',
              p.indexed ? "8-bit indices" : "32-bit pixels",
              p.hasMask ? (p.maskInFile ? "from the file" : "made") : "none", p.opaqueLeft, p.opaqueTop,
              p.opaqueRight, p.opaqueBottom, p.fromPack ? ", from a picture pack" : "");
}

// The name as the game gives it: code page 932 with '\' separators.
std::string GameName(const std::string& argument) {
  std::string name = Utf8ToCp932(argument).value_or(argument);
  for (size_t i = 0; i < name.size(); ++i) {
    if (IsCp932LeadByte(static_cast<uint8_t>(name[i]))) {
      ++i;
    } else if (name[i] == '/') {
      name[i] = '\\';
    }
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  int keepIndices = 0;
  int packLevels = 0;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--indices") {
      keepIndices = 1;
    } else if (a == "--pack-level" && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      if (!end || *end || v < 0 || v > kMaxDwqPackLevels) return Usage();
      packLevels = static_cast<int>(v);
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2 && positional.size() != 3) return Usage();
  const bool looseFile = positional.size() == 2;
  std::error_code ec;
  const std::string outPath = fs::absolute(positional.back(), ec).string();
  const fs::path previous = fs::current_path(ec);

  std::string folder;
  std::string name;
  if (looseFile) {
    auto bytes = tools::ReadWholeFile(positional[0]);
    if (!bytes) {
      std::fprintf(stderr, "dwqdump: cannot read %s\n", positional[0].c_str());
      return 1;
    }
    char pattern[] = "/tmp/dwqdump-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::fprintf(stderr, "dwqdump: cannot make a temporary folder\n");
      return 1;
    }
    folder = pattern;
    fs::create_directory(fs::path(folder) / "dwq", ec);
    if (ec || !tools::WriteWholeFile(folder + "/dwq/picture.dwq", *bytes)) {
      std::fprintf(stderr, "dwqdump: cannot write into %s\n", folder.c_str());
      fs::remove_all(folder, ec);
      return 1;
    }
    name = "picture";
  } else {
    folder = positional[0];
    name = GameName(positional[1]);
  }
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "dwqdump: cannot enter %s\n", folder.c_str());
    return 1;
  }
  CHeadlessHost host;
  host.Install();
  if (!looseFile) LoadPackIndex();
  SetDwqPackLevel(looseFile ? 0 : packLevels);
  OpenPicturePacks();

  int result = 0;
  {
    CPicture picture;
    if (!picture.LoadDWQ(name.c_str(), keepIndices)) {
      std::fprintf(stderr, "dwqdump: %s does not load\n", positional[looseFile ? 0 : 1].c_str());
      result = 1;
    } else {
      Describe(picture);
      if (!WritePicture(picture, outPath)) {
        std::fprintf(stderr, "dwqdump: cannot write %s\n", outPath.c_str());
        result = 1;
      }
    }
  }
  ReleasePicturePacks();
  ReleasePackIndex();
  if (chdir(previous.c_str()) != 0) result = 1;
  if (looseFile) fs::remove_all(folder, ec);
  return result;
}
