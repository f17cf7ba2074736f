/*
 * Keeps the word layout and curve evaluation shared by the curved shapes. StartCurved writes the
 * words in an order set by the groups, and ValuesAt walks the same groups to find them again, so
 * the two must change together.
 */
#include "effects/library/CEffectGeoCurved.h"

namespace tsumugi {

CEffectGeoCurved::CEffectGeoCurved(CAllEffect* owner, int32_t number,
                                   std::initializer_list<std::initializer_list<int32_t>> groups)
    : CCommonEffect(owner), number_(number) {
  for (const auto& group : groups) groups_.emplace_back(group);
}

int CEffectGeoCurved::StartCurved(CLayerRecord& record, int32_t count, const int32_t* params,
                                  std::initializer_list<int32_t> lastValues) {
  int32_t* w = record.area;
  int32_t k = 0;
  w[k] = Param(count, params, k, 20);
  for (int32_t value : lastValues) {
    ++k;
    w[k] = Param(count, params, k, value);
  }
  for (const auto& group : groups_) {
    for (int32_t value : group) {
      ++k;
      // The value at the last frame is already stored, so an omitted start value means no change.
      w[k] = Param(count, params, k, w[value]);
    }
    for (int32_t curve = 0; curve < 2; ++curve) {
      ++k;
      w[k] = Param(count, params, k, 0);
    }
  }
  StartRecord(record, number_, w[0]);
  return 1;
}

CEffectGeoCurved::SValues CEffectGeoCurved::ValuesAt(const CLayerRecord& record) const {
  const int32_t* w = record.area;
  SValues values{};
  // Start values begin after the last-frame values, whose count is taken from the group sizes, so
  // each value must belong to exactly one group. Eight values put the first group at word 9.
  int32_t k0 = 1;
  for (const auto& group : groups_) k0 += static_cast<int32_t>(group.size());
  for (const auto& group : groups_) {
    // Found before the loop, because k0 advances with each value.
    const int32_t type = k0 + static_cast<int32_t>(group.size());
    for (int32_t value : group) {
      values[value] = GetCurveValue(record.frame, record.total, w[k0], w[value], w[type + 1], w[type]);
      ++k0;
    }
    k0 += 2;
  }
  return values;
}

}  // namespace tsumugi
