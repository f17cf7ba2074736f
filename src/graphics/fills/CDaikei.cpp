#include "graphics/fills/CDaikei.h"

namespace tsumugi {

CDaikei* TheDaikei = nullptr;

}  // namespace tsumugi
