// Game file names to host paths. Game names arrive as code page 932 with '\'
// separators (a '\' is a separator only at a character start, since 0x5C can be a
// trail byte; '/' is accepted too). Each component is matched without regard to
// ASCII case against the folder's entries, whose names may be stored either as
// the raw code page 932 bytes or in their UTF-8 form.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/RegularFile.h"

namespace tsumugi {

enum class EPathUse {
  // Names inside the game folder: absolute names and ".." are refused.
  kGameData,
  // Player data: the name may start with an absolute host path (the save folder
  // under the user's documents); ".." is still refused.
  kPlayerData,
};

enum class EPathMode {
  kExisting,  // every component must exist
  kCreate,    // the last component may be new; it is then named in UTF-8 form
};

// The host path for a game name, relative to the working folder unless the name
// is absolute; nullopt when the name is refused or (kExisting) not found, with
// errno telling why: ENOENT for a refused name or no such entry, ENOTDIR for a
// file where a folder belongs, another errno (EACCES, ELOOP, ...) for a folder
// that could not be searched. This only names the file: whatever is written
// there goes through the folder HoldHostPath opens.
std::optional<std::string> ResolveHostPath(std::string_view name, EPathUse use, EPathMode mode);

// A file the game writes (or copies), with the folder that holds it opened
// once and held: every step of the write (the temporary file, the rename, the
// removal) is made relative to that folder, so a folder on the way that is
// renamed, removed or swapped for a link meanwhile never sends a step
// elsewhere.
struct SHeldName {
  CHeldFolder folder;
  std::string leaf;      // the file's name in the folder
  std::string hostPath;  // the whole host path, as ResolveHostPath gives it
};

// The working folder is the game folder. Opens the folder of a host path: a
// relative one beneath the game folder, where a folder on the way that is a
// symbolic link is taken only when the folder it opens lies inside the game
// folder (so the folder checked is the folder used; links between folders of
// the game folder are fine); one that leads out of it (or to nothing that can
// be opened) is refused with errno EXDEV, and *outside (when given) names
// that link as a host path. An absolute path (the save folder under the
// player's own documents or data folder) is the player's own and is opened as
// it stands. Not open, with errno set, on failure.
CHeldFolder OpenHeldFolder(const std::string& hostFolder, std::string* outside = nullptr);
// The file's folder held, as OpenHeldFolder opens it; nullopt with errno set.
std::optional<SHeldName> HoldHostPath(const std::string& hostPath, std::string* outside = nullptr);
// The same for a game name (resolved as EPathMode::kCreate).
std::optional<SHeldName> HoldGameName(std::string_view name, EPathUse use, std::string* outside = nullptr);

// Whether a regular file stands at the name that its owner may not write (the
// owner's write bit off: the player made it read-only). The mode bit tells,
// not who asks: the superuser's game keeps such a file too.
bool IsReadOnlyFile(const SHeldName& held);

// Whether OpenHeldFolder asks the kernel to keep the open beneath the game
// folder (openat2) before it walks the folders one by one itself (on by
// default; the walk also serves a kernel without it). For tests.
void SetKernelBeneathOpen(bool on);

// A host path that stays right when the working folder changes: a relative
// one joined to the working folder.
std::string AbsoluteHostPath(const std::string& hostPath);

// The reason a write refused for such a link gives: "<link> is a link that
// leads out of the game folder", the link as its host path.
std::string LeadsOutsideText(const std::string& link);

// Opens a resolved host path with a C mode. Only a regular file opens, and the
// open never waits: a folder (errno EISDIR), a FIFO, a device or a socket
// (EINVAL) in the file's place gives null at once, as a missing file (ENOENT)
// does. A mode that writes opens the file in its held folder (see
// OpenHeldFolder) and never writes in place into a file that has other names
// (hard links), which could stand anywhere on the disk: such a file is
// refused (errno EMLINK, said on stderr once), nothing of it cut or written.
// Nor into a read-only one (see IsReadOnlyFile): errno EACCES.
FILE* OpenHostFile(const std::string& hostPath, const char* mode);

// Opens a player's file for reading (every read of one, a copy kept aside, a
// log written anew): the file opens in its held folder (see OpenHeldFolder).
// A symbolic link at its own name is refused (ELOOP) unless linksInside is
// set; then, for a file of the game folder, a link is followed only to a file
// in a folder that lies inside the game folder, and one that leads out gives
// EXDEV with *outside (when given) naming the file. A file with a pending
// write reads as the new one.
FILE* OpenHostFileToCopy(const std::string& hostPath, bool linksInside, std::string* outside = nullptr);

// The line on stderr (once for each file in a run) for a file that is not
// written in place because it has other names.
void SayHasOtherNames(const std::string& hostPath);

// True when an entry of any kind (file or folder) has this name.
bool GamePathExists(std::string_view name, EPathUse use = EPathUse::kGameData);

// Creates one folder (its parent must exist, and is held as OpenHeldFolder
// opens it) with the given permission bits. True when it exists afterwards. A
// folder of the game folder that is (or lies behind) a symbolic link leading
// out of it does not count: false with errno EXDEV, and nothing is made there.
bool MakeGameFolder(std::string_view name, EPathUse use = EPathUse::kPlayerData, unsigned permissions = 0755);

// A file or folder name as messages show it: a name that starts with a host
// path (player data under the user's folders) is shown in the host's form,
// every separator a '/'; a name inside the game folder stands as the game
// gives it. Code page 932 in and out.
std::string NameForMessages(std::string_view nameCp932);

// Folder listings are cached per folder and read again when the folder's
// modification time changes, so entries made meanwhile are seen. Forgets them
// all (after the working folder changed).
void ForgetFolderListings();

}  // namespace tsumugi
