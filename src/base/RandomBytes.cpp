/*
 * Tries two sources in turn: a getrandom loop, then, if that stops short, a new pass over
 * /dev/urandom that starts again at byte 0.
 */
#include "base/RandomBytes.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace tsumugi {

bool ReadRandomBytes(uint8_t* bytes, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = getrandom(bytes + got, size - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (got == size) return true;
  const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  got = 0;
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      // End of file returns 0 without setting errno, so it is tested first.
      break;
    }
  }
  close(fd);
  return got == size;
}

}  // namespace tsumugi
