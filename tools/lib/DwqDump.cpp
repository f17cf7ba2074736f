#include "lib/DwqDump.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Cp932.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "data/PackArchive.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"
#include "graphics/PicturePath.h"
#include "graphics/PictureSettings.h"
#include "lib/PngFixtures.h"
#include "lib/ToolCommandLine.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {
namespace {

namespace fs = std::filesystem;

// Points one of the process's standard streams at a temporary file while the
// engine works: its pack lookup writes a diagnostic without a line end on the
// standard output, which would run into the tool's own lines, and its loader
// names a failure in two lines on stderr, which the tool says in one.
class CStreamCapture {
 public:
  explicit CStreamCapture(int fd)
      : fd_(fd), stream_(fd == STDOUT_FILENO ? stdout : stderr), file_(std::tmpfile()) {
    std::fflush(stream_);
    if (file_) saved_ = dup(fd_);
    if (saved_ >= 0 && dup2(fileno(file_), fd_) < 0) {
      close(saved_);
      saved_ = -1;
    }
  }
  ~CStreamCapture() { Finish(); }
  CStreamCapture(const CStreamCapture&) = delete;
  CStreamCapture& operator=(const CStreamCapture&) = delete;

  // Puts the stream back and gives what was written meanwhile.
  std::string Finish() {
    std::string text;
    if (saved_ >= 0) {
      std::fflush(stream_);
      dup2(saved_, fd_);
      close(saved_);
      saved_ = -1;
    }
    if (file_) {
      std::rewind(file_);
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
      std::fclose(file_);
      file_ = nullptr;
    }
    return text;
  }

 private:
  int fd_;
  FILE* stream_;
  FILE* file_;
  int saved_ = -1;
};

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
  std::vector<uint8_t> png = EncodePngPixels(p.width, p.height, colours.data(), alpha);
  return !png.empty() && WriteWholeFile(outPath, png);
}

void Describe(const CPicture& p, const std::string& label, FILE* out) {
  std::fprintf(out, "%s: %d x %d, kind '%c', %s, mask %s, opaque rectangle left %d top %d right %d bottom %d%s\n",
               label.c_str(), p.width, p.height, p.dwqHeader[57] ? p.dwqHeader[57] : '?',
               p.indexed ? "8-bit indices" : "32-bit pixels",
               p.hasMask ? (p.maskInFile ? "from the file" : "made") : "none", p.opaqueLeft, p.opaqueTop,
               p.opaqueRight, p.opaqueBottom, p.fromPack ? ", from a picture pack" : "");
}

// The name as the game gives it: code page 932 with '\' separators.
std::string GameName(const std::string& argument) {
  std::string name = Utf8ToCp932(argument).value_or(argument);
  std::replace(name.begin(), name.end(), '/', '\\');  // '/' is never a byte of a double-byte character
  return name;
}

std::string Shown(const std::string& cp932) { return Cp932ToUtf8Lossy(cp932); }

// The loader's reason ("its rows are truncated") from its "LOAD DWQ ERROR(...)"
// line and the name line after it; every other line the engine wrote on
// stderr goes on to err.
std::string TakeLoaderReason(const std::string& engineErrors, FILE* err) {
  constexpr std::string_view kMark = "LOAD DWQ ERROR(";
  std::string reason;
  bool nameLineNext = false;
  for (size_t at = 0; at < engineErrors.size();) {
    size_t end = std::min(engineErrors.find('\n', at), engineErrors.size());
    std::string line = engineErrors.substr(at, end - at);
    at = end + 1;
    if (nameLineNext) {
      nameLineNext = false;
      continue;
    }
    if (reason.empty() && line.size() > kMark.size() && line.compare(0, kMark.size(), kMark) == 0 &&
        line.back() == ')') {
      reason = line.substr(kMark.size(), line.size() - kMark.size() - 1);
      nameLineNext = true;
      continue;
    }
    if (!line.empty()) std::fprintf(err, "%s\n", line.c_str());
  }
  return reason;
}

// Why bytes the loader refused are no DWQ picture at all; empty when they
// begin as one does (the 64-byte header, then the body its kind byte names: a
// BMP file header, a JPEG stream or a PNG stream), so that the body is what
// is damaged. head: the first bytes of the file (72 are enough).
std::string NotADwqPicture(const std::vector<uint8_t>& head, int64_t size) {
  if (size < 64) return "it has " + std::to_string(size) + " bytes, less than the 64-byte header";
  const uint8_t kind = head[57];
  const size_t bodyBytes = head.size() - 64;
  auto bodyStartsWith = [&](std::initializer_list<uint8_t> signature) {
    return bodyBytes >= signature.size() && std::equal(signature.begin(), signature.end(), head.begin() + 64);
  };
  const char* body = "BMP file header";
  bool found = false;
  if (kind == '5' || kind == '7') {
    body = "JPEG stream";
    found = bodyStartsWith({0xFF, 0xD8});
  } else if (kind == '8') {
    body = "PNG stream";
    found = bodyStartsWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  } else {
    found = bodyStartsWith({'B', 'M'});
  }
  if (found) return {};
  char kindText[8];
  std::snprintf(kindText, sizeof kindText, kind >= 0x20 && kind < 0x7F ? "'%c'" : "0x%02X", kind);
  return std::string("its kind byte ") + kindText + " names a " + body + " after the header, and none is there";
}

// The first bytes of a game file that exists, through the game's own open.
std::vector<uint8_t> HeadOf(const std::string& path, int64_t* size) {
  std::vector<uint8_t> head(72);
  *size = 0;
  UniqueFile file(OpenPackedFile(path.c_str(), "rb", size));
  if (!file) return {};
  head.resize(std::fread(head.data(), 1, static_cast<size_t>(std::min<int64_t>(*size, 72)), file.get()));
  return head;
}

// What the failure line says of bytes that were found but did not load.
std::string Refused(const std::string& what, const std::vector<uint8_t>& head, int64_t size,
                    const std::string& reason) {
  std::string notDwq = NotADwqPicture(head, size);
  if (!notDwq.empty()) return what + " is not a DWQ picture (" + notDwq + ")";
  return what + " has a damaged body (" + (reason.empty() ? "the loader refused it" : reason) + ")";
}

// The picture pack data file ("dwq\bg1.gpk") whose entry the loader took for
// the name: the highest level holding it, as the loader searches.
std::string PicturePackFileOf(const std::string& name, int levels) {
  const int slot = PicturePackSlot(name);
  const std::string key = PicturePackKey(name);
  for (int level = levels - 1; slot >= 0 && level >= 0; --level) {
    const SPicturePackIndex* index = LoadedPicturePackIndex(level, slot);
    if (index && FindPicturePackEntry(*index, key) >= 0) {
      return "dwq\\" + std::string(PicturePackPrefix(slot)) + std::to_string(level) + ".gpk";
    }
  }
  return "a picture pack";
}

// The picture pack levels from `from` up (which the loader did not search)
// whose packs hold the name, read the way the loader reads levels; what the
// engine says meanwhile of the packs it looks for is kept to itself.
std::vector<int> HigherLevelsHolding(const std::string& name, int from) {
  std::vector<int> levels;
  const int slot = PicturePackSlot(name);
  if (slot < 0 || from >= kMaxDwqPackLevels) return levels;
  CStreamCapture engineOut(STDOUT_FILENO);
  CStreamCapture engineErr(STDERR_FILENO);
  const int searched = DwqPackLevel();
  ReleasePicturePacks();
  SetDwqPackLevel(kMaxDwqPackLevels);
  OpenPicturePacks();
  const std::string key = PicturePackKey(name);
  for (int level = from; level < kMaxDwqPackLevels; ++level) {
    const SPicturePackIndex* index = LoadedPicturePackIndex(level, slot);
    if (index && FindPicturePackEntry(*index, key) >= 0) levels.push_back(level);
  }
  ReleasePicturePacks();
  SetDwqPackLevel(searched);
  OpenPicturePacks();
  return levels;
}

// "; the picture packs of levels 1 and 3 hold it (--pack-level 4 reads them)".
std::string HeldAtLevels(const std::vector<int>& levels) {
  if (levels.empty()) return {};
  std::string list = std::to_string(levels[0]);
  for (size_t i = 1; i < levels.size(); ++i)
    list += (i + 1 == levels.size() ? " and " : ", ") + std::to_string(levels[i]);
  return std::string("; the picture packs of level") + (levels.size() > 1 ? "s " : " ") + list +
         " hold it (--pack-level " + std::to_string(levels.back() + 1) + " reads them)";
}

// Why NAME did not load from the game folder, while its pack and picture
// packs are still open: "<where>: <why>".
std::string WhyNotLoaded(const CPicture& picture, const SDwqDumpRequest& r, const std::string& name,
                         const std::string& reason) {
  const bool pack = IsPackMode();
  const std::string where =
      pack ? "the pack " + (fs::path(r.gameFolder) / "iospack.zuq").string() : "the folder " + r.gameFolder;
  const std::string path = "dwq\\" + name + ".dwq";
  if (reason == "name too long") return where + ": the name is longer than the loader takes";
  if (picture.fromPack) {
    return "the picture pack " + Shown(PicturePackFileOf(name, r.packLevels)) + " in " + where + ": its entry " +
           Shown(PicturePackKey(name)) + " has a damaged body (" +
           (reason.empty() ? "the loader refused it" : reason) + ")";
  }
  int64_t position = 0, size = 0;
  bool found = false;
  if (pack) {
    found = PackIndex()->Locate(Cp932AsciiLower(path), &position, &size);
  } else if (auto host = ResolveHostPath(path, EPathUse::kGameData, EPathMode::kExisting)) {
    std::error_code ec;
    found = fs::is_regular_file(*host, ec);
  }
  if (found) {
    std::vector<uint8_t> head = HeadOf(path, &size);
    return where + ": " + Refused(Shown(path), head, size, reason);
  }
  std::string why = pack ? Shown(path) + " is not in the pack" : "there is no file " + Shown(path);
  if (r.packLevels > 0 && PicturePackSlot(name) >= 0) {
    why += r.packLevels == 1 ? std::string(", nor in the picture packs of level 0")
                             : ", nor in the picture packs of levels 0 .. " + std::to_string(r.packLevels - 1);
  }
  // A script names a picture without its folder; the game puts the folder of
  // its first two characters in front.
  if (name.find('\\') == std::string::npos && name.size() >= 2) {
    why += " (the game looks a script's \"" + Shown(name) + "\" up as " +
           Shown(PicturePath(name.c_str(), "__\\" + name)) + ")";
  }
  return where + ": " + why + HeldAtLevels(HigherLevelsHolding(name, r.packLevels));
}

}  // namespace

bool ReadDwqDumpArguments(const std::vector<std::string>& arguments, SDwqDumpRequest* request,
                          std::string* complaint) {
  complaint->clear();
  const std::string range = "0 to " + std::to_string(kMaxDwqPackLevels);
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--indices") {
      request->keepIndices = true;
    } else if (a == "--pack-level") {
      if (i + 1 == arguments.size()) {
        *complaint = "--pack-level needs N, a number from " + range;
        return false;
      }
      long levels = 0;
      if (!ReadRangedNumber("--pack-level", "N", arguments[++i], 0, kMaxDwqPackLevels, &levels, complaint))
        return false;
      request->packLevels = static_cast<int>(levels);
    } else if (a.size() > 1 && a[0] == '-') {
      *complaint = UnknownOption({a});
      return false;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() == 2) {
    request->picturePath = positional[0];
  } else if (positional.size() == 3) {
    request->gameFolder = positional[0];
    request->name = positional[1];
  } else {
    return false;
  }
  request->outPath = positional.back();
  return true;
}

int DumpDwq(const SDwqDumpRequest& r, FILE* out, FILE* err) {
  std::error_code ec;
  const std::string outPath = fs::absolute(r.outPath, ec).string();
  const fs::path previous = fs::current_path(ec);
  const bool looseFile = !r.picturePath.empty();

  std::string folder;
  std::string name;
  std::string label;
  std::vector<uint8_t> fileBytes;
  if (looseFile) {
    label = r.picturePath;
    auto bytes = ReadWholeFile(r.picturePath);
    if (!bytes) {
      std::fprintf(err, "dwqdump: cannot load %s: %s\n", r.picturePath.c_str(),
                   fs::exists(r.picturePath, ec) ? "it cannot be read" : "there is no such file");
      return 1;
    }
    fileBytes = std::move(*bytes);
    char pattern[] = "/tmp/dwqdump-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::fprintf(err, "dwqdump: cannot make a temporary folder\n");
      return 1;
    }
    folder = pattern;
    fs::create_directory(fs::path(folder) / "dwq", ec);
    if (ec || !WriteWholeFile(folder + "/dwq/picture.dwq", fileBytes)) {
      std::fprintf(err, "dwqdump: cannot write into %s\n", folder.c_str());
      fs::remove_all(folder, ec);
      return 1;
    }
    name = "picture";
  } else {
    folder = r.gameFolder;
    name = GameName(r.name);
    label = Shown(name);
  }
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(err, "dwqdump: cannot load \"%s\": the game folder %s cannot be entered\n", label.c_str(),
                 folder.c_str());
    return 1;
  }
  ForgetFolderListings();

  int result = 0;
  {
    CStreamCapture engineOut(STDOUT_FILENO);
    CStreamCapture engineErr(STDERR_FILENO);
    if (!looseFile) LoadPackIndex();
    SetDwqPackLevel(looseFile ? 0 : r.packLevels);
    OpenPicturePacks();
    CPicture picture;
    const bool loaded = picture.LoadDWQ(name.c_str(), r.keepIndices ? 1 : 0) == 1;
    engineOut.Finish();
    const std::string reason = TakeLoaderReason(engineErr.Finish(), err);
    if (!loaded) {
      if (looseFile) {
        std::fprintf(err, "dwqdump: cannot load %s: %s\n", label.c_str(),
                     Refused("it", fileBytes, static_cast<int64_t>(fileBytes.size()), reason).c_str());
      } else {
        std::fprintf(err, "dwqdump: cannot load \"%s\" from %s\n", label.c_str(),
                     WhyNotLoaded(picture, r, name, reason).c_str());
      }
      result = 1;
    } else if (!WritePicture(picture, outPath)) {
      std::fprintf(err, "dwqdump: cannot write %s\n", outPath.c_str());
      result = 1;
    } else {
      Describe(picture, label, out);
    }
    ReleasePicturePacks();
    ReleasePackIndex();
    SetDwqPackLevel(0);
  }
  if (chdir(previous.c_str()) != 0) result = 1;
  ForgetFolderListings();
  if (looseFile) fs::remove_all(folder, ec);
  return result;
}

}  // namespace tsumugi::tools
