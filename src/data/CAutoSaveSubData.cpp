/*
 * Turns the name of an automatic save-data object into its kind number, folding only the ASCII
 * letters so that the result does not depend on the locale.
 */
#include "data/CAutoSaveSubData.h"

namespace tsumugi {
namespace {

bool SameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a);
    unsigned char y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
    // Both bytes are equal here, so a zero means both texts end together.
    if (!x) return true;
  }
}

}  // namespace

int32_t GetAutoSaveKind(const char* name) {
  if (!name) return -1;
  if (SameNoCase(name, "face")) return kAutoSaveKindFace;
  if (SameNoCase(name, "okikae")) return kAutoSaveKindOkikae;
  return -1;
}

}  // namespace tsumugi
