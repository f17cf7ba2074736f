// The program-wide copy-mode switch of the button set-ups: the game sets it to 1
// when its setup list's "notSrcCopyFlagEnable" is on; button set-ups read it when
// they load.
#pragma once

#include <cstdint>

namespace tsumugi {

extern int32_t TheButtonCopyMode;

}  // namespace tsumugi
