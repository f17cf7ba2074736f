// One pie sector, or one triangle of a radar polygon, as horizontal spans in a
// square box, painted into the screen in a colour with an alpha or from a
// picture blended by its mask. The builder keeps its spans and rebuilds them
// only when its inputs change, so a graph that stays the same costs only the
// painting. Every row holds at most two spans (start column, length).
//
// The box is W columns wide and H rows high, its centre (W / 2, H / 2). Angles
// run clockwise from twelve o'clock; the circle's radius is H / 2 - 1 rows.
#pragma once

#include <cstdint>
#include <vector>

namespace tsumugi {

class CPicture;

class CPieFill {
 public:
  static constexpr int32_t kNothing = -1;
  static constexpr int32_t kSector = 1;
  static constexpr int32_t kTriangle = 2;
  // A box larger than this on either side holds no spans.
  static constexpr int32_t kMaxSide = 32768;

  struct SSpan {
    int32_t start = 0;
    int32_t length = 0;  // 0: empty
  };
  struct SEdge {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

  // A box smaller than 2 x 2 (or larger than kMaxSide) holds no spans.
  CPieFill(int32_t width, int32_t rows);

  // The sector from start to end of a circle whose whole is whole (end held to
  // the whole). Nothing is done when the builder holds the sector of these
  // inputs; a whole of 0 or less only empties the builder.
  void MakeSector(int64_t end, int64_t start, int64_t whole);
  // Triangle i of an n-sided radar: the centre and the points of axes i and
  // i + 1 at value and nextValue out of maximum (axis 0 points up). Nothing for
  // n < 3 or when the builder holds this triangle already; a maximum of 0 or
  // less only empties the builder. A value below 0 stands at the centre.
  void MakeTriangle(int32_t n, int32_t i, int32_t value, int32_t nextValue, int32_t maximum);

  // Paints the spans with the box's top-left corner at (x, y): alpha 255 (or
  // more) puts the colour, any other alpha blends it over the screen.
  void PrintColor(int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t x, int32_t y) const;
  // Paints the spans from the picture's pixel at the same place in the box,
  // blended by its mask. Pixels beyond the picture are left out; a picture
  // without a mask (or with a palette, or not loaded) paints nothing.
  void PrintPicture(const CPicture* picture, int32_t x, int32_t y) const;

  int32_t Width() const { return width_; }
  int32_t Rows() const { return rows_; }
  int32_t Kind() const { return kind_; }
  // Span k (0 or 1) of row r; an empty span outside the box.
  SSpan Span(int32_t r, int32_t k) const;
  // Whether any row holds a span.
  bool HasSpans() const;

 private:
  void Empty();
  void AddSpan(int32_t row, int32_t left, int32_t right);
  // Rows from first up to (not including) last, each from edge a on the left
  // to edge b on the right.
  void AddEdgeSpans(int32_t first, int32_t last, const SEdge& a, const SEdge& b);
  // ... from edge a to the right arc of the circle.
  void AddRightArcSpans(int32_t first, int32_t last, const SEdge& a);
  // ... from the left arc of the circle to edge b.
  void AddLeftArcSpans(int32_t first, int32_t last, const SEdge& b);
  int32_t ArcHalfWidth(int32_t row) const;
  // The box's rows on the screen at (x, y): false when none is.
  bool ClipBoxToScreen(int32_t x, int32_t y, int32_t* firstRow, int32_t* endRow) const;

  std::vector<SSpan> spans_;  // rows_ x 2
  int32_t width_ = 0;
  int32_t rows_ = 0;
  int32_t kind_ = kNothing;
  int64_t sectorStart_ = 0, sectorEnd_ = 0;
  int32_t triangleCount_ = 0, triangleIndex_ = 0, value_ = 0, nextValue_ = 0;
  int64_t wholeOrMaximum_ = 0;
};

}  // namespace tsumugi
