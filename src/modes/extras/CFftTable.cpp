/*
 * Transforms complex samples in place: Transform gets its cosine and sine table from Build,
 * reorders the input by reversed index bits, then combines blocks of doubling size, which leaves
 * the result in natural order. The exponent's sign is positive.
 */
#include "modes/extras/CFftTable.h"

#include <cmath>
#include <utility>

namespace tsumugi {
namespace {

constexpr float kTwoPi = 6.28318f;

bool IsPowerOfTwo(int32_t n) { return n >= 4 && (n & (n - 1)) == 0; }

}  // namespace

CFftTable::~CFftTable() { Release(); }

int32_t CFftTable::SlotOf(int32_t n) {
  if (n == 512) return 0;
  if (n == 1024) return 1;
  return 2;
}

const float* CFftTable::Build(int32_t n) {
  if (!IsPowerOfTwo(n)) return nullptr;
  const int32_t slot = SlotOf(n);
  // Sizes other than 512 and 1024 share a slot, so building another such size frees the table an
  // earlier pointer refers to.
  if (built_[slot] && sizes_[slot] == n) return tables_[slot].get();
  tables_[slot] = std::make_unique<float[]>(static_cast<size_t>(n) * 2);
  float* table = tables_[slot].get();
  for (int32_t k = 0; k < n; ++k) {
    const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(n);
    table[2 * k] = std::cos(angle);
    table[2 * k + 1] = std::sin(angle);
  }
  built_[slot] = 1;
  sizes_[slot] = n;
  return table;
}

void CFftTable::Transform(int32_t n, float* re, float* im) {
  const float* table = Build(n);
  if (!table || !re || !im) return;
  // Bit-reversal permutation.
  int32_t j = 0;
  for (int32_t i = 1; i < n - 1; ++i) {
    int32_t bit = n / 2;
    j ^= bit;
    while (j < bit) {
      bit /= 2;
      j ^= bit;
    }
    // Swapping only when i is below j exchanges a pair once; a second swap would undo it. For n =
    // 8 these are 1 with 4 and 3 with 6.
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
  }
  // The stages: every block of a stage takes one twiddle, the next from a
  // bit-reversed counter.
  for (int32_t h = 1; h < n; h *= 2) {
    // For n = 8 the first stage's four blocks take table entries 0, 2, 1 and 3.
    int32_t t = 0;
    for (int32_t start = 0; start < n; start += 2 * h) {
      const float wr = table[2 * t], wi = table[2 * t + 1];
      for (int32_t k = 0; k < h; ++k) {
        const int32_t a = start + k, b = a + h;
        // Taken before the sums overwrite re[a] and im[a].
        const float dr = re[a] - re[b], di = im[a] - im[b];
        re[a] += re[b];
        im[a] += im[b];
        re[b] = wr * dr - wi * di;
        im[b] = wr * di + wi * dr;
      }
      int32_t bit = n / 4;
      t ^= bit;
      while (t < bit) {
        bit /= 2;
        t ^= bit;
      }
    }
  }
  const float scale = 1.0f / static_cast<float>(n);
  for (int32_t i = 0; i < n; ++i) {
    re[i] *= scale;
    im[i] *= scale;
  }
}

void CFftTable::Release() {
  for (int32_t s = 0; s < kSlots; ++s) {
    tables_[s].reset();
    built_[s] = 0;
    sizes_[s] = 0;
  }
}

}  // namespace tsumugi
