#include "app/Entry.h"

namespace tsumugi {

int RunGame(const char*) { return 0; }

}  // namespace tsumugi
