// The shape effects whose every value runs along a curve from its value at frame 0 to its value at the last
// frame and stays there afterwards. Word 0 holds the frames (20); words 1 .. n the values at the last frame;
// then, group by group, the values of the group at frame 0 (each defaulting to its value at the last frame)
// followed by the group's curve type and period (0, 0).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectGeoCurved : public CCommonEffect {
 public:
  static constexpr int32_t kMaxValues = 16;
  // The values at the record's frame, index k for value word k (index 0 unused).
  using SValues = std::array<int32_t, kMaxValues + 1>;

 protected:
  // groups: the value words of each curve, in the order of their words at frame 0.
  CEffectGeoCurved(CAllEffect* owner, int32_t number, std::initializer_list<std::initializer_list<int32_t>> groups);
  // The words from the parameters: the values at the last frame with their defaults, then the groups.
  int StartCurved(CLayerRecord& record, int32_t count, const int32_t* params,
                  std::initializer_list<int32_t> lastValues);
  // Every value at the record's frame, group by group.
  SValues ValuesAt(const CLayerRecord& record) const;

  int32_t number_;

 private:
  std::vector<std::vector<int32_t>> groups_;
};

}  // namespace tsumugi
