#include "lib/PackWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/RegularFile.h"
#include "data/CNameList.h"
#include "data/CSetupList.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "data/PackArchive.h"
#include "data/SaveFolder.h"
#include "host/Host.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {
namespace {

namespace fs = std::filesystem;

size_t Pad8(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

// Appends a zero-filled chunk of `size` bytes whose first 8 bytes hold its size
// and returns its offset in `out`.
size_t AppendChunk(std::vector<uint8_t>* out, size_t size) {
  size_t at = out->size();
  out->resize(at + size, 0);
  WriteLE64(out->data() + at, static_cast<int64_t>(size));
  return at;
}

std::vector<uint8_t> BuildFolder(const std::string& folderName, const std::vector<const SPackEntry*>& files) {
  const size_t n = files.size();
  std::vector<uint8_t> out;

  size_t a = AppendChunk(&out, 64);
  WriteLE64(out.data() + a + 32, static_cast<int64_t>(n));

  size_t b = AppendChunk(&out, Pad8(64 + folderName.size() + 1));
  std::copy(folderName.begin(), folderName.end(), out.begin() + static_cast<ptrdiff_t>(b + 64));

  const size_t stringArea = 64 + 8 * n;
  size_t strings = 0;
  for (const SPackEntry* f : files) strings += f->name.size() + 1;
  size_t c = AppendChunk(&out, Pad8(stringArea + strings));
  WriteLE32(out.data() + c + 24, static_cast<int32_t>(stringArea));
  size_t nameOffset = 0;
  for (size_t k = 0; k < n; ++k) {
    WriteLE32(out.data() + c + 64 + 8 * k, static_cast<int32_t>(nameOffset));
    std::copy(files[k]->name.begin(), files[k]->name.end(),
              out.begin() + static_cast<ptrdiff_t>(c + stringArea + nameOffset));
    nameOffset += files[k]->name.size() + 1;
  }

  // Hash table: file k goes to its bucket's head when that is free, else to a
  // new entry after the heads, linked from the bucket chain's last entry.
  struct SHashEntry {
    int32_t hash = -1, file = 0, next = -1;
  };
  std::vector<SHashEntry> table(kPackBucketCount);
  std::vector<int32_t> tail(kPackBucketCount, -1);
  for (size_t k = 0; k < n; ++k) {
    int32_t hash = PackNameHash(Cp932AsciiLower(files[k]->name));
    int32_t bucket = hash & (kPackBucketCount - 1);
    int32_t at = bucket;
    if (tail[bucket] >= 0) {
      at = static_cast<int32_t>(table.size());
      table.emplace_back();
      table[static_cast<size_t>(tail[bucket])].next = at;
    }
    table[static_cast<size_t>(at)] = {hash, static_cast<int32_t>(k), -1};
    tail[bucket] = at;
  }
  size_t d = AppendChunk(&out, 64 + 16 * table.size());
  WriteLE32(out.data() + d + 24, static_cast<int32_t>(table.size()));
  for (size_t e = 0; e < table.size(); ++e) {
    uint8_t* entry = out.data() + d + 64 + 16 * e;
    WriteLE32(entry, table[e].hash);
    WriteLE32(entry + 4, table[e].file);
    WriteLE32(entry + 8, table[e].next);
  }

  const size_t eSize = 72 + 8 * n;
  size_t dataLength = 0;
  for (const SPackEntry* f : files) dataLength += f->data.size();
  size_t e = AppendChunk(&out, eSize);
  WriteLE64(out.data() + e + 24, static_cast<int64_t>(eSize));
  WriteLE64(out.data() + e + 32, static_cast<int64_t>(dataLength));
  size_t offset = 0;
  for (size_t k = 0; k <= n; ++k) {
    WriteLE64(out.data() + e + 64 + 8 * k, static_cast<int64_t>(offset));
    if (k < n) offset += files[k]->data.size();
  }
  for (const SPackEntry* f : files) out.insert(out.end(), f->data.begin(), f->data.end());
  return out;
}

// A disk name in the pack's form: code page 932, small ASCII letters.
std::string PackFormOfDiskName(const std::string& diskName) {
  return Cp932AsciiLower(Utf8ToCp932(diskName).value_or(diskName));
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// Holds back the reports of the list reader while the list "game" is read: a
// game without it runs on the defaults, which put the save folder in "sav".
class CReportsHeldBack : public IErrorReportSink {
 public:
  CReportsHeldBack() : previous_(SetErrorReportSink(this)) {}
  ~CReportsHeldBack() override { SetErrorReportSink(previous_); }
  CReportsHeldBack(const CReportsHeldBack&) = delete;
  CReportsHeldBack& operator=(const CReportsHeldBack&) = delete;
  void Report(std::string_view, std::string_view, EErrorReportIcon) override {}

 private:
  IErrorReportSink* previous_;
};

// The one of the folders that a pack folder is or lies in, or null.
const std::string* TopFolder(const std::string& folder, const std::vector<std::string>& tops) {
  for (const std::string& top : tops) {
    if (folder == top ||
        (folder.size() > top.size() && folder.compare(0, top.size(), top) == 0 && folder[top.size()] == '\\')) {
      return &top;
    }
  }
  return nullptr;
}

// A shipped default beside the player's data ("sav\sysfile2.org", "result.org"):
// the game reads it, from the pack too, and never writes it.
bool IsShippedDefault(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".org") == 0;
}

// What stands at a path that is neither a regular file nor a folder.
const char* KindOfOther(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "no regular file";
}

// A file found in the source folder: its path there, and the notes of the
// links that led outside the source folder on the way to it (said when the
// file is packed).
struct SFoundFile {
  fs::path relative;
  std::vector<std::string> outsideLinks;
};

// The walk over the source folder. Links are followed; the folders the walk is
// inside (by device and inode) tell a link that loops back into them.
struct SSourceWalk {
  fs::path source;
  fs::path sourceReal;  // with every link resolved
  std::function<void(const std::string&)> note;
  std::vector<std::pair<dev_t, ino_t>> inside;
  std::vector<SFoundFile> files;
};

bool LiesIn(const fs::path& path, const fs::path& folder) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// Collects the regular files under `relative`. Left out, each with a note:
// anything that is neither a regular file nor a folder (a FIFO, a socket, a
// device) or a link to such a thing, a link that leads nowhere or loops on
// itself, and a link to a folder the walk is inside (it would repeat without
// end). A link that leads outside the source folder is followed and named.
bool WalkSourceFolder(SSourceWalk* walk, const fs::path& relative, const std::vector<std::string>& outsideLinks,
                      std::string* error) {
  // In name order, so that the notes come in the same order on every machine.
  std::error_code ec;
  std::vector<fs::path> names;
  for (fs::directory_iterator it(walk->source / relative, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename());
  }
  if (ec) return Fail(error, (walk->source / relative).string() + ": " + ec.message());
  std::sort(names.begin(), names.end());
  for (const fs::path& name : names) {
    const fs::path entry = relative / name;
    const fs::path full = walk->source / entry;
    const std::string shown = entry.string();
    struct stat own {}, target {};
    if (lstat(full.c_str(), &own) != 0) return Fail(error, full.string() + ": " + std::strerror(errno));
    const bool link = S_ISLNK(own.st_mode);
    std::error_code linkError;
    const std::string leads = link ? " (" + fs::read_symlink(full, linkError).string() + ")" : "";
    if (!link) {
      target = own;
    } else if (stat(full.c_str(), &target) != 0) {
      const int why = errno;
      walk->note(shown + ": left out, " +
                 (why == ENOENT  ? "a link that leads nowhere"
                  : why == ELOOP ? "a link that loops on itself"
                                 : std::string("a link that cannot be followed: ") + std::strerror(why)) +
                 leads);
      continue;
    }
    std::vector<std::string> links = outsideLinks;
    if (link && (S_ISREG(target.st_mode) || S_ISDIR(target.st_mode))) {
      std::error_code realError;
      const fs::path real = fs::canonical(full, realError);
      if (!realError && !LiesIn(real, walk->sourceReal)) {
        links.push_back(shown + ": a link to " + real.string() + ", outside the packed folder; " +
                        (S_ISDIR(target.st_mode) ? "the files in it are packed" : "packed with that file's content"));
      }
    }
    if (S_ISREG(target.st_mode)) {
      walk->files.push_back({entry, std::move(links)});
    } else if (S_ISDIR(target.st_mode)) {
      const std::pair<dev_t, ino_t> id{target.st_dev, target.st_ino};
      if (std::find(walk->inside.begin(), walk->inside.end(), id) != walk->inside.end()) {
        walk->note(shown + ": left out, a link to a folder it lies in" + leads + ", which would repeat without end");
        continue;
      }
      walk->inside.push_back(id);
      const bool walked = WalkSourceFolder(walk, entry, links, error);
      walk->inside.pop_back();
      if (!walked) return false;
    } else {
      walk->note(shown + ": left out, " + (link ? std::string("a link to ") : std::string()) +
                 KindOfOther(target.st_mode) + leads + ", not a regular file");
    }
  }
  return true;
}

}  // namespace

std::vector<uint8_t> BuildPackArchive(const std::vector<SPackEntry>& entries) {
  std::vector<std::pair<std::string, std::vector<const SPackEntry*>>> folders;
  for (const SPackEntry& entry : entries) {
    auto it = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == entry.folder; });
    if (it == folders.end()) it = folders.insert(folders.end(), {entry.folder, {}});
    it->second.push_back(&entry);
  }
  const size_t headerSize = 64 + 8 * folders.size();
  std::vector<uint8_t> out;
  size_t header = AppendChunk(&out, headerSize);
  WriteLE64(out.data() + header + 24, static_cast<int64_t>(folders.size()));
  for (size_t j = 0; j < folders.size(); ++j) {
    std::vector<uint8_t> folder = BuildFolder(folders[j].first, folders[j].second);
    WriteLE64(out.data() + 64 + 8 * j, static_cast<int64_t>(out.size()));
    out.insert(out.end(), folder.begin(), folder.end());
  }
  return out;
}

std::vector<std::string> PlayerDataFolders(const std::string& gameFolderHostPath) {
  // Before any composition the save folder is the one of type 0.
  ResetSaveFolder();
  std::vector<std::string> folders = {Cp932AsciiLower(GetSaveFolderName())};
  std::error_code ec;
  const fs::path previous = fs::current_path(ec);
  if (ec || chdir(gameFolderHostPath.c_str()) != 0) return folders;
  // The list as the game reads it, with the game folder as the working folder.
  ForgetFolderListings();
  ResetSetupListProbe();
  CNameList game(1000);
  bool loaded = false;
  {
    CReportsHeldBack held;
    loaded = game.LoadSetupFile("game") == 1;
  }
  // Without the host's user folders the composition has no base: the folder
  // the game falls back to inside the game folder.
  IFolders* userFolders = std::exchange(Host().folders, nullptr);
  SetSaveFolderFromGameList(loaded ? &game : nullptr);
  Host().folders = userFolders;
  // '/' is a separator in the game's names too (and never a byte of a
  // double-byte character).
  std::string composed = Cp932AsciiLower(GetSaveFolderName());
  std::replace(composed.begin(), composed.end(), '/', '\\');
  if (composed != folders[0]) folders.push_back(composed);
  ResetSaveFolder();
  if (chdir(previous.c_str()) != 0) std::fprintf(stderr, "%s: cannot be entered again\n", previous.c_str());
  ForgetFolderListings();
  ResetSetupListProbe();
  return folders;
}

bool WritePackArchive(const std::string& sourceFolderHostPath, const std::string& outputHostPath,
                      std::string* error, std::vector<std::string>* notes, const SPackOptions& options) {
  auto note = [&](const std::string& text) {
    if (notes) {
      notes->push_back(text);
    } else {
      std::fprintf(stderr, "%s\n", text.c_str());
    }
  };
  std::error_code ec;
  const fs::path source(sourceFolderHostPath);
  if (!fs::is_directory(source, ec)) return Fail(error, sourceFolderHostPath + ": not a folder");

  SSourceWalk walk;
  walk.source = source;
  walk.sourceReal = fs::canonical(source, ec);
  walk.note = note;
  struct stat top {};
  if (ec || stat(sourceFolderHostPath.c_str(), &top) != 0) {
    return Fail(error, sourceFolderHostPath + ": cannot be read");
  }
  walk.inside.push_back({top.st_dev, top.st_ino});
  if (!WalkSourceFolder(&walk, fs::path(), {}, error)) return false;
  std::sort(walk.files.begin(), walk.files.end(),
            [](const SFoundFile& a, const SFoundFile& b) { return a.relative < b.relative; });
  std::set<std::string> linksNamed;  // each link that leads outside is named once

  std::vector<std::string> playerData;
  if (!options.withPlayerData) playerData = PlayerDataFolders(sourceFolderHostPath);
  const std::vector<std::string> chartBackups = {"chart\\bak"};
  std::vector<std::string> leftOut;  // each left-out folder is named once
  auto leave = [&](const std::string& folder, const char* why) {
    if (std::find(leftOut.begin(), leftOut.end(), folder) != leftOut.end()) return;
    leftOut.push_back(folder);
    note(Cp932ToUtf8Lossy(folder) + ": left out, " + why);
  };

  std::vector<SPackEntry> entries;
  std::map<std::string, std::string> seen;  // lookup form -> disk path
  for (const SFoundFile& found : walk.files) {
    const fs::path& relative = found.relative;
    const fs::path full = source / relative;
    std::error_code sameError;
    if (fs::equivalent(full, fs::path(outputHostPath), sameError)) continue;  // an earlier output in the folder
    if (!relative.has_parent_path()) {
      note(relative.string() + ": skipped, a file directly in the packed folder cannot be reached through the pack");
      continue;
    }
    SPackEntry entry;
    for (const fs::path& part : relative.parent_path()) {
      if (!entry.folder.empty()) entry.folder += '\\';
      entry.folder += PackFormOfDiskName(part.string());
    }
    entry.name = PackFormOfDiskName(relative.filename().string());
    if (const std::string* top = TopFolder(entry.folder, playerData); top && !IsShippedDefault(entry.name)) {
      leave(*top, "the player's data (--with-player-data packs it); the shipped defaults \"*.org\" in it stay in");
      continue;
    }
    if (const std::string* top = TopFolder(entry.folder, chartBackups)) {
      leave(*top, "the chart editor's backups, which the game never reads");
      continue;
    }
    std::string lookup = entry.folder + '\\' + entry.name;
    if (entry.folder.size() > kPackPartLimit || entry.name.size() > kPackPartLimit ||
        lookup.size() >= kPackNameLimit) {
      note(relative.string() + ": skipped, its name is too long to be looked up");
      continue;
    }
    auto [at, added] = seen.emplace(lookup, relative.string());
    if (!added) return Fail(error, relative.string() + " and " + at->second + " have the same name in the pack");
    auto data = ReadWholeFile(full.string());
    if (!data) return Fail(error, full.string() + ": cannot be read");
    for (const std::string& link : found.outsideLinks) {
      if (linksNamed.insert(link).second) note(link);
    }
    entry.data = std::move(*data);
    entries.push_back(std::move(entry));
  }
  if (!WriteWholeFile(outputHostPath, BuildPackArchive(entries))) {
    return Fail(error, outputHostPath + ": cannot be written");
  }
  return true;
}

bool ListPackArchive(const std::string& packHostPath, std::vector<SPackListing>* files, std::string* error) {
  UniqueFile stream(OpenRegularFile(packHostPath.c_str(), "rb"));
  if (!stream) {
    if (errno == EISDIR) {
      return Fail(error, packHostPath + ": is a folder; pack list takes a pack file (such as iospack.zuq)");
    }
    return Fail(error, packHostPath + ": cannot be opened");
  }
  CPackIndex index;
  std::string reason;
  if (!index.Read(stream.get(), &reason)) return Fail(error, packHostPath + ": damaged pack index: " + reason);
  files->clear();
  for (int64_t j = 0; j < index.FolderCount(); ++j) {
    const CPackFolder& folder = index.Folder(j);
    for (int64_t k = 0; k < folder.FileCount(); ++k) {
      files->push_back({std::string(folder.Name()), std::string(folder.FileName(k)),
                        folder.FileOffset(k + 1) - folder.FileOffset(k)});
    }
  }
  return true;
}

}  // namespace tsumugi::tools
