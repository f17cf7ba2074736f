/*
 * Keeps volume levels in memory and can undo the changes made to them. The first set through the
 * game's interface saves the current levels as the original, later sets leave that copy alone, and
 * Restore puts it back and clears the mark so the next set saves afresh. The test's own setters
 * replace the state and drop the mark, so their levels become the new baseline.
 */
#include "host/headless/InProcessSystemVolume.h"

#include <algorithm>

namespace tsumugi {

CInProcessSystemVolume::CInProcessSystemVolume() {
  SetLine(ESystemVolumeLine::kSpeakers, {kSystemVolumeMax, kSystemVolumeMax});
  SetLine(ESystemVolumeLine::kWaveOut, {kSystemVolumeMax, kSystemVolumeMax});
}

CInProcessSystemVolume::SLine* CInProcessSystemVolume::Find(ESystemVolumeLine line) {
  const int i = static_cast<int>(line);
  // A value outside the table gives null, which the callers treat like a line that is not there.
  return i >= 0 && i < kSystemVolumeLineCount ? &lines_[i] : nullptr;
}

const CInProcessSystemVolume::SLine* CInProcessSystemVolume::Find(ESystemVolumeLine line) const {
  const int i = static_cast<int>(line);
  return i >= 0 && i < kSystemVolumeLineCount ? &lines_[i] : nullptr;
}

bool CInProcessSystemVolume::HasLine(ESystemVolumeLine line) {
  const SLine* l = Find(line);
  return l && l->present;
}

int CInProcessSystemVolume::Channels(ESystemVolumeLine line) {
  const SLine* l = Find(line);
  return l && l->present ? static_cast<int>(l->levels.size()) : 0;
}

bool CInProcessSystemVolume::GetLevels(ESystemVolumeLine line, uint32_t* levels, int count) {
  const SLine* l = Find(line);
  if (!l || !l->present || !levels || count < 0) return false;
  // Copies no more than the caller has room for; a count above the number of channels leaves the
  // remaining entries untouched.
  const size_t n = std::min(l->levels.size(), static_cast<size_t>(count));
  std::copy(l->levels.begin(), l->levels.begin() + static_cast<std::ptrdiff_t>(n), levels);
  return true;
}

bool CInProcessSystemVolume::SetLevel(ESystemVolumeLine line, uint32_t level) {
  SLine* l = Find(line);
  if (!l || !l->present) return false;
  // Saved only on the first change: levels set from 100 to 50 and then to 20 still restore to 100.
  if (!l->changed) {
    l->original = l->levels;
    l->changed = true;
  }
  // One level goes to all channels, so a left and right difference is lost until Restore.
  std::fill(l->levels.begin(), l->levels.end(), std::min(level, kSystemVolumeMax));
  ++setCount_;
  return true;
}

bool CInProcessSystemVolume::GetEndpointLevel(float* scalar) {
  if (!endpoint_.present || !scalar) return false;
  *scalar = endpoint_.level;
  return true;
}

bool CInProcessSystemVolume::SetEndpointLevel(float scalar) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!endpoint_.present || !(scalar >= 0.0f && scalar <= 1.0f)) return false;
  if (!endpoint_.changed) {
    endpoint_.original = endpoint_.level;
    endpoint_.changed = true;
  }
  endpoint_.level = scalar;
  ++setCount_;
  return true;
}

void CInProcessSystemVolume::Restore() {
  for (SLine& l : lines_) {
    if (!l.changed) continue;
    l.levels = l.original;
    l.changed = false;
  }
  if (endpoint_.changed) {
    endpoint_.level = endpoint_.original;
    endpoint_.changed = false;
  }
}

void CInProcessSystemVolume::SetLine(ESystemVolumeLine line, std::vector<uint32_t> levels) {
  SLine* l = Find(line);
  if (!l) return;
  l->present = true;
  l->levels = std::move(levels);
  // An original saved earlier no longer applies, so Restore will not overwrite these levels.
  l->changed = false;
}

void CInProcessSystemVolume::RemoveLine(ESystemVolumeLine line) {
  // Resetting the whole entry also clears the changed mark, so Restore cannot bring the line back.
  if (SLine* l = Find(line)) *l = SLine{};
}

void CInProcessSystemVolume::SetEndpoint(bool present, float level) {
  endpoint_ = SEndpoint{};
  endpoint_.present = present;
  endpoint_.level = level;
}

std::vector<uint32_t> CInProcessSystemVolume::Levels(ESystemVolumeLine line) const {
  const SLine* l = Find(line);
  return l && l->present ? l->levels : std::vector<uint32_t>{};
}

}  // namespace tsumugi
