// The common picture cache: 200 pictures shared by every screen and handed out
// by number. A picture is made empty on its first request and every later
// caller of the same number gets the same picture (each screen loads its own
// button pictures into them again when it is entered). They live until the
// game's teardown frees them all.
#pragma once

#include <cstdint>

namespace tsumugi {

class CPicture;

constexpr int32_t kCommonPictureCount = 200;

// Picture number (0 ... 199; any other number counts as 0), made empty when it
// does not exist yet. The table itself is made on the first request.
CPicture* GetCommonPicture(int32_t number);
// Frees every picture made and the table; a later request starts a new table.
void ReleaseCommonPictures();
// The number of pictures made so far (for tests and the debug view).
int32_t CommonPictureCount();

// The game's hold on the cache: made at creation with an empty table (pictures
// left from an earlier game are freed), and freeing every picture when deleted.
class CCommonPictureHolder {
 public:
  CCommonPictureHolder();
  ~CCommonPictureHolder();
  CCommonPictureHolder(const CCommonPictureHolder&) = delete;
  CCommonPictureHolder& operator=(const CCommonPictureHolder&) = delete;
};

}  // namespace tsumugi
