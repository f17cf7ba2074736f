// The player name buffers live with the text machinery that inserts them.
#pragma once

#include "text/PlayerNames.h"
