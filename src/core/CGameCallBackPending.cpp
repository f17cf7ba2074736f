// The game's services whose screens are not part of the program yet. Each body
// gives the value that stands for "nothing there" (0, -1 or null) and does
// nothing else, so callers see an empty game rather than a pretended one.
#include "core/CGameCallBack.h"

namespace tsumugi {

// CG gallery blocks: filled when that screen lands.
int32_t CGameCallBack::GetCGBlockIndex(int32_t, int32_t) { return 0; }

}  // namespace tsumugi
