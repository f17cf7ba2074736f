#include "data/HostPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "base/Cp932.h"
#include "base/RegularFile.h"
#include "data/CPendingWrites.h"

namespace tsumugi {
namespace {

// A folder's entries as last read. A listing is trusted while the folder's
// modification time is unchanged, and only once that time lies well before the
// moment the listing was read: file systems stamp times with a coarse clock
// (up to two seconds on some), so an entry made just after the read could
// otherwise carry the very same time.
constexpr int64_t kTimestampMarginNs = 2'000'000'000;

struct SEntry {
  std::string name;                 // as stored on disk
  std::optional<std::string> cp932;  // the name read as UTF-8, in code page 932, when that differs
};

struct SListing {
  timespec modified{};
  int64_t readAtNs = 0;
  std::vector<SEntry> entries;  // sorted by name, so the first match does not depend on the disk
};

int64_t ToNs(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

struct SListingCache {
  std::mutex mutex;
  std::map<std::string, SListing> folders;
};

SListingCache& Cache() {
  static SListingCache cache;
  return cache;
}

bool ReadListing(const std::string& folder, SListing* listing) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  listing->entries.clear();
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    SEntry entry{name, std::nullopt};
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; })) {
      entry.cp932 = Utf8ToCp932(name);
    }
    listing->entries.push_back(std::move(entry));
  }
  closedir(dir);
  std::sort(listing->entries.begin(), listing->entries.end(),
            [](const SEntry& a, const SEntry& b) { return a.name < b.name; });
  return true;
}

// The entry of `folder` that the component names without regard to case, as
// stored on disk: first the raw bytes, then the entries' UTF-8 names in code
// page 932 form.
std::optional<std::string> FindCaseBlind(const std::string& folder, std::string_view component) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  SListingCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto it = cache.folders.find(folder);
  bool fresh = it != cache.folders.end() && ToNs(it->second.modified) == ToNs(st.st_mtim) &&
               it->second.readAtNs - ToNs(st.st_mtim) > kTimestampMarginNs;
  if (!fresh) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    SListing listing;
    listing.modified = st.st_mtim;
    listing.readAtNs = ToNs(now);
    if (!ReadListing(folder, &listing)) return std::nullopt;
    it = cache.folders.insert_or_assign(folder, std::move(listing)).first;
  }
  for (const SEntry& e : it->second.entries) {
    if (Cp932EqualsNoCase(e.name, component)) return e.name;
  }
  for (const SEntry& e : it->second.entries) {
    if (e.cp932 && Cp932EqualsNoCase(*e.cp932, component)) return e.name;
  }
  return std::nullopt;
}

std::string Join(const std::string& path, std::string_view component) {
  if (path.empty()) return std::string(component);
  std::string joined = path == "/" ? std::string() : path;
  joined += '/';
  joined += component;
  return joined;
}

// The components of a game name: split at '\' or '/' found at character starts
// (a trail byte 0x5C is part of its character), empty and "." parts dropped.
// False when a ".." part would leave the folder.
bool SplitComponents(std::string_view name, std::vector<std::string_view>* parts) {
  size_t start = 0;
  auto take = [&](size_t end) {
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts->push_back(part);
    return true;
  };
  for (size_t i = 0; i < name.size();) {
    uint8_t b = static_cast<uint8_t>(name[i]);
    if (b == '\\' || b == '/') {
      if (!take(i)) return false;
      start = i + 1;
      ++i;
    } else {
      i += IsCp932LeadByte(b) ? 2 : 1;
    }
  }
  return take(name.size());
}

// The path with every link resolved, or nullopt when it leads to nothing.
std::optional<std::string> RealPath(const char* path) {
  char* real = realpath(path, nullptr);
  if (!real) return std::nullopt;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// True when the real path is the folder or lies below it.
bool Within(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool IsDriveName(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

std::optional<std::string> ResolveHostPath(std::string_view name, EPathUse use, EPathMode mode,
                                           std::string* outside) {
  // A refused name names no file the game can have.
  const auto refused = [] {
    errno = ENOENT;
    return std::nullopt;
  };
  if (name.find('\0') != std::string_view::npos || IsDriveName(name)) return refused();
  bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
  if (absolute && (use == EPathUse::kGameData || name[0] != '/')) return refused();

  std::vector<std::string_view> parts;
  if (!SplitComponents(name, &parts)) return refused();
  std::string path = absolute ? "/" : "";
  if (parts.empty()) return absolute ? std::optional<std::string>(path) : refused();

  for (size_t i = 0; i < parts.size(); ++i) {
    std::string exact = Join(path, parts[i]);
    struct stat st {};
    if (lstat(exact.c_str(), &st) == 0) {
      path = std::move(exact);
      continue;
    }
    // Why the exact name was not there (no such entry, a file where a folder
    // belongs, a folder that may not be searched), as the failure's errno.
    const int lookError = errno;
    auto found = FindCaseBlind(path.empty() ? "." : path, parts[i]);
    if (found) {
      path = Join(path, *found);
      continue;
    }
    if (i + 1 != parts.size()) {
      errno = lookError;
      return std::nullopt;
    }
    // A new entry is named in the UTF-8 form the rest of the system uses on disk.
    auto utf8 = Cp932ToUtf8(parts[i]);
    path = Join(path, utf8 ? std::string_view(*utf8) : parts[i]);
    // A new file whose write is still pending exists already. The writer may
    // put it in place between the look at the disk above and the look at the
    // pending writes, so the disk is asked once more after that.
    if (mode != EPathMode::kCreate && !(use == EPathUse::kPlayerData && CPendingWrites::Instance().Pending(path)) &&
        lstat(path.c_str(), &st) != 0) {
      return std::nullopt;
    }
  }
  // A write never goes out of the game folder through a folder link. A link
  // at the file's own name is the writer's to replace or refuse.
  if (mode == EPathMode::kCreate) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash != 0) {
      if (std::optional<std::string> link = LinkLeadingOutside(path.substr(0, slash))) {
        if (outside) *outside = *link;
        errno = EXDEV;
        return std::nullopt;
      }
    }
  }
  return path;
}

std::optional<std::string> LinkLeadingOutside(const std::string& hostPath) {
  if (hostPath.empty() || hostPath[0] == '/') return std::nullopt;
  std::optional<std::string> gameFolder;
  for (size_t end = hostPath.find('/');; end = hostPath.find('/', end + 1)) {
    const std::string entry = hostPath.substr(0, end);
    struct stat st {};
    // What does not exist leads nowhere: a write there fails by itself.
    if (lstat(entry.c_str(), &st) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
      if (!gameFolder) gameFolder = RealPath(".");
      // A link whose end cannot be found counts as leading out: nothing
      // shows where a folder made at its end would lie.
      const std::optional<std::string> target = RealPath(entry.c_str());
      if (!gameFolder || !target || !Within(*target, *gameFolder)) return entry;
    }
    if (end == std::string::npos) return std::nullopt;
  }
}

std::string LeadsOutsideText(const std::string& link) {
  return link + " is a link that leads out of the game folder";
}

FILE* OpenHostFile(const std::string& hostPath, const char* mode) {
  // A file with a pending write reads as the new file; any other open waits
  // for the write to end.
  FILE* f = nullptr;
  CPendingWrites& pending = CPendingWrites::Instance();
  if (pending.Any()) {
    bool isPending = false;
    if (mode[0] == 'r' && !std::strchr(mode, '+')) {
      f = pending.OpenLatest(hostPath, mode, &isPending);
    } else {
      pending.WaitFor(hostPath);
    }
  }
  return f ? f : OpenRegularFile(hostPath.c_str(), mode);
}

bool GamePathExists(std::string_view name, EPathUse use) {
  auto path = ResolveHostPath(name, use, EPathMode::kExisting);
  struct stat st {};
  // The pending writes first: one that ends between the two looks is on the disk by the second.
  return path && (CPendingWrites::Instance().Pending(*path) || lstat(path->c_str(), &st) == 0);
}

bool MakeGameFolder(std::string_view name, EPathUse use, unsigned permissions) {
  auto path = ResolveHostPath(name, use, EPathMode::kCreate);
  if (!path) return false;
  if (mkdir(path->c_str(), static_cast<mode_t>(permissions)) == 0) return true;
  if (errno != EEXIST) return false;
  if (LinkLeadingOutside(*path)) {
    errno = EXDEV;
    return false;
  }
  struct stat st {};
  return stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string NameForMessages(std::string_view nameCp932) {
  std::string shown(nameCp932);
  if (shown.empty() || shown[0] != '/') return shown;
  for (size_t i = 0; i < shown.size();) {
    uint8_t b = static_cast<uint8_t>(shown[i]);
    if (b == '\\') shown[i] = '/';
    i += IsCp932LeadByte(b) && i + 1 < shown.size() ? 2 : 1;
  }
  return shown;
}

void ForgetFolderListings() {
  SListingCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.folders.clear();
}

}  // namespace tsumugi
