// Opening the files of the game folder, the pack archive and the save folder.
// Something else in place of such a file (a FIFO, a device, a socket) must not
// hang the game in an open or a read that never ends, nor be read or written
// through, so these opens never block and take regular files only. They are
// not inherited by child processes and never make a terminal the controlling
// one. A file is never written through a symbolic link: a link (even one whose
// target is missing) at the name of a file opened for writing is refused, so
// a link a game folder ships cannot send the writes elsewhere.
#pragma once

#include <sys/types.h>

#include <cstdio>

namespace tsumugi {

// An open folder, closed when its holder goes. Files named relative to it
// stay in that very folder whatever is renamed, removed or made a link on
// the way to it meanwhile.
class CHeldFolder {
 public:
  CHeldFolder() = default;
  explicit CHeldFolder(int fd) : fd_(fd) {}
  ~CHeldFolder();
  CHeldFolder(CHeldFolder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  CHeldFolder& operator=(CHeldFolder&& other) noexcept;
  CHeldFolder(const CHeldFolder&) = delete;
  CHeldFolder& operator=(const CHeldFolder&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // A second descriptor of the same folder (not open when none is to be had).
  CHeldFolder Dup() const;

 private:
  int fd_ = -1;
};

// A file descriptor opened with open(2) flags (O_NONBLOCK, O_NOCTTY and
// O_CLOEXEC are added; O_NONBLOCK is taken off again once the file proved
// regular), or -1 with errno set. Only a regular file is accepted: a folder is
// refused with EISDIR, anything else that is not a regular file with EINVAL,
// and with O_NOFOLLOW a symbolic link with ELOOP. An entry that is no regular
// file before the open is not opened at all; one put in its place between
// that look and the open is closed again.
int OpenRegularFileDescriptor(const char* path, int flags, mode_t permissions = 0666);
// The same for a name relative to an open folder (AT_FDCWD: the working
// folder). With onlyName, a file that has other names (hard links, which may
// stand anywhere on the disk) is refused with EMLINK before anything of it is
// cut: a write in place would reach every one of them.
int OpenRegularFileDescriptorAt(int folder, const char* name, int flags, mode_t permissions = 0666,
                                bool onlyName = false);

// The same with a C mode ("rb", "wb", "ab", "r+b", ...), as a stream; null with
// errno set on failure (EINVAL for a mode that is not one). Every mode that
// writes adds O_NOFOLLOW.
FILE* OpenRegularFile(const char* path, const char* mode);
FILE* OpenRegularFileAt(int folder, const char* name, const char* mode, bool onlyName = false);

// A new, empty regular file made at the path and opened for writing ("wb"),
// as the temporary file of an atomic write needs it: whatever entry is left
// at the name (an old temporary file, a link, a FIFO) is removed first, a
// link without its target being touched, and the file is then created with
// O_EXCL and O_NOFOLLOW, so nothing that appears there meanwhile is followed
// either. A folder at the name stays (errno EISDIR). Null with errno set on
// failure.
FILE* CreateNewRegularFile(const char* path);
FILE* CreateNewRegularFileAt(int folder, const char* name);

// Why an open failed, for messages: "it is not a regular file" for the EINVAL
// these opens give a FIFO, a device or a socket, "it lies behind a link that
// leads out of the game folder" for the EXDEV of a player's file opened so
// (which such a link never reaches), else the system's text.
const char* OpenErrorText(int error);

}  // namespace tsumugi
