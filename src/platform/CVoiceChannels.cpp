/*
 * Builds the voice channel set and turns a voice command's parameter list into the eleven record
 * words of one channel.
 */
#include "platform/CVoiceChannels.h"

#include <algorithm>

namespace tsumugi {

namespace {

// A script value as a signed byte: 128 and above (of the low byte's range) count
// from -128.
int32_t SignedByte(int32_t v) { return v >= 128 ? v - 256 : v; }

}  // namespace

CVoiceChannels::CVoiceChannels(CMyDirectSound* device, const int32_t* expand)
    : CSoundChannelSet(device, kChannels, kRecords, expand, [](int32_t n) { return (n & 1) != 0; }) {}

void CVoiceChannels::SetParams(int32_t channel, int32_t number, int32_t volume, int32_t count,
                               const int32_t* parameters) {
  if (channel < 0 || channel >= kChannels) return;
  int32_t* record = GetRecord(channel);
  auto p = [&](int32_t k) { return parameters && count > k ? parameters[k] : 0; };
  record[kLoopWord] = p(3);
  record[kNumberWord] = number;
  // The sum is formed in 64 bits so that extreme values cannot overflow before the clamp: volume
  // 80 with p2 = 50 gives 130, stored as 100.
  record[kVolumeWord] = int32_t(std::clamp<int64_t>(int64_t(volume) + p(2), -100, 100));
  for (int32_t i = 0; i < 3; ++i) {
    // A parameter of 200 is stored as -56; 127 stays 127.
    record[kPositionWord + i] = SignedByte(p(4 + i));
    record[kVelocityWord + i] = SignedByte(p(8 + i));
  }
  record[kUser1Word] = p(7);
  record[kUser2Word] = p(11);
}

}  // namespace tsumugi
