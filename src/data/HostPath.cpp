#include "data/HostPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#define TSUMUGI_HAS_OPENAT2 1
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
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

bool IsDriveName(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The game folder (the working folder), held for one open below it, and what
// identifies it on the disk.
struct SGameFolder {
  CHeldFolder folder;
  struct stat id {};
};

std::optional<SGameFolder> OpenGameFolder() {
  SGameFolder game{CHeldFolder(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC))};
  if (!game.folder.IsOpen() || fstat(game.folder.Fd(), &game.id) != 0) return std::nullopt;
  return game;
}

// Whether the open folder is the game folder or lies below it, as the chain
// of its parents on the disk shows.
bool LiesWithin(int folder, const SGameFolder& game) {
  struct stat at {};
  if (fstat(folder, &at) != 0) return false;
  CHeldFolder current;
  int fd = folder;
  // No chain of folders runs this deep; one that seems to never ends well.
  for (int depth = 0; depth < 4096; ++depth) {
    if (SameEntry(at, game.id)) return true;
    CHeldFolder parent(openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat up {};
    // The top of the file system is its own parent.
    if (!parent.IsOpen() || fstat(parent.Fd(), &up) != 0 || SameEntry(up, at)) return false;
    current = std::move(parent);
    fd = current.Fd();
    at = up;
  }
  return false;
}

// The folder an entry of an open folder names, one step down. Without a game
// folder (a path of the player's own) a link there is simply followed; below
// the game folder it is followed only to a folder that lies inside the game
// folder, else EXDEV: a link whose end cannot be opened counts as leading
// out too, as nothing shows where a folder made at its end would lie.
CHeldFolder StepInto(int folder, const char* name, const SGameFolder* game) {
  const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  CHeldFolder next(openat(folder, name, flags | (game ? O_NOFOLLOW : 0)));
  if (next.IsOpen() || !game) return next;
  const int error = errno;
  struct stat st {};
  if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
    errno = error;
    return next;
  }
  next = CHeldFolder(openat(folder, name, flags));
  if (next.IsOpen() && LiesWithin(next.Fd(), *game)) return next;
  errno = EXDEV;
  return CHeldFolder();
}

// The same folder opened for reading, so that it can be synced to the disk;
// the folder as it was when that is not allowed.
CHeldFolder Readable(CHeldFolder folder) {
  CHeldFolder readable(folder.IsOpen() ? openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
  return readable.IsOpen() ? std::move(readable) : std::move(folder);
}

std::atomic<bool> g_kernelBeneath{true};

// The kernel's own open beneath the game folder, links inside it followed.
// Not open, errno ENOSYS (or EPERM where a filter forbids the call), without it.
CHeldFolder OpenBeneath(const SGameFolder& game, const std::string& relative) {
#if defined(TSUMUGI_HAS_OPENAT2) && defined(SYS_openat2)
  if (!g_kernelBeneath.load()) {
    errno = ENOSYS;
    return CHeldFolder();
  }
  open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return CHeldFolder(static_cast<int>(syscall(SYS_openat2, game.folder.Fd(), relative.c_str(), &how, sizeof how)));
#else
  (void)game;
  (void)relative;
  errno = ENOSYS;
  return CHeldFolder();
#endif
}

// The folder at a relative host path, walked to from the game folder one
// folder at a time (see StepInto).
CHeldFolder WalkBeneath(const SGameFolder& game, const std::string& relative, std::string* outside) {
  CHeldFolder at = game.folder.Dup();
  for (size_t start = 0; at.IsOpen() && start < relative.size();) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (end > start) {
      at = StepInto(at.Fd(), relative.substr(start, end - start).c_str(), &game);
      if (!at.IsOpen() && errno == EXDEV && outside) *outside = relative.substr(0, end);
    }
    start = end + 1;
  }
  return at;
}

// The files already said to have other names, by absolute host path.
struct STold {
  std::mutex mutex;
  std::set<std::string> paths;
};

// The file's folder and name in a host path.
void SplitHostPath(const std::string& hostPath, std::string* folder, std::string* leaf) {
  const size_t slash = hostPath.rfind('/');
  *folder = slash == std::string::npos ? std::string() : (slash == 0 ? std::string("/") : hostPath.substr(0, slash));
  *leaf = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

}  // namespace

std::optional<std::string> ResolveHostPath(std::string_view name, EPathUse use, EPathMode mode) {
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
  return path;
}

CHeldFolder OpenHeldFolder(const std::string& hostFolder, std::string* outside) {
  if (!hostFolder.empty() && hostFolder[0] == '/') {
    CHeldFolder folder(open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen() || errno != EACCES) return folder;
    return CHeldFolder(open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  std::optional<SGameFolder> game = OpenGameFolder();
  if (!game) return CHeldFolder();
  if (hostFolder.empty()) return Readable(std::move(game->folder));
  // The kernel's open is the quick way. Where it fails (it lacks the call, a
  // filter forbids it, a link on the way is absolute or climbs above the game
  // folder and may still end inside it, or there is no such folder), the
  // walk decides, and names the link that leads out.
  CHeldFolder folder = OpenBeneath(*game, hostFolder);
  if (folder.IsOpen()) return folder;
  return Readable(WalkBeneath(*game, hostFolder, outside));
}

std::optional<SHeldName> HoldHostPath(const std::string& hostPath, std::string* outside) {
  SHeldName held;
  std::string folder;
  SplitHostPath(hostPath, &folder, &held.leaf);
  if (held.leaf.empty()) {
    errno = EISDIR;
    return std::nullopt;
  }
  held.folder = OpenHeldFolder(folder, outside);
  if (!held.folder.IsOpen()) return std::nullopt;
  held.hostPath = hostPath;
  return held;
}

std::optional<SHeldName> HoldGameName(std::string_view name, EPathUse use, std::string* outside) {
  std::optional<std::string> path = ResolveHostPath(name, use, EPathMode::kCreate);
  if (!path) return std::nullopt;
  return HoldHostPath(*path, outside);
}

bool IsReadOnlyFile(const SHeldName& held) {
  struct stat st {};
  return fstatat(held.folder.Fd(), held.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & S_IWUSR) == 0;
}

void SetKernelBeneathOpen(bool on) { g_kernelBeneath.store(on); }

std::string AbsoluteHostPath(const std::string& hostPath) {
  if (!hostPath.empty() && hostPath[0] == '/') return hostPath;
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) + "/" + hostPath : hostPath;
}

std::string LeadsOutsideText(const std::string& link) {
  return link + " is a link that leads out of the game folder";
}

FILE* OpenHostFile(const std::string& hostPath, const char* mode) {
  // A file with a pending write reads as the new file; any other open waits
  // for the write to end.
  CPendingWrites& pending = CPendingWrites::Instance();
  const bool reads = mode[0] == 'r' && !std::strchr(mode, '+');
  if (reads) {
    bool isPending = false;
    FILE* f = pending.Any() ? pending.OpenLatest(hostPath, mode, &isPending) : nullptr;
    return f ? f : OpenRegularFile(hostPath.c_str(), mode);
  }
  pending.WaitFor(hostPath);
  std::optional<SHeldName> held = HoldHostPath(hostPath);
  if (!held) return nullptr;
  if (IsReadOnlyFile(*held)) {
    errno = EACCES;
    return nullptr;
  }
  FILE* f = OpenRegularFileAt(held->folder.Fd(), held->leaf.c_str(), mode, true);
  if (!f && errno == EMLINK) SayHasOtherNames(hostPath);
  return f;
}

FILE* OpenHostFileToCopy(const std::string& hostPath, bool linksInside, std::string* outside) {
  CPendingWrites& pending = CPendingWrites::Instance();
  bool isPending = false;
  if (FILE* f = pending.Any() ? pending.OpenLatest(hostPath, "rb", &isPending) : nullptr) return f;
  std::optional<SHeldName> held = HoldHostPath(hostPath, outside);
  if (!held) return nullptr;
  const bool playersOwn = hostPath[0] == '/';
  if (playersOwn && linksInside) return OpenRegularFileAt(held->folder.Fd(), held->leaf.c_str(), "rb");
  std::optional<SGameFolder> game;
  CHeldFolder folder = std::move(held->folder);
  std::string leaf = held->leaf;
  // A link at the name leads to a file in another folder, which must lie
  // inside the game folder; a chain of links is followed as far as the
  // system follows one.
  for (int links = 0;; ++links) {
    const int fd = OpenRegularFileDescriptorAt(folder.Fd(), leaf.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd >= 0 || errno != ELOOP || !linksInside || links == 40) {
      if (fd < 0) return nullptr;
      FILE* f = fdopen(fd, "rb");
      if (!f) {
        const int error = errno;
        close(fd);
        errno = error;
      }
      return f;
    }
    char target[4096];
    const ssize_t length = readlinkat(folder.Fd(), leaf.c_str(), target, sizeof target - 1);
    if (length <= 0) return nullptr;
    std::string linkFolder;
    SplitHostPath(std::string(target, static_cast<size_t>(length)), &linkFolder, &leaf);
    if (!game && !(game = OpenGameFolder())) return nullptr;
    CHeldFolder next(linkFolder.empty() ? folder.Dup()
                                        : CHeldFolder(openat(folder.Fd(), linkFolder.c_str(),
                                                             O_PATH | O_DIRECTORY | O_CLOEXEC)));
    if (leaf.empty() || leaf == "." || leaf == "..") {
      errno = EISDIR;
      return nullptr;
    }
    if (!next.IsOpen() || !LiesWithin(next.Fd(), *game)) {
      if (outside) *outside = hostPath;
      errno = EXDEV;
      return nullptr;
    }
    folder = std::move(next);
  }
}

void SayHasOtherNames(const std::string& hostPath) {
  static STold told;
  {
    std::lock_guard<std::mutex> hold(told.mutex);
    if (!told.paths.insert(AbsoluteHostPath(hostPath)).second) return;
  }
  std::fprintf(stderr,
               "%s is not written: the file has other names (hard links) that may stand anywhere, and a write in "
               "place would change them all; it is left as it is\n",
               hostPath.c_str());
}

bool GamePathExists(std::string_view name, EPathUse use) {
  auto path = ResolveHostPath(name, use, EPathMode::kExisting);
  struct stat st {};
  // The pending writes first: one that ends between the two looks is on the disk by the second.
  return path && (CPendingWrites::Instance().Pending(*path) || lstat(path->c_str(), &st) == 0);
}

bool MakeGameFolder(std::string_view name, EPathUse use, unsigned permissions) {
  std::optional<SHeldName> held = HoldGameName(name, use);
  if (!held) return false;
  if (mkdirat(held->folder.Fd(), held->leaf.c_str(), static_cast<mode_t>(permissions)) == 0) return true;
  if (errno != EEXIST) return false;
  // What stands there already counts when it is a folder, and (in the game
  // folder) one that does not lead out of it.
  std::optional<SGameFolder> game;
  if (held->hostPath[0] != '/' && !(game = OpenGameFolder())) return false;
  return StepInto(held->folder.Fd(), held->leaf.c_str(), game ? &*game : nullptr).IsOpen();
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
