// A player's file that stands in its place but could not be read: a file
// without read permission, a folder, a FIFO or a device, a loop of links, a
// disk that gave an I/O error, one that lies behind a link leading out of the
// game folder (which is never followed). Its owner goes on with defaults in
// memory, and no save of the session writes over it, so the file stays byte
// for byte as the player has it. Only a missing file is one the game starts
// anew.
//
// A file that was read but that its owner may not write (the player made it
// read-only) is kept in the same way: read as it stands, never written over.
// So is one whose copy is to be kept aside before it is written over (a
// damaged file, a backup) when no whole copy could be made.
#pragma once

#include <string>
#include <string_view>

#include "data/AtomicFile.h"

namespace tsumugi {

class CUnreadableFile {
 public:
  // Takes the outcome of a read of the file (code page 932 name): error 0 (it
  // was read) or that of a missing file clears the mark, unless the file read
  // is read-only; any other errno marks the file. A marked file is told to the
  // player (which file, and why it is kept), in a box when tellPlayer is set
  // (always on stderr). True when marked. A read-only file that the game
  // writes only on the player's own request (a chart layout, saved from the
  // edit mode) is told then, by LeaveOutSave, not when it is read: a game
  // copied read-only from its disc would otherwise tell every layout it reads.
  bool Note(std::string_view nameCp932, int error, bool tellPlayer = true, bool tellReadOnlyNow = true);
  // Marks the file (code page 932 name) as one that no whole copy could be
  // kept of as copyCp932, for the cause given (ASCII): it is told to the
  // player in the box, and the cause on stderr.
  void NoteNotKept(std::string_view nameCp932, std::string_view copyCp932, const SWriteCause& cause);
  bool IsMarked() const { return error_ != 0 || readOnly_ || notKept_; }
  // Before a save of the file: true when it is marked, the save is then to be
  // left out; says so on stderr (and, for a read-only file not yet told,
  // in the box).
  bool LeaveOutSave() const;

 private:
  std::string name_;
  int error_ = 0;
  bool readOnly_ = false;
  bool notKept_ = false;
  mutable bool readOnlyTold_ = false;  // set by the save that tells it
};

}  // namespace tsumugi
