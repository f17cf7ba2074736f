/*
 * Defines the two shared name buffers, zero-filled so both start empty.
 */
#include "core/PlayerNames.h"

namespace tsumugi {

char PlayerFamilyName[kPlayerNameSize] = {};
char PlayerGivenName[kPlayerNameSize] = {};

}  // namespace tsumugi
