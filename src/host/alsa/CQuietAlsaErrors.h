// While one lives, the ALSA library keeps its error lines to itself: opening a
// device or a mixer that is not there makes it print to stderr, where the
// caller reports the failure in its own words. Main thread only; not nested
// with another handler of the library's errors.
#pragma once

namespace tsumugi {

class CQuietAlsaErrors {
 public:
  CQuietAlsaErrors();
  ~CQuietAlsaErrors();
  CQuietAlsaErrors(const CQuietAlsaErrors&) = delete;
  CQuietAlsaErrors& operator=(const CQuietAlsaErrors&) = delete;
};

}  // namespace tsumugi
