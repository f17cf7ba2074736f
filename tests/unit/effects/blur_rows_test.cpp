// The vector forms of the blur row kernels give the reference's bits on random
// rows: every length up to 70, every start alignment, spans 1..256, counts that
// change at the edges and windows without pixels (or, for the character blur,
// without mask). The rows are allocated to
// their exact length, so a read or write past one is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "effects/library/BlurRows.h"

namespace tsumugi::blurfx {
namespace {

// Checks the vector kernels against the plain reference on generated rows. A test takes the kernel
// tables from VectorForms, draws its input from the fixture's generator, gives the reference and
// the vector form equal copies and compares the whole buffers. Rows start `at` elements into their
// buffers, so the comparison also shows a write before the row's start. Scratch rows are working
// space and are not compared.
struct SForm {
  const char* name;
  const SRowKernels* kernels;
};

// A table that comes back null is left out. With neither form present the list is empty, so the
// test loops don't run and the tests pass without comparing anything.
std::vector<SForm> VectorForms() {
  std::vector<SForm> forms;
  if (const SRowKernels* k = Sse2Kernels()) forms.push_back({"sse2", k});
  if (const SRowKernels* k = Avx2Kernels()) forms.push_back({"avx2", k});
  return forms;
}

// Small spans, and lengths on and beside powers of two, where a loop over whole vectors changes to
// its remainder.
const int64_t kSpans[] = {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33, 64, 255, 256};

// GoogleTest builds a new fixture for each test, so the generator starts from the same seed
// whichever tests ran before. The forms share one stream of numbers, so the second form sees other
// rows than the first.
class BlurRows : public ::testing::Test {
 protected:
  std::mt19937_64 rng{20261220};
  // Both ends are included.
  int64_t Pick(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); }
  uint32_t Pixel() { return static_cast<uint32_t>(rng()); }
  std::vector<uint32_t> Pixels(int64_t n) {
    std::vector<uint32_t> v(n);
    for (auto& p : v) p = Pixel();
    return v;
  }
  // Mask values in runs of none, of full and at random.
  std::vector<uint8_t> Mask(int64_t n) {
    std::vector<uint8_t> m(n);
    // The inner loop moves c. A run is at least 1 long, so the outer loop ends, and min cuts the
    // last run at n.
    for (int64_t c = 0; c < n;) {
      const int64_t run = Pick(1, 40), kind = Pick(0, 2);
      for (int64_t e = std::min(n, c + run); c < e; ++c) m[c] = kind == 0 ? 0 : kind == 1 ? 255 : Pick(0, 255);
    }
    return m;
  }
  // Column sums whose lane 3 counts pixels: runs of one count (a window
  // inside them sees equal counts), runs of none (windows without pixels)
  // and counts changing column by column, as at the edges of an area.
  std::vector<uint64_t> CountedSums(int64_t n) {
    std::vector<uint64_t> v(n);
    for (int64_t c = 0; c < n;) {
      const int64_t run = Pick(1, 80), kind = Pick(0, 3);
      const uint64_t count = static_cast<uint64_t>(Pick(1, 16));
      for (int64_t e = std::min(n, c + run); c < e; ++c) {
        // Kind 0 gives columns without pixels, kind 1 one count for the whole run, kind 2 a new
        // count of 0..16 per column, kind 3 any 16-bit count.
        const uint64_t k = kind == 0 ? 0 : kind == 1 ? count : kind == 2 ? Pick(0, 16) : Pick(0, 65535);
        // The low 48 bits are random and the count fills bits 48..63: a count of 3 adds
        // 0x0003000000000000. Counts stay within 65535, so the shift loses nothing.
        v[c] = (rng() & 0xFFFFFFFFFFFFull) | k << 48;
      }
    }
    return v;
  }
};

// The first window's sum as the blurs give it: the plain sum of its columns.
uint64_t FirstSum(const uint64_t* sums, int64_t span) {
  // Whole 64-bit words are added, so a carry out of one lane goes into the next. Both kernels are
  // handed the same sum. The caller must supply at least span columns.
  uint64_t s = 0;
  for (int64_t c = 0; c < span; ++c) s += sums[c];
  return s;
}

TEST_F(BlurRows, LaneSumsMatchTheReference) {
  for (const SForm& form : VectorForms()) {
    for (int64_t n = 0; n <= 70; ++n) {
      for (int64_t at = 0; at < 4; ++at) {
        SCOPED_TRACE(testing::Message() << form.name << " n " << n << " at " << at);
        const std::vector<uint32_t> in = Pixels(at + n), out = Pixels(at + n);
        // Random starting sums let lanes wrap around in both directions, so carries and borrows
        // have to match the reference too.
        std::vector<uint64_t> start(at + n);
        for (auto& s : start) s = rng();
        for (int sign : {1, -1}) {
          for (bool counted : {false, true}) {
            std::vector<uint64_t> want = start, got = start;
            ReferenceKernels().addLanes(want.data() + at, in.data() + at, n, sign, counted);
            form.kernels->addLanes(got.data() + at, in.data() + at, n, sign, counted);
            EXPECT_EQ(got, want) << "AddLanes sign " << sign << " counted " << counted;
          }
        }
        // Fresh copies, so moveLanes is judged apart from the addLanes calls above.
        std::vector<uint64_t> want = start, got = start;
        ReferenceKernels().moveLanes(want.data() + at, in.data() + at, out.data() + at, n);
        form.kernels->moveLanes(got.data() + at, in.data() + at, out.data() + at, n);
        EXPECT_EQ(got, want) << "MoveLanes";
      }
    }
  }
}

TEST_F(BlurRows, CountedRowsMatchTheReference) {
  for (const SForm& form : VectorForms()) {
    for (int64_t n = 0; n <= 70; ++n) {
      for (int64_t at = 0; at < 4; ++at) {
        for (int64_t span : kSpans) {
          SCOPED_TRACE(testing::Message() << form.name << " n " << n << " at " << at << " span " << span);
          // Exactly the columns the row's windows reach.
          const std::vector<uint64_t> sums = CountedSums(n > 0 ? at + n + span - 1 : at);
          const uint64_t* s = sums.data() + at;
          // With n 0 the buffer holds only the `at` leading elements, and FirstSum would read past
          // its end.
          const uint64_t sum = n > 0 ? FirstSum(s, span) : 0;
          const std::vector<uint32_t> screen = Pixels(at + n), kept = Pixels(at + n);
          std::vector<uint32_t> wantScreen = screen, wantKept = kept, gotScreen = screen, gotKept = kept;
          ReferenceKernels().countedRow(wantScreen.data() + at, wantKept.data() + at, s, n, span, sum);
          form.kernels->countedRow(gotScreen.data() + at, gotKept.data() + at, s, n, span, sum);
          EXPECT_EQ(gotScreen, wantScreen);
          EXPECT_EQ(gotKept, wantKept);
          gotScreen = screen;
          // Without a kept row the screen must come out the same as with one, so the earlier
          // wantScreen still serves.
          form.kernels->countedRow(gotScreen.data() + at, nullptr, s, n, span, sum);
          EXPECT_EQ(gotScreen, wantScreen) << "without a kept row";
        }
      }
    }
  }
}

TEST_F(BlurRows, ScaledRowsMatchTheReference) {
  for (const SForm& form : VectorForms()) {
    for (int32_t w = 1; w <= 70; ++w) {
      for (int64_t at = 0; at < 4; ++at) {
        for (int64_t span : kSpans) {
          // The window can't be wider than the row. This keeps w - u + 1 at 1 or more, so the
          // starts below are never negative.
          const int32_t u = static_cast<int32_t>(std::min<int64_t>(span, w));
          SCOPED_TRACE(testing::Message() << form.name << " w " << w << " at " << at << " u " << u);
          // The full-screen blur's starts, and starts that stay or step at random.
          for (bool spread : {true, false}) {
            std::vector<int32_t> starts(at + w);
            int32_t* st = starts.data() + at;
            for (int32_t i = 0; i < w; ++i) {
              // A start repeats the one before it about one time in four and otherwise moves on by
              // one column.
              const int32_t step = i == 0 ? 0 : st[i - 1] + (Pick(0, 3) > 0);
              // For w 10 and u 4 the last start is 9 * 7 / 10 = 6, so the last window covers
              // columns 6..9 and ends with the row.
              st[i] = spread ? static_cast<int32_t>(int64_t{i} * (w - u + 1) / w) : step;
            }
            // Starts never decrease, so the last window reaches furthest and sets the number of
            // columns.
            std::vector<uint64_t> sums(at + st[w - 1] + u);
            for (auto& c : sums) c = rng();
            const uint64_t* s = sums.data() + at;
            // About a quarter of the rows use the factor belonging to u, the others any 16-bit
            // factor.
            const uint32_t f = Pick(0, 3) == 0 ? CountFactor(u) : static_cast<uint32_t>(Pick(0, 65535));
            // Window positions run from 0 to st[w - 1], which makes st[w - 1] + 1 of them; the
            // scratch row has eight entries more.
            std::vector<uint32_t> scratch(st[w - 1] + 9);
            const std::vector<uint32_t> row = Pixels(at + w);
            std::vector<uint32_t> want = row, got = row;
            ReferenceKernels().scaledRow(want.data() + at, s, st, w, u, FirstSum(s, u), f, scratch.data());
            form.kernels->scaledRow(got.data() + at, s, st, w, u, FirstSum(s, u), f, scratch.data());
            EXPECT_EQ(got, want) << (spread ? "spread" : "random") << " starts, f " << f;
          }
        }
      }
    }
  }
}

TEST_F(BlurRows, PuttingTheKeptRowMatchesTheReference) {
  for (const SForm& form : VectorForms()) {
    for (int64_t n = 0; n <= 70; ++n) {
      for (int64_t at = 0; at < 4; ++at) {
        SCOPED_TRACE(testing::Message() << form.name << " n " << n << " at " << at);
        // Skipped pixels in runs and alone, beside drawn ones and near misses.
        std::vector<uint32_t> kept = Pixels(at + n);
        for (auto& k : kept) {
          const int64_t kind = Pick(0, 3);
          // Kinds 2 and 3 keep a random colour with the top byte cleared.
          k = kind == 0 ? kSkipped : kind == 1 ? (kSkipped | static_cast<uint32_t>(Pick(1, 255))) : k & 0x00FFFFFFu;
        }
        const std::vector<uint32_t> screen = Pixels(at + n);
        std::vector<uint32_t> want = screen, got = screen;
        ReferenceKernels().putKept(want.data() + at, kept.data() + at, n);
        form.kernels->putKept(got.data() + at, kept.data() + at, n);
        EXPECT_EQ(got, want);
      }
    }
  }
}

TEST_F(BlurRows, CharacterBlurKernelsMatchTheReference) {
  for (const SForm& form : VectorForms()) {
    for (int64_t n = 0; n <= 70; ++n) {
      for (int64_t at = 0; at < 4; ++at) {
        SCOPED_TRACE(testing::Message() << form.name << " n " << n << " at " << at);
        const std::vector<uint32_t> in = Pixels(at + n), out = Pixels(at + n);
        const std::vector<uint8_t> inMask = Mask(at + n), outMask = Mask(at + n);
        // Each column has four 32-bit sums, hence the factor 4 in sizes and offsets.
        std::vector<uint32_t> start(4 * (at + n));
        for (auto& s : start) s = static_cast<uint32_t>(rng());
        for (bool add : {true, false}) {
          std::vector<uint32_t> want = start, got = start;
          ReferenceKernels().addWeighted(want.data() + 4 * at, in.data() + at, inMask.data() + at, n, add);
          form.kernels->addWeighted(got.data() + 4 * at, in.data() + at, inMask.data() + at, n, add);
          EXPECT_EQ(got, want) << "addWeighted add " << add;
        }
        std::vector<uint32_t> want = start, got = start;
        ReferenceKernels().moveWeighted(want.data() + 4 * at, in.data() + at, inMask.data() + at, out.data() + at,
                                        outMask.data() + at, n);
        form.kernels->moveWeighted(got.data() + 4 * at, in.data() + at, inMask.data() + at, out.data() + at,
                                   outMask.data() + at, n);
        EXPECT_EQ(got, want) << "moveWeighted";
        // Rows over columns that sum v picture rows, the window's area at most 256.
        for (int64_t span : kSpans) {
          // Keeps span * v within 256: span 33 allows v up to 7, an area of 231, while spans 255
          // and 256 allow only one row.
          const int64_t v = Pick(1, std::max<int64_t>(1, 256 / span)), columns = n > 0 ? n + span - 1 : 0;
          // The sums start at zero and are filled by the reference's addWeighted, so both forms
          // get column sums that real rows can produce.
          std::vector<uint32_t> sums(4 * (at + columns));
          uint32_t* c = sums.data() + 4 * at;
          for (int64_t r = 0; r < v; ++r)
            ReferenceKernels().addWeighted(c, Pixels(columns).data(), Mask(columns).data(), columns, true);
          uint32_t first[4] = {0, 0, 0, 0};
          // With n 0 there are no columns and the first window stays zero; otherwise columns is at
          // least span and the window is complete.
          for (int64_t x = 0; x < std::min(span, columns); ++x)
            for (int k = 0; k < 4; ++k) first[k] += c[4 * x + k];
          // Areas 1 and 2 would give 65536 and 32768 and are cut to 32767, the largest signed
          // 16-bit value. Area 3 gives 21845, area 256 gives 256.
          const auto f = static_cast<uint32_t>(std::min<int64_t>(65536 / (span * v), 32767));
          const std::vector<uint32_t> screen = Pixels(at + n);
          std::vector<uint32_t> wantRow = screen, gotRow = screen;
          // c + 4 * span is the column entering after the first window and c the one leaving. The
          // last window ends on the last column, so reading an entering column after the last
          // pixel would pass the buffer's end.
          ReferenceKernels().weightedRow(wantRow.data() + at, n, first, c + 4 * span, c, f);
          form.kernels->weightedRow(gotRow.data() + at, n, first, c + 4 * span, c, f);
          EXPECT_EQ(gotRow, wantRow) << "weightedRow span " << span << " v " << v;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tsumugi::blurfx
