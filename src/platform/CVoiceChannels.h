// The 4 voice channels: the odd channels (1 and 3) have 3D buffers, the even ones
// pan buffers. Eight parameter records are kept (the save stores all of them);
// the channels use the first four. The expand values come from
// "scriptVoiceExpand1" to "scriptVoiceExpand4".
#pragma once

#include "platform/CSoundChannelSet.h"

namespace tsumugi {

class CVoiceChannels : public CSoundChannelSet {
 public:
  static constexpr int32_t kChannels = 4;
  static constexpr int32_t kRecords = 8;
  // expand: 4 values (null: all 0).
  CVoiceChannels(CMyDirectSound* device, const int32_t* expand);

  // Fills the channel's record from a voice command's parameters; parameter k
  // counts only when count > k, else it is 0: word 0 := p3, word 1 := number,
  // word 2 := volume + p2 clamped to -100..100, words 3-5 := p4-p6 and 7-9 :=
  // p8-p10 as signed bytes (128 and above less 256), word 6 := p7, word 10 := p11.
  void SetParams(int32_t channel, int32_t number, int32_t volume, int32_t count, const int32_t* parameters);
};

}  // namespace tsumugi
