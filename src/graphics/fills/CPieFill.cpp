/*
 * Turns a sector or a triangle into horizontal spans and paints them into the screen. The Make
 * methods compare their inputs with the stored ones, empty the table, cut the shape into bands of
 * rows and file each row through AddSpan. The Print methods only read that table: they clip the
 * box's rows once, then each span's columns. Both shapes share one table, so making one discards
 * the other, and a Make call has to come before painting.
 */
#include "graphics/fills/CPieFill.h"

#include <algorithm>
#include <cmath>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;

struct SPoint {
  int32_t x, y;
};

// The x of the edge at row y, from its first point on.
int32_t EdgeX(const CPieFill::SEdge& e, int32_t y) {
  // A flat edge would divide by 0, hence the minimum of 1. The division truncates toward zero, so
  // x leans toward the first point: from (10, 0) to (0, 4), row 1 gives 10 + (-10 / 4) = 8.
  const int64_t dy = std::max<int64_t>(int64_t{e.y1} - e.y0, 1);
  return static_cast<int32_t>(e.x0 + (int64_t{e.x1} - e.x0) * (int64_t{y} - e.y0) / dy);
}

CPieFill::SEdge Edge(SPoint from, SPoint to) { return {from.x, from.y, to.x, to.y}; }

// One channel of a blend: the screen weighs 255 - k, the colour k, each
// product divided by 256 on its own.
uint32_t BlendChannel(uint32_t screen, uint32_t colour, uint32_t k) {
  // The weights total 255 over a divisor of 256, so a channel ends at 254 at most and cannot carry
  // into its neighbour. k must not exceed 255, or 255 - k wraps.
  return screen * (255 - k) / 256 + colour * k / 256;
}

uint32_t BlendPixel(uint32_t screen, uint32_t colour, uint32_t k) {
  const uint32_t r = BlendChannel(screen >> 16 & 0xFF, colour >> 16 & 0xFF, k);
  const uint32_t g = BlendChannel(screen >> 8 & 0xFF, colour >> 8 & 0xFF, k);
  const uint32_t b = BlendChannel(screen & 0xFF, colour & 0xFF, k);
  return r << 16 | g << 8 | b;
}

// A 32-bit picture with a mask plane that covers its size.
bool MaskedPicture(const CPicture* p) {
  if (!p || !p->loaded || p->indexed || !p->HasPixels() || !p->hasMask || !p->mask) return false;
  if (p->width <= 0 || p->height <= 0) return false;
  // Multiplied in 64 bits so that large sides cannot wrap. A 100 x 50 picture needs a
  // pixelCapacity of 20000 (4 per pixel) and a maskCapacity of 5000.
  const int64_t count = int64_t{p->width} * p->height;
  return p->pixelCapacity >= count * 4 && p->maskCapacity >= count;
}

}  // namespace

CPieFill::CPieFill(int32_t width, int32_t rows) {
  // A refused size leaves rows_ at 0 and the table empty, the state that the Make and Print
  // methods test for.
  if (width < 2 || rows < 2 || width > kMaxSide || rows > kMaxSide) return;
  width_ = width;
  rows_ = rows;
  spans_.assign(static_cast<size_t>(rows) * 2, SSpan{});
}

CPieFill::SSpan CPieFill::Span(int32_t r, int32_t k) const {
  if (r < 0 || r >= rows_ || k < 0 || k > 1) return {};
  return spans_[static_cast<size_t>(r) * 2 + static_cast<size_t>(k)];
}

bool CPieFill::HasSpans() const {
  return std::any_of(spans_.begin(), spans_.end(), [](const SSpan& s) { return s.length > 0; });
}

void CPieFill::Empty() { std::fill(spans_.begin(), spans_.end(), SSpan{}); }

// Fills the first free slot of the row; right is exclusive, a span of no width is dropped, and so
// is a third span.
void CPieFill::AddSpan(int32_t row, int32_t left, int32_t right) {
  if (row < 0 || row >= rows_ || right - left <= 0) return;
  SSpan* pair = &spans_[static_cast<size_t>(row) * 2];
  for (int k = 0; k < 2; ++k) {
    if (pair[k].length == 0) {
      pair[k] = SSpan{left, right - left};
      return;
    }
  }
}

void CPieFill::AddEdgeSpans(int32_t first, int32_t last, const SEdge& a, const SEdge& b) {
  // The half-open row range lets neighbouring bands meet at a shared row without filing it twice,
  // which would use up the second slot and blend its pixels twice.
  for (int32_t y = first; y < last; ++y) AddSpan(y, EdgeX(a, y), EdgeX(b, y));
}

int32_t CPieFill::ArcHalfWidth(int32_t row) const {
  // Half the chord of the circle at this row, 0 beyond the circle. With 100 rows the radius is 49;
  // row 20 lies 30 above the centre, so sqrt(2401 - 900) = 38.7 gives 38.
  const int64_t q = int64_t{rows_ / 2 - 1} * (rows_ / 2 - 1);
  const int64_t d = int64_t{row} - rows_ / 2;
  return static_cast<int32_t>(std::trunc(std::sqrt(static_cast<double>(std::max<int64_t>(0, q - d * d)))));
}

void CPieFill::AddRightArcSpans(int32_t first, int32_t last, const SEdge& a) {
  for (int32_t y = first; y < last; ++y) AddSpan(y, EdgeX(a, y), width_ / 2 + ArcHalfWidth(y));
}

void CPieFill::AddLeftArcSpans(int32_t first, int32_t last, const SEdge& b) {
  for (int32_t y = first; y < last; ++y) AddSpan(y, width_ / 2 - ArcHalfWidth(y), EdgeX(b, y));
}

void CPieFill::MakeSector(int64_t end, int64_t start, int64_t whole) {
  // The key holds the raw inputs and is stored before the early return below, so repeating a call
  // with an unusable whole also stops here.
  if (kind_ == kSector && sectorStart_ == start && sectorEnd_ == end && wholeOrMaximum_ == whole) return;
  kind_ = kSector;
  sectorStart_ = start;
  sectorEnd_ = end;
  wholeOrMaximum_ = whole;
  Empty();
  if (whole <= 0 || rows_ == 0) return;

  const int32_t cx = width_ / 2;
  const int32_t cy = rows_ / 2;
  const double radius = cy - 1;
  const double a0 = static_cast<double>(start) * (2 * kPi) / static_cast<double>(whole);
  const double a1 = static_cast<double>(std::min(end, whole)) * (2 * kPi) / static_cast<double>(whole);
  // Sine drives x and cosine is subtracted from y, which puts angle 0 at the top and turns
  // clockwise because rows grow downward.
  auto point = [&](double t) {
    return SPoint{cx + static_cast<int32_t>(std::trunc(std::sin(t) * radius)),
                  cy - static_cast<int32_t>(std::trunc(std::cos(t) * radius))};
  };
  const SPoint o{cx, cy};
  // Within one quarter turn it is fixed which side is the arc and which the edge. Quarters 0 and 3
  // fill rows above cy, 1 and 2 the rows from cy down, each at most one span per row, so two slots
  // suffice.
  for (int q = 0; q < 4; ++q) {
    const double low = q * kHalfPi;
    const double high = (q + 1) * kHalfPi;
    // An end lying exactly on a quarter's start still enters it: start 0, end 1, whole 4 gets its
    // centre row cy from quarter 1.
    if (!(a0 < high) || (q >= 1 && !(a1 >= low))) continue;
    const SPoint s = point(std::clamp(a0, low, high));
    const SPoint e = point(std::clamp(a1, low, high));
    switch (q) {
      case 0:  // twelve to three o'clock
        // Above the end point's row the span runs from the start edge to the arc; below it,
        // between the two edges. The later cases follow the same split, mirrored.
        AddRightArcSpans(s.y, e.y, Edge(s, o));
        AddEdgeSpans(e.y, cy, Edge(s, o), Edge(e, o));
        break;
      case 1:  // three to six
        AddEdgeSpans(cy, s.y, Edge(o, e), Edge(o, s));
        // No other band of this quarter covers row e.y, so the bound is one past it.
        AddRightArcSpans(s.y, e.y + 1, Edge(o, e));
        break;
      case 2:  // six to nine
        AddEdgeSpans(cy, e.y, Edge(o, e), Edge(o, s));
        AddLeftArcSpans(e.y, s.y + 1, Edge(o, s));
        break;
      default:  // nine to twelve
        AddLeftArcSpans(e.y, s.y, Edge(e, o));
        AddEdgeSpans(s.y, cy, Edge(s, o), Edge(e, o));
        break;
    }
  }
}

void CPieFill::MakeTriangle(int32_t n, int32_t i, int32_t value, int32_t nextValue, int32_t maximum) {
  // Returns before the key is touched, so the spans held earlier stay in place.
  if (n < 3) return;
  if (kind_ == kTriangle && triangleCount_ == n && triangleIndex_ == i && value_ == value &&
      nextValue_ == nextValue && wholeOrMaximum_ == maximum)
    return;
  kind_ = kTriangle;
  triangleCount_ = n;
  triangleIndex_ = i;
  value_ = value;
  nextValue_ = nextValue;
  wholeOrMaximum_ = maximum;
  Empty();
  if (maximum <= 0 || rows_ == 0) return;

  const int32_t cx = width_ / 2;
  const int32_t cy = rows_ / 2;
  const double rMax = width_ * 0.5 - 1;
  // Values above the maximum are held to the rim. In a box 100 wide rMax is 49, so value 50 of
  // maximum 200 gives 12.25.
  auto radius = [&](int32_t v) {
    return std::clamp(static_cast<double>(v) / static_cast<double>(maximum) * rMax, 0.0, rMax);
  };
  const double r = radius(value);
  const double r2 = radius(nextValue);
  const double t = static_cast<double>(i) / n * (2 * kPi) - kHalfPi;
  const double t2 = static_cast<double>(i + 1) / n * (2 * kPi) - kHalfPi;
  SPoint v[3];
  // Centre, next axis, this axis run anticlockwise on the screen. Going on from the topmost corner
  // therefore leads down the left side, which makes u the left neighbour and z the right one
  // below.
  v[0] = SPoint{cx, cy};
  v[1] = SPoint{static_cast<int32_t>(std::trunc(std::cos(t2) * r2 + cx + 0.5)),
                static_cast<int32_t>(std::trunc(std::sin(t2) * r2 + cy + 0.5))};
  v[2] = SPoint{static_cast<int32_t>(std::trunc(std::cos(t) * r + cx + 0.5)),
                static_cast<int32_t>(std::trunc(std::sin(t) * r + cy + 0.5))};
  if (v[0].y == v[1].y && v[1].y == v[2].y) return;

  int d = 0;
  if (v[2].y < std::min(v[0].y, v[1].y)) {
    d = 2;
  } else {
    d = v[1].y < v[0].y ? 1 : 0;
    // When the two highest corners are level, moving on by one makes the pair top and z, the only
    // flat top the branches below handle.
    if (v[d].y == v[(d + 1) % 3].y) d = d + 1;
  }
  const SPoint top = v[d % 3];
  const SPoint u = v[(d + 1) % 3];
  const SPoint z = v[(d + 2) % 3];
  if (top.y == z.y) {
    AddEdgeSpans(top.y, u.y, Edge(top, u), Edge(z, u));
  } else if (u.y == z.y) {
    AddEdgeSpans(top.y, u.y, Edge(top, u), Edge(top, z));
  } else if (u.y < z.y) {
    // The left side bends at u, so the rows are split there; in the last branch the right side
    // bends at z instead.
    AddEdgeSpans(top.y, u.y, Edge(top, u), Edge(top, z));
    AddEdgeSpans(u.y, z.y, Edge(u, z), Edge(top, z));
  } else {
    AddEdgeSpans(top.y, z.y, Edge(top, u), Edge(top, z));
    AddEdgeSpans(z.y, u.y, Edge(top, u), Edge(z, u));
  }
}

bool CPieFill::ClipBoxToScreen(int32_t x, int32_t y, int32_t* firstRow, int32_t* endRow) const {
  const int32_t sw = ScreenPixels.width;
  const int32_t sh = ScreenPixels.height;
  if (!ScreenPixels.pixels || rows_ == 0) return false;
  // Sums are widened to 64 bits so that extreme positions cannot overflow. Only rows are clipped
  // here, the callers clip columns: y = -10 with 100 rows on a tall enough screen gives rows 10 to
  // 99.
  if (x >= sw || y >= sh || int64_t{x} + width_ <= 0 || int64_t{y} + rows_ <= 0) return false;
  *firstRow = static_cast<int32_t>(std::max<int64_t>(0, -int64_t{y}));
  *endRow = static_cast<int32_t>(std::min<int64_t>(rows_, int64_t{sh} - y));
  return *firstRow < *endRow;
}

void CPieFill::PrintColor(int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t x, int32_t y) const {
  int32_t first = 0, end = 0;
  if (!ClipBoxToScreen(x, y, &first, &end)) return;
  const uint32_t colour = static_cast<uint32_t>(std::clamp(red, 0, 255)) << 16 |
                          static_cast<uint32_t>(std::clamp(green, 0, 255)) << 8 |
                          static_cast<uint32_t>(std::clamp(blue, 0, 255));
  const uint32_t k = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
  const int64_t sw = ScreenPixels.width;
  for (int32_t r = first; r < end; ++r) {
    uint32_t* line = ScreenPixels.pixels + static_cast<size_t>(int64_t{y} + r) * static_cast<size_t>(sw);
    for (int part = 0; part < 2; ++part) {
      const SSpan s = Span(r, part);
      if (s.length <= 0) continue;
      const int64_t from = std::max<int64_t>(0, int64_t{x} + s.start);
      const int64_t to = std::min<int64_t>(sw, int64_t{x} + s.start + s.length);
      // Alpha 255 bypasses the blend, which would turn a 255 channel into 254.
      for (int64_t px = from; px < to; ++px) line[px] = k == 255 ? colour : BlendPixel(line[px], colour, k);
    }
  }
}

void CPieFill::PrintPicture(const CPicture* picture, int32_t x, int32_t y) const {
  if (!MaskedPicture(picture)) return;
  int32_t first = 0, end = 0;
  if (!ClipBoxToScreen(x, y, &first, &end)) return;
  end = std::min(end, picture->height);
  const int64_t sw = ScreenPixels.width;
  const uint32_t* source = picture->Pixels32();
  for (int32_t r = first; r < end; ++r) {
    uint32_t* line = ScreenPixels.pixels + static_cast<size_t>(int64_t{y} + r) * static_cast<size_t>(sw);
    const size_t rowStart = static_cast<size_t>(r) * static_cast<size_t>(picture->width);
    for (int part = 0; part < 2; ++part) {
      const SSpan s = Span(r, part);
      if (s.length <= 0) continue;
      // Screen columns, then held to the picture's columns.
      int64_t from = std::max<int64_t>(0, int64_t{x} + s.start);
      int64_t to = std::min<int64_t>(sw, int64_t{x} + s.start + s.length);
      // Keeps px - x from going below 0 or past the picture's width, since it indexes both the
      // pixels and the mask.
      from = std::max<int64_t>(from, x);
      to = std::min<int64_t>(to, int64_t{x} + picture->width);
      for (int64_t px = from; px < to; ++px) {
        const size_t at = rowStart + static_cast<size_t>(px - x);
        line[px] = BlendPixel(line[px], source[at], picture->mask[at]);
      }
    }
  }
}

}  // namespace tsumugi
