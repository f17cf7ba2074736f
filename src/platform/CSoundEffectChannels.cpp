/*
 * Builds a channel set of eight, asking for 3D buffers from channel 4 up.
 */
#include "platform/CSoundEffectChannels.h"

namespace tsumugi {

CSoundEffectChannels::CSoundEffectChannels(CMyDirectSound* device, const int32_t* expand)
    : CSoundChannelSet(device, kChannels, kChannels, expand, [](int32_t n) { return n > 3; }) {}

}  // namespace tsumugi
