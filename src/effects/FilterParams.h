// The leading parameter words shared by several filter effects, stored into a
// layer record's area with their defaults, and read back when the layer draws.
#pragma once

#include <algorithm>
#include <cstdint>

#include "effects/CLayerRecord.h"
#include "effects/PercentWeight.h"

namespace tsumugi {

namespace filterparams {

inline int32_t ParamOr(int32_t count, const int32_t* params, int32_t k, int32_t def) {
  return (params != nullptr && k < count) ? params[k] : def;
}

}  // namespace filterparams

// Words 0..4 of the grey and sepia filters: 0 duration (20 frames), 1 curve
// type, 2 curve period, 3 end percent (100), 4 start percent (0).
inline void StoreWeightCurve(int32_t* w, int32_t count, const int32_t* params) {
  static constexpr int32_t kDefaults[5] = {20, 0, 0, 100, 0};
  for (int32_t k = 0; k < 5; ++k) w[k] = filterparams::ParamOr(count, params, k, kDefaults[k]);
}

// The blend weight 0..256 of a layer running a filter started by StoreWeightCurve.
inline int32_t RecordCurvedWeight(const CLayerRecord& record) {
  const int32_t* w = record.area;
  return CurvedWeight(record.frame, record.total, w[4], w[3], w[2], w[1]);
}

// Words 5..7 of the sepia filters: the tint's red, green and blue (107, 74, 43).
inline void StoreSepiaTint(int32_t* w, int32_t count, const int32_t* params) {
  w[5] = filterparams::ParamOr(count, params, 5, 107);
  w[6] = filterparams::ParamOr(count, params, 6, 74);
  w[7] = filterparams::ParamOr(count, params, 7, 43);
}

struct SSepiaTint {
  int32_t red;
  int32_t green;
  int32_t blue;
};

// The tint is a colour: the blend's products hold only channel values.
inline SSepiaTint SepiaTintOf(const int32_t* w) {
  return {std::clamp(w[5], 0, 255), std::clamp(w[6], 0, 255), std::clamp(w[7], 0, 255)};
}

// Words 0..3 of the colour effects: 0 duration (20 frames), 1..3 red, green
// and blue (green and blue repeat the channel before when absent).
inline void StoreDurationColour(int32_t* w, int32_t count, const int32_t* params, int32_t redDefault) {
  w[0] = filterparams::ParamOr(count, params, 0, 20);
  w[1] = filterparams::ParamOr(count, params, 1, redDefault);
  w[2] = filterparams::ParamOr(count, params, 2, w[1]);
  w[3] = filterparams::ParamOr(count, params, 3, w[2]);
}

// Words 0..5 of the fades and the light: words 0..3 as above, then 4 curve
// type and 5 curve period.
inline void StoreColourCurve(int32_t* w, int32_t count, const int32_t* params, int32_t redDefault) {
  StoreDurationColour(w, count, params, redDefault);
  w[4] = filterparams::ParamOr(count, params, 4, 0);
  w[5] = filterparams::ParamOr(count, params, 5, 0);
}

}  // namespace tsumugi
