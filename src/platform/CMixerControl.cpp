#include "platform/CMixerControl.h"

#include <algorithm>
#include <vector>

#include "host/Host.h"

namespace tsumugi {
namespace {

constexpr ESystemVolumeLine kSourceLines[] = {ESystemVolumeLine::kSynthesizer, ESystemVolumeLine::kWaveOut,
                                              ESystemVolumeLine::kCompactDisc};

int32_t PercentToLevel(int32_t percent) {
  return static_cast<int32_t>(int64_t{percent} * int64_t{kSystemVolumeMax} / 100);
}

}  // namespace

CMixerControl::CMixerControl(int32_t masterVolumeFlag)
    : volume_(Host().systemVolume), masterVolumeFlag_(masterVolumeFlag) {
  Construct();
}

CMixerControl::CMixerControl(int32_t masterVolumeFlag, ISystemVolume* volume)
    : volume_(volume), masterVolumeFlag_(masterVolumeFlag) {
  Construct();
}

void CMixerControl::Construct() {
  oldSystem_ = volume_ && volume_->HasEndpoint() ? 0 : 1;
  for (int i = 0; i < kSystemVolumeLineCount; ++i) {
    const auto line = static_cast<ESystemVolumeLine>(i);
    if (!volume_ || !volume_->HasLine(line)) continue;
    found_[i] = 1;
    channels_[i] = volume_->Channels(line);
  }
  for (int i = 0; i < kSystemVolumeLineCount; ++i) {
    if (found_[i]) levels_[i] = GetLineVolume(static_cast<ESystemVolumeLine>(i));
  }
}

int32_t CMixerControl::GetLineVolume(ESystemVolumeLine line) {
  if (!volume_) return 0;
  const int32_t count = channels_[Index(line)];
  if (count <= 0) return 0;
  std::vector<uint32_t> values(static_cast<size_t>(count), 0);
  if (!volume_->GetLevels(line, values.data(), count)) return 0;
  int64_t sum = 0;
  for (uint32_t v : values) sum += v;
  return static_cast<int32_t>(sum / count);
}

void CMixerControl::SetLineVolume(ESystemVolumeLine line, int32_t value) {
  if (!volume_) return;
  volume_->SetLevel(line, static_cast<uint32_t>(std::clamp<int32_t>(value, 0, kSystemVolumeMax)));
}

void CMixerControl::SetWaveVolume(int32_t value, int32_t raw) {
  if (!found_[Index(ESystemVolumeLine::kWaveOut)]) return;
  SetLineVolume(ESystemVolumeLine::kWaveOut, raw ? value : PercentToLevel(value));
}

void CMixerControl::SetMasterVolume(int32_t value, int32_t raw) {
  if (!found_[Index(ESystemVolumeLine::kSpeakers)]) return;
  int32_t x = raw ? value : PercentToLevel(value);
  if (masterVolumeFlag_ && !oldSystem_) {
    float current = 0.0f;
    if (volume_->GetEndpointLevel(&current)) {
      const float share = static_cast<float>(x) / 65535.0f;
      if (current < share) {
        // The endpoint rises to the level; the line goes to full.
        volume_->SetEndpointLevel(share);
        x = kSystemVolumeMax;
      } else if (current == 0.0f) {
        x = 0;
      } else {
        // The endpoint stays; the line takes the share it cannot give.
        const float scaled = share * 65535.0f / current;
        x = scaled >= 65535.0f ? int32_t{kSystemVolumeMax} : scaled <= 0.0f ? 0 : static_cast<int32_t>(scaled);
      }
    }
  }
  SetLineVolume(ESystemVolumeLine::kSpeakers, x);
}

void CMixerControl::RestoreVolumes() {
  for (ESystemVolumeLine line : kSourceLines) {
    if (found_[Index(line)]) SetLineVolume(line, levels_[Index(line)]);
  }
  if (found_[Index(ESystemVolumeLine::kSpeakers)]) SetMasterVolume(levels_[Index(ESystemVolumeLine::kSpeakers)], 1);
  // The recorded levels are channel averages, and a master level may have
  // raised the endpoint: the system volume puts back what it held itself, so
  // each channel gets its own level again and the endpoint its scalar.
  if (volume_) volume_->Restore();
}

}  // namespace tsumugi
