#include "ui/CopyMode.h"

namespace tsumugi {

int32_t TheButtonCopyMode = 0;

}  // namespace tsumugi
