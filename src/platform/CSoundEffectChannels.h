// The 8 sound-effect channels: channels 0-3 have pan buffers, 4-7 3D buffers
// (which behave as 3D only when the device runs with 3D). The expand values come
// from "scriptSoundExpand1" to "scriptSoundExpand8" and are kept for the game.
#pragma once

#include "platform/CSoundChannelSet.h"

namespace tsumugi {

class CSoundEffectChannels : public CSoundChannelSet {
 public:
  static constexpr int32_t kChannels = 8;
  // expand: 8 values (null: all 0).
  CSoundEffectChannels(CMyDirectSound* device, const int32_t* expand);
};

}  // namespace tsumugi
