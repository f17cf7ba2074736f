// The music room's Fourier transform: an in-place radix-2 transform of N
// complex single-precision values (N a power of two, at least 4), scaled by
// 1/N, with its twiddle tables built once per size and kept. A table holds the
// N entries (cos, sin) of 6.28318 k / N, k = 0 .. N - 1. Tables are cached in
// three slots: one for 512 points, one for 1024 and one for any other size.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CFftTable {
 public:
  static constexpr int32_t kSlots = 32;

  CFftTable() = default;
  ~CFftTable();
  CFftTable(const CFftTable&) = delete;
  CFftTable& operator=(const CFftTable&) = delete;

  // The table for n points, made on first use (the shared slot is made again
  // for a size other than the one it holds); null for n below 4 or not a power of two.
  const float* Build(int32_t n);
  // re and im (n values each) transformed in place; nothing for a size
  // Build refuses.
  void Transform(int32_t n, float* re, float* im);
  // Frees every table.
  void Release();

 private:
  static int32_t SlotOf(int32_t n);

  int32_t built_[kSlots] = {};
  int32_t sizes_[kSlots] = {};
  std::unique_ptr<float[]> tables_[kSlots];
};

}  // namespace tsumugi
