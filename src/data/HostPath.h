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
// that could not be searched. kCreate names a file the game writes: one in the
// game folder whose way there leads out of it through a folder that is a
// symbolic link is refused with EXDEV, and *outside (when given) names that
// link (see LinkLeadingOutside).
std::optional<std::string> ResolveHostPath(std::string_view name, EPathUse use, EPathMode mode,
                                           std::string* outside = nullptr);

// The working folder is the game folder. For a host path in it (a relative
// one): the first entry on the way from the game folder down to the path, the
// path itself included, that is a symbolic link leading out of the game
// folder (or to nothing that can be resolved), as a host path; nullopt when
// every entry stays inside. Links between folders of the game folder are
// fine. An absolute path (the save folder under the player's own documents or
// data folder) is the player's own and is never refused here.
std::optional<std::string> LinkLeadingOutside(const std::string& hostPath);

// The reason a write refused for such a link gives: "<link> is a link that
// leads out of the game folder", the link as its host path.
std::string LeadsOutsideText(const std::string& link);

// Opens a resolved host path with a C mode. Only a regular file opens, and the
// open never waits: a folder (errno EISDIR), a FIFO, a device or a socket
// (EINVAL) in the file's place gives null at once, as a missing file (ENOENT)
// does.
FILE* OpenHostFile(const std::string& hostPath, const char* mode);

// True when an entry of any kind (file or folder) has this name.
bool GamePathExists(std::string_view name, EPathUse use = EPathUse::kGameData);

// Creates one folder (its parent must exist) with the given permission bits.
// True when it exists afterwards. A folder of the game folder that is (or lies
// behind) a symbolic link leading out of it does not count: false with errno
// EXDEV, and nothing is made there.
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
