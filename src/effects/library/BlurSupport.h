// What the three box blurs share: their parameters and the kernel size a frame uses.
#pragma once

#include <cstdint>

#include "effects/CLayerRecord.h"

namespace tsumugi::blurfx {

// Words 0 frames (20), 1 kernel width (8), 2 kernel height (8), 3 to % (100),
// 4 from % (= 3), 5 curve type, 6 period, 7 odd sizes; with words = 9 also
// 8 extend the bottom row. Width and height 1..256 with an area of at most 256
// pixels, percents 0..100, the period at least 0.
void StartBlur(CLayerRecord& record, int32_t count, const int32_t* params, int32_t words);
// The kernel width u and height v of the record's current frame.
void KernelSize(const CLayerRecord& record, int32_t* u, int32_t* v);

}  // namespace tsumugi::blurfx
