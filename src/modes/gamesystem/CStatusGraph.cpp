/*
 * Draws a set of values as bars, a pie, a radar chart or a line, in colours or pictures, and works
 * out the screen rectangle they cover. Load builds the graphs from keys under a prefix; the values
 * themselves are not set here and must be in place before Print or Area. Both of these work from
 * the same lengths, spans and points, so a change to how a type is drawn needs the same change in
 * Area. BuildSpans remakes the pie and radar shapes for either of them.
 */
#include "modes/gamesystem/CStatusGraph.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "base/FixedTexts.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictureCache.h"
#include "graphics/ScreenPixels.h"
#include "graphics/fills/CLine.h"
#include "graphics/fills/CPieFill.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

std::string Key(const char* prefix, const char* tail) { return std::string(prefix) + tail; }
// Graphs are numbered from 1 in the keys: prefix "Hp", number 2 and tail "Max" give "Hp_2Max".
std::string GraphKey(const char* prefix, int32_t n, const char* tail) {
  char number[16];
  std::snprintf(number, sizeof number, "_%d", n);
  return std::string(prefix) + number + tail;
}

// Holds to half the 32-bit range, so that the sum of two held numbers still fits in an int32_t.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min() / 2,
                                                  std::numeric_limits<int32_t>::max() / 2));
}

// The smallest rectangle around the rectangles added; right and bottom exclusive.
struct SBounds {
  // The edges start inverted: the first rectangle added sets all four, and if none is added
  // OnScreen finds left past right and returns false.
  int64_t left = std::numeric_limits<int64_t>::max();
  int64_t top = std::numeric_limits<int64_t>::max();
  int64_t right = std::numeric_limits<int64_t>::min();
  int64_t bottom = std::numeric_limits<int64_t>::min();

  void Add(int64_t x, int64_t y, int64_t w, int64_t h) {
    // An empty rectangle must not count, or its corner alone would stretch the bounds.
    if (w <= 0 || h <= 0) return;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + w);
    bottom = std::max(bottom, y + h);
  }
  // The spans a pie or radar builder holds, with its box at (x, y).
  void AddSpans(const CPieFill& spans, int64_t x, int64_t y) {
    for (int32_t r = 0; r < spans.Rows(); ++r) {
      // A row has two spans, each added as a rectangle one pixel high; one without length is
      // dropped by Add.
      for (int k = 0; k < 2; ++k) {
        const CPieFill::SSpan s = spans.Span(r, k);
        Add(x + s.start, y + r, s.length, 1);
      }
    }
  }
  // Held to the screen.
  bool OnScreen(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
    const int64_t l = std::max<int64_t>(left, 0), t = std::max<int64_t>(top, 0);
    const int64_t r = std::min<int64_t>(right, ScreenPixels.width);
    const int64_t b = std::min<int64_t>(bottom, ScreenPixels.height);
    // The outputs are left untouched when nothing is on the screen.
    if (l >= r || t >= b) return false;
    *x = static_cast<int32_t>(l);
    *y = static_cast<int32_t>(t);
    *w = static_cast<int32_t>(r - l);
    *h = static_cast<int32_t>(b - t);
    return true;
  }
};

}  // namespace

CStatusGraph::CStatusGraph() = default;
CStatusGraph::~CStatusGraph() { Release(); }

void CStatusGraph::Release() { graphs.clear(); }

// Multiplies before dividing so that small ratios are not lost: value 30, size 200, 50 percent and
// maximum 60 give 300000 / 6000 = 50. The value is not held to the maximum, so 90 of 60 at 100
// percent gives 300. A negative value gives a negative length, which the bar code skips.
int64_t CStatusGraph::BarLength(int64_t value, int64_t size, int64_t percent, int64_t maximum) {
  if (maximum <= 0) return 0;
  // Three 32-bit script and setup values multiplied need more than 64 bits.
  const __int128 length = static_cast<__int128>(value) * size * percent / (static_cast<__int128>(maximum) * 100);
  return static_cast<int64_t>(std::clamp<__int128>(length, std::numeric_limits<int64_t>::min(),
                                                   std::numeric_limits<int64_t>::max()));
}

// A maximum below 1 counts as 1, which keeps the division defined. Value 25 of 100 at size 64
// rises 16.
int64_t CStatusGraph::LineRise(int64_t value, int64_t size, int64_t maximum) {
  return static_cast<int64_t>(static_cast<__int128>(size) * value / std::max<int64_t>(maximum, 1));
}

void CStatusGraph::FillBox(int32_t x, int32_t y, int32_t w, int32_t h, const int32_t* c) {
  // Alpha 255 gives 0 here and takes the opaque fill. Alpha 128 gives -12700 and takes the blended
  // fill with 12800 / 255 = 50.
  const int64_t shade = int64_t{c[3]} * 100 - 25500;
  if (shade >= 0 && shade <= 254) {
    BoxFill(x, y, w, h, c[0], c[1], c[2]);
  } else {
    TransBoxFill(x, y, w, h, c[0], c[1], c[2], Clamp32(int64_t{c[3]} * 100 / 255));
  }
}

void CStatusGraph::Load(const CNameList* list, const char* prefix) {
  Release();
  setupList = list;
  if (!prefix) prefix = "";
  const int32_t count = std::clamp(ReadSetupInt(list, Key(prefix, "GraphNumber"), 1), 0, kMaxGraphs);
  type = ReadSetupInt(list, Key(prefix, "GraphType"), kHorizontalBars);
  // Sized once, before the loops: they hold pointers to the graph before, which a later resize
  // would invalidate.
  graphs.resize(static_cast<size_t>(count));

  // Each graph key repeats the graph before it when absent.
  for (int32_t i = 0; i < count; ++i) {
    SGraph& g = graphs[static_cast<size_t>(i)];
    const SGraph* before = i > 0 ? &graphs[static_cast<size_t>(i - 1)] : nullptr;
    g.sizeX = ReadSetupInt(list, GraphKey(prefix, i + 1, "SizeX"), before ? before->sizeX : 64);
    g.sizeY = ReadSetupInt(list, GraphKey(prefix, i + 1, "SizeY"), before ? before->sizeY : 64);
  }
  const int32_t nextX = ReadSetupInt(list, Key(prefix, "NextX"), 0);
  const int32_t nextY = ReadSetupInt(list, Key(prefix, "NextY"), 0);
  for (int32_t i = 0; i < count; ++i) {
    SGraph& g = graphs[static_cast<size_t>(i)];
    const SGraph* before = i > 0 ? &graphs[static_cast<size_t>(i - 1)] : nullptr;
    // Without its own key a graph steps on from the one before: with the first at 100 and NextX
    // 20, the third stands at 140. A graph with its own key becomes the new start for those after
    // it.
    g.x = ReadSetupInt(list, GraphKey(prefix, i + 1, "PrintX"), before ? Clamp32(int64_t{before->x} + nextX) : 0);
    g.y = ReadSetupInt(list, GraphKey(prefix, i + 1, "PrintY"), before ? Clamp32(int64_t{before->y} + nextY) : 0);
  }
  for (int32_t i = 0; i < count; ++i) {
    SGraph& g = graphs[static_cast<size_t>(i)];
    const SGraph* before = i > 0 ? &graphs[static_cast<size_t>(i - 1)] : nullptr;
    // Unlike the sizes and maxima, the variable name is not taken over from the graph before; a
    // fixed error text stands in for a missing one.
    g.varName = ReadSetupText(list, GraphKey(prefix, i + 1, "VarName"),
                              FixedText(EFixedText::kVarNameError).c_str());
    g.maximum = ReadSetupInt(list, GraphKey(prefix, i + 1, "Max"), before ? before->maximum : 100);
  }
  circleSet = ReadSetupInt(list, Key(prefix, "CircleSet"), 0);
  pictureFlag = ReadSetupInt(list, Key(prefix, "PicFlag"), 0);
  static constexpr const char* kColourKeys[4] = {"ColorR", "ColorG", "ColorB", "ColorA"};
  // Lives outside the loop so that a graph without a file name takes the last one named.
  const char* pictureName = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    SGraph& g = graphs[static_cast<size_t>(i)];
    const SGraph* before = i > 0 ? &graphs[static_cast<size_t>(i - 1)] : nullptr;
    for (int c = 0; c < 4; ++c) {
      g.colour[c] = ReadSetupInt(list, GraphKey(prefix, i + 1, kColourKeys[c]), before ? before->colour[c] : 255);
    }
    if (pictureFlag) {
      pictureName = ReadSetupText(list, GraphKey(prefix, i + 1, "filename"), pictureName);
      if (pictureName && TheSystemPictureCache) g.picture = TheSystemPictureCache->Get(pictureName);
    }
  }
  // Size 0 is allowed and draws no line, only the pictures at the points.
  lineSize = std::clamp(ReadSetupInt(list, Key(prefix, "LineSize"), 3), 0, kMaxLineSize);
  perFlag = ReadSetupInt(list, Key(prefix, "PerFlag"), 0);

  // The other types leave spans null, which the users of spans test for.
  if (type == kPie || type == kRadar) {
    // Each circle is inscribed in a square of the graph's height.
    for (SGraph& g : graphs) g.spans = std::make_unique<CPieFill>(g.sizeY, g.sizeY < 0 ? g.sizeX : g.sizeY);
  }
}

// The percentage scales bars only; pie, radar and line are drawn at full size whatever it is.
void CStatusGraph::Print(int32_t p) {
  percent = p;
  switch (type) {
    case kHorizontalBars:
    case kVerticalBars: PrintBars(); break;
    case kPie:
    case kRadar: PrintSpans(); break;
    case kLine: PrintLine(); break;
    default: break;
  }
}

bool CStatusGraph::Area(int32_t p, int32_t* ax, int32_t* ay, int32_t* aw, int32_t* ah) {
  percent = p;
  SBounds area;
  const int32_t n = Count();
  if (type == kHorizontalBars || type == kVerticalBars) {
    for (const SGraph& g : graphs) {
      const int32_t x = Clamp32(int64_t{originX} + g.x);
      const int32_t y = Clamp32(int64_t{originY} + g.y);
      if (type == kHorizontalBars) {
        area.Add(x, y, Clamp32(BarLength(g.value, g.sizeX, percent, g.maximum)), g.sizeY);
      } else {
        const int32_t length = Clamp32(BarLength(g.value, g.sizeY, percent, g.maximum));
        if (length > 0) area.Add(x, Clamp32(int64_t{y} - length + 1), g.sizeX, length);
      }
    }
  } else if ((type == kPie || type == kRadar) && !graphs.empty()) {
    const int32_t x = Clamp32(int64_t{originX} + graphs[0].x);
    const int32_t y = Clamp32(int64_t{originY} + graphs[0].y);
    // The spans may still hold the shapes of earlier values, so they are made again before being
    // measured.
    BuildSpans();
    for (const SGraph& g : graphs) {
      if (g.spans) area.AddSpans(*g.spans, x, y);
    }
  } else if (type == kLine) {
    for (int32_t i = 0; i < n; ++i) {
      const SGraph& g = graphs[static_cast<size_t>(i)];
      int32_t x0 = 0, y0 = 0;
      LinePoint(i, g.maximum, &x0, &y0);
      if (i + 1 < n && lineSize > 0) {
        int32_t x1 = 0, y1 = 0;
        LinePoint(i + 1, g.maximum, &x1, &y1);
        // Every copy of the line, shifted by -(lineSize / 2) up to the rest.
        const int64_t low = -(lineSize / 2);
        // With size 3 the copies are shifted by -1 to 1, so a line from x 10 to 40 covers 9 to 41:
        // left 10 - 1, width 30 + 3 = 33.
        area.Add(int64_t{std::min(x0, x1)} + low, int64_t{std::min(y0, y1)} + low,
                 int64_t{std::max(x0, x1)} - std::min(x0, x1) + lineSize,
                 int64_t{std::max(y0, y1)} - std::min(y0, y1) + lineSize);
      }
      // The pictures are centred on their points and can reach beyond the line, so they are added
      // separately.
      if (pictureFlag && g.picture) {
        area.Add(int64_t{x0} - g.picture->width / 2, int64_t{y0} - g.picture->height / 2, g.picture->width,
                 g.picture->height);
      }
    }
  }
  return area.OnScreen(ax, ay, aw, ah);
}

void CStatusGraph::PrintBars() {
  for (const SGraph& g : graphs) {
    const int32_t x = Clamp32(int64_t{originX} + g.x);
    const int32_t y = Clamp32(int64_t{originY} + g.y);
    if (type == kHorizontalBars) {
      const int32_t length = Clamp32(BarLength(g.value, g.sizeX, percent, g.maximum));
      if (length <= 0) continue;
      if (pictureFlag) {
        // The picture is cut, not scaled: its left part is shown up to the bar's length.
        if (g.picture) g.picture->Put(x, y, 0, 0, length, g.sizeY, 1);
      } else {
        FillBox(x, y, length, g.sizeY, g.colour);
      }
    } else {
      // Vertical bars grow upwards from y: with y 100 and length 30 the top is 71, and rows 71 to
      // 100 are filled.
      const int32_t length = Clamp32(BarLength(g.value, g.sizeY, percent, g.maximum));
      if (length <= 0) continue;
      // Row y is the bar's bottom row.
      const int32_t top = Clamp32(int64_t{y} - length + 1);
      if (pictureFlag) {
        // The source starts sizeY - length rows down, so the picture's lower part shows and more
        // of its top appears as the bar grows. With sizeY 64 and length 16 it starts at row 48.
        if (g.picture) g.picture->Put(x, top, 0, Clamp32(int64_t{g.sizeY} - length), g.sizeX, length, 1);
      } else {
        FillBox(x, top, g.sizeX, length, g.colour);
      }
    }
  }
}

// Each graph's sector (pie) or triangle (radar) for the values as they stand.
void CStatusGraph::BuildSpans() {
  const int32_t n = Count();
  if (type == kPie && n > 0) {
    // By default the first graph's maximum is the full circle, so smaller values leave a gap. With
    // perFlag the sum of the values is the circle and the sectors share it by proportion; a sum of
    // 0 or less is raised to 1 to keep the whole positive.
    int64_t whole = graphs[0].maximum;
    if (perFlag) {
      whole = 0;
      for (const SGraph& g : graphs) whole += g.value;
      if (whole <= 0) whole = 1;
    }
    int64_t start = 0;
    for (SGraph& g : graphs) {
      // Each sector begins where the last one ended: values 20, 30 and 50 give 0 to 20, 20 to 50
      // and 50 to 100.
      const int64_t end = start + g.value;
      if (g.spans) g.spans->MakeSector(end, start, whole);
      start = end;
    }
  } else if (type == kRadar && n > 2) {
    for (int32_t i = 0; i < n; ++i) {
      SGraph& g = graphs[static_cast<size_t>(i)];
      // Triangle i lies between corner i and the next, and the remainder joins the last corner to
      // the first: with 4 graphs, i = 3 pairs with 0. Both values are measured against graph i's
      // maximum.
      if (g.spans) g.spans->MakeTriangle(n, i, g.value, graphs[static_cast<size_t>((i + 1) % n)].value, g.maximum);
    }
  }
}

// Pie sectors or radar triangles, in graph order: a later one covers an
// earlier one where they meet.
void CStatusGraph::PrintSpans() {
  // BuildSpans makes no triangles for fewer than three graphs, so there is nothing to draw.
  if (graphs.empty() || (type == kRadar && Count() <= 2)) return;
  BuildSpans();
  // Every sector or triangle uses the first graph's position, so that together they form one
  // figure.
  const int32_t x = Clamp32(int64_t{originX} + graphs[0].x);
  const int32_t y = Clamp32(int64_t{originY} + graphs[0].y);
  for (SGraph& g : graphs) {
    if (!g.spans || !g.spans->HasSpans()) continue;
    if (pictureFlag) {
      g.spans->PrintPicture(g.picture, x, y);
    } else {
      g.spans->PrintColor(g.colour[0], g.colour[1], g.colour[2], g.colour[3], x, y);
    }
  }
}

// Screen y grows downwards, so the rise is subtracted: at y 200, value 25 of 100 with size 64
// lands on 184. The maximum is passed in because a line's far end is scaled by the graph the line
// starts from.
void CStatusGraph::LinePoint(int32_t j, int32_t maximum, int32_t* px, int32_t* py) const {
  const SGraph& g = graphs[static_cast<size_t>(j)];
  *px = Clamp32(int64_t{originX} + g.x);
  *py = Clamp32(int64_t{originY} + g.y - LineRise(g.value, g.sizeY, maximum));
}

void CStatusGraph::PrintLine() {
  const int32_t n = Count();
  // Thickness comes from shifted copies: size 3 runs from -1 to 1, size 4 from -2 to 1, and size 0
  // from 0 to -1, which is no copy at all.
  const int32_t low = -(lineSize / 2);
  const int32_t high = lineSize - lineSize / 2 - 1;
  for (int32_t i = 0; i < n; ++i) {
    const SGraph& g = graphs[static_cast<size_t>(i)];
    int32_t x0 = 0, y0 = 0;
    LinePoint(i, g.maximum, &x0, &y0);
    // The last point has no next one, so n points give n - 1 lines.
    if (i + 1 < n && TheLine) {
      int32_t x1 = 0, y1 = 0;
      LinePoint(i + 1, g.maximum, &x1, &y1);
      for (int32_t dy = low; dy <= high; ++dy)
        for (int32_t dx = low; dx <= high; ++dx)
          TheLine->Draw(x0 + dx, y0 + dy, x1 + dx, y1 + dy, g.colour[0], g.colour[1], g.colour[2]);
    }
    // Drawn after the line that leaves this point, and the line that arrives was drawn a pass
    // earlier, so the picture covers both line ends.
    if (pictureFlag && g.picture) g.picture->PutAll(x0 - g.picture->width / 2, y0 - g.picture->height / 2, 1);
  }
}

}  // namespace tsumugi
