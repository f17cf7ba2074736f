// Writing and listing pack archives ("iospack.zuq"). The layout is the one the
// engine's index reader takes (data/PackArchive.h): a header chunk, then per
// folder the chunks A to E and the data area. Bytes the reader does not look at
// are zero; empty bucket heads carry the hash -1, which no name has; names that
// share a bucket are chained through entries after the 1024 heads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi::tools {

// One file of a pack. Folder ("spt", "vaw\se") and name are code page 932 and
// are stored as given; lookups ignore ASCII case.
struct SPackEntry {
  std::string folder;
  std::string name;
  std::vector<uint8_t> data;
};

// The whole pack in memory. Entries of the same folder (exact bytes) share one
// folder, in the order the folders first appear; files keep their order.
std::vector<uint8_t> BuildPackArchive(const std::vector<SPackEntry>& entries);

// What a pack of a game folder takes beyond the game's data.
struct SPackOptions {
  // The player's data: the save folder and everything in it (saves, the system
  // file, the result table, chart slots). Left out unless asked for.
  bool withPlayerData = false;
};

// Packs every file under a host folder. Folder names are the file's folder
// path relative to the source, joined with '\'; folder and file names are
// turned from UTF-8 into code page 932 (names that are not UTF-8 are taken as
// code page 932 already) and into small ASCII letters. Files directly in the
// source folder cannot be reached through a pack, whose lookups need a folder,
// and are skipped with a note (the program's logs "wmlog.txt" and
// "selectlog.txt" and an earlier "iospack.zuq" lie there). Left out with a
// note: the player's data (PlayerDataFolders) unless the options ask for it,
// but never the shipped defaults ("*.org") the game reads from there; and the
// chart editor's backups "chart\bak", which the game never reads. Links are
// followed; each that leads outside the source folder gets a note saying where
// it leads when what it leads to is packed. Left out with a note naming the
// file and why: what is no regular file (a FIFO, a socket, a device) or a link
// to one, a link that leads nowhere or loops on itself, and a link to a folder
// it lies in. Two files whose names differ only in case are an error. Notes go
// to *notes, or to stderr when notes is null. The output is written atomically.
bool WritePackArchive(const std::string& sourceFolderHostPath, const std::string& outputHostPath,
                      std::string* error, std::vector<std::string>* notes = nullptr,
                      const SPackOptions& options = {});

// The folders of a game folder that hold the player's data, in the pack's form
// (code page 932, small ASCII letters, '\' between folders): "sav", where the
// game keeps it by default, and the save folder the game's setup list "game"
// composes when no documents or data folder is found for it (its company and
// game folders, then "sav", inside the game folder). The list is read from the
// loose files (no pack index may be loaded), with the game folder as the
// working folder for the while; without the list the game's defaults hold,
// which keep it in "sav". The save folder is left as at process start.
std::vector<std::string> PlayerDataFolders(const std::string& gameFolderHostPath);

struct SPackListing {
  std::string folder;  // code page 932, as stored
  std::string name;
  int64_t size = 0;
};

// Reads a pack's index through the engine's reader (so a damaged index is
// refused the same way) and lists its files in index order. A folder in place
// of the pack is said to be one.
bool ListPackArchive(const std::string& packHostPath, std::vector<SPackListing>* files, std::string* error);

}  // namespace tsumugi::tools
