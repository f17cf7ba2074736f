// Writing player data so that a crash, a full disk or an I/O error never costs the
// previous file: the bytes go to "<target>.tmp" in the same folder, every write is
// checked, the file is flushed to the disk, closed and renamed over the target.
//
// The bytes are written and flushed when the game saves; the slow last steps
// (the sync to the disk, the close and the rename) run on the writer thread
// (CPendingWrites) once the program switches background writes on. A file with a
// pending write already reads as the new one; a later write of the same file
// waits for the earlier one; the program waits for every pending write before
// it ends.
//
// Nothing is ever written through a symbolic link: the temporary file is made
// anew as a regular file (a link or anything else left at its name is removed
// first), and the rename puts it in place of whatever has the target's name,
// a link there included, whose target stays untouched. Nor does a write in the
// game folder go out of it through a folder that is a link leading elsewhere:
// it fails, naming the link (the save folder under the player's own documents
// or data folder is the player's and is not looked at so). The folder that
// holds the target is opened and checked once, and every step of the write,
// the rename on the writer thread included, is made in that folder, so a
// folder on the way swapped for a link meanwhile takes none of them.
//
// A regular file at the target's name that its owner may not write (the
// owner's write bit off: the player made it read-only) is never replaced: the
// write fails with the cause "the file is read-only" (「ファイルが読み取り専用です」),
// whoever runs the game.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tsumugi {

// Why a write failed: the step and the reason as stderr and the error lines
// give them ("writing failed: No space left on device", ASCII), and as a box
// tells the player, in Japanese (code page 932):
// 「書き込めませんでした(ディスクの空きが足りません)」.
struct SWriteCause {
  std::string text;
  std::string told;
};
using WriteFailure = std::function<void(const SWriteCause& cause)>;

// nameCp932 is a player-data name (the save folder name, '\', the file name).
// True when the file is in place, or written and handed to the writer thread.
// On failure the temporary file is removed, the old file stays as it was, a
// line naming the cause goes to stderr, *cause (when given) is the cause, and
// false is returned. A failure of the steps on the writer thread is reported
// later, on the frame thread, by onLateFailure with its cause (see
// ReportFinishedWrites).
bool WriteFileAtomically(const char* nameCp932, const void* data, size_t size, WriteFailure onLateFailure = {},
                         SWriteCause* cause = nullptr);

// How CopyPlayerFile went.
enum class ECopyResult {
  kCopied,        // the whole copy is in place
  kNoFile,        // nothing stands at the name: nothing to copy
  kLeadsOutside,  // a link on the file's way leads out of the game folder: not read
  kFailed,        // the file could not be opened, read or copied whole
};

// Copies the player's file fromCp932 (read as OpenFileToCopy reads one) to
// the player's file toCp932, the way WriteFileAtomically writes one, in
// blocks (a file of any size is copied whole), and with every step made
// before it returns, never left to the writer thread. kLeadsOutside gives the
// reason in *outside; kFailed gives the cause in *cause, told on stderr. On
// any result but kCopied the file at toCp932 stays as it was.
ECopyResult CopyPlayerFile(const char* fromCp932, const char* toCp932, SWriteCause* cause, std::string* outside);

// Whether the player's file with this name (code page 932) is a regular file
// without its owner's write bit, one that WriteFileAtomically keeps.
bool IsReadOnlyPlayerFile(const char* nameCp932);

// Whether the last steps of a write run on the writer thread (the program
// switches it on); off (the default), every write is whole when
// WriteFileAtomically returns.
void SetBackgroundWrites(bool on);
bool BackgroundWrites();

// Runs the late reports of the writes that failed on the writer thread since
// the last call; the frame routine calls it once a frame.
void ReportFinishedWrites();
// Waits until every pending write has ended, then runs the late reports.
void FinishPendingWrites();

}  // namespace tsumugi
