/*
 * Start copies the parameters into the record; Prepare, also run by Restore, normalises the
 * division key, finds or builds that division and gives each polygon a velocity. Print looks the
 * division up by the same key words, works out each piece's offset from the curved frame and lets
 * DrawPiece fill the moved polygon row by row. The division cache and the motion table belong to
 * the object, not to a layer, so Print reads the motions of the latest Prepare.
 */
#include "effects/collection/CEffectHahen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/SystemRandom.h"
#include "base/Text.h"
#include "data/CNameList.h"
#include "effects/CAllEffect.h"
#include "effects/ShardDivision.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

using Polygon = std::array<int32_t, 16>;

// Packs a polygon the way DrawPiece reads it: the count in slot 0, then the indices, unused slots
// 0. With 16 slots a list may hold at most 15 vertices.
Polygon MakePolygon(std::initializer_list<int32_t> vertices) {
  Polygon p{};
  p[0] = static_cast<int32_t>(vertices.size());
  int32_t k = 1;
  for (int32_t v : vertices) p[k++] = v;
  return p;
}

// rand() % (2 j + 1) - j.
int32_t Jitter(int32_t j) {
  const int32_t r = SystemRandom().Next();
  return static_cast<int32_t>(r % (2 * int64_t{j} + 1) - j);
}

void ShowDivisionBox(const std::string& name, const char* captionUtf8) {
  const auto caption = Utf8ToCp932(captionUtf8);
  ReportError(name, caption ? *caption : std::string(), EErrorReportIcon::kWarning);
}

// Per byte (picture a + screen (256 - a)) >> 8, all four bytes.
inline uint32_t BlendBytes(uint32_t pic, uint32_t scr, uint32_t a) {
  // With a = 256 the picture byte comes back unchanged, with a = 0 the screen byte. For 200 over
  // 100 at a = 128 the sum is 38400, and 38400 >> 8 = 150.
  uint32_t out = 0;
  for (int c = 0; c < 32; c += 8) {
    const uint32_t v = (((pic >> c) & 0xFF) * a + ((scr >> c) & 0xFF) * (256 - a)) >> 8;
    out |= (v & 0xFF) << c;
  }
  return out;
}

}  // namespace

CEffectHahen::CEffectHahen(CAllEffect* owner) : CCommonEffect(owner) {
  divisions_.reserve(10);
  SDivision d;
  // The built-in division must be entry 0, since BuildDivision copies it as the fallback. Its key
  // stays all zero, which is what Prepare looks up for kind 0, so that kind needs no build.
  MakeDefaultDivision(&d);
  divisions_.push_back(std::move(d));
  pieces_.resize(32);
}

int CEffectHahen::End(CLayerRecord&, int32_t) { return 1; }

int CEffectHahen::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectHahen::MakeDefaultDivision(SDivision* d) const {
  const int64_t w = ScreenPixels.width, h = ScreenPixels.height;
  d->vertices.resize(66 * 2);
  for (int32_t i = 0; i < 66; ++i) {
    // The table is laid out for 640 x 480, so x = 320 becomes 400 on a screen 800 wide. The upper
    // limits keep each vertex on an existing pixel.
    d->vertices[2 * i] = static_cast<int32_t>(std::min(w - 1, kShardPoints[i][0] * w / 640));
    d->vertices[2 * i + 1] = static_cast<int32_t>(std::min(h - 1, kShardPoints[i][1] * h / 480));
  }
  d->polygons.assign(32, Polygon{});
  for (int32_t k = 0; k < 32; ++k)
    for (int32_t i = 0; i <= kShardOutlines[k][0]; ++i) d->polygons[k][i] = kShardOutlines[k][i];
}

int32_t CEffectHahen::FindDivision(int32_t kind, int32_t q0, int32_t q1, int32_t q2, int32_t q3) const {
  const std::array<int32_t, 5> key{kind, q0, q1, q2, q3};
  for (size_t i = 0; i < divisions_.size(); ++i)
    if (divisions_[i].key == key) return static_cast<int32_t>(i);
  return -1;
}

bool CEffectHahen::MakeGridDivision(SDivision* d, int32_t shape, int32_t density, int32_t jitter) const {
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  if (shape < 0 || shape > 2 || w <= 0 || h <= 0) return false;
  // Bands at least one pixel high: the density is held so that 2a + 2 <= h.
  const int32_t a = std::clamp(density, 0, std::max(0, (h - 2) / 2));
  // R is the number of bands, always even, and N the cells per band. Density 2 on 640 x 480 gives
  // R = 6, N = 8 and cells of 80 x 80 pixels.
  const int32_t R = 2 * a + 2, N = 4 * R / 3;
  const int32_t cw = w / N, ch = h / R;
  const int32_t E = std::clamp(jitter, 0, 4);
  auto& v = d->vertices;
  auto& polys = d->polygons;
  try {
    if (shape == 0 || shape == 1) {
      const int32_t cols = shape == 0 ? N + 2 : N + 1;
      v.assign(static_cast<size_t>(R + 1) * cols * 2, 0);
      // A vertex moves by at most E tenths of a cell. Even at E = 4 two neighbours approach by no
      // more than 0.8 of a cell, so inner vertices keep their order.
      const int32_t jx = E * cw / 10, jy = E * ch / 10;
      for (int32_t i = 0; i <= R; ++i) {
        for (int32_t j = 0; j < cols; ++j) {
          int32_t x = static_cast<int32_t>(int64_t{j} * w / N), y = static_cast<int32_t>(int64_t{h} * i / R);
          if (shape == 0 && i % 2 == 1) x -= cw / 2;
          if (E > 0) {
            x += Jitter(jx);
            y += Jitter(jy);
          }
          // Border vertices are snapped back after the jitter, so the outline of the grid stays on
          // the screen edge however far the inner vertices move.
          if (i == 0) y = 0;
          if (i == R) y = h - 1;
          if (j == 0) x = 0;
          if (shape == 0 ? (i % 2 == 0 ? j >= N : j == N + 1) : j == N) x = w - 1;
          v[2 * (i * cols + j)] = x;
          v[2 * (i * cols + j) + 1] = y;
        }
      }
      const auto Y = [&](int32_t k) { return v[2 * k + 1]; };
      if (shape == 0) {
        polys.reserve(static_cast<size_t>(2 * N + 1) * R);
        for (int32_t i = 0; i < R; ++i) {
          const auto T = [&](int32_t j) { return i * cols + j; };
          const auto B = [&](int32_t j) { return (i + 1) * cols + j; };
          // Two upper corners u1 (left), u2 (right) and one lower corner.
          const auto up2 = [&](int32_t u1, int32_t u2, int32_t dn) {
            // Jitter can leave either upper corner higher. DrawPiece takes vertex 0 as the
            // topmost, so the ring starts at the higher corner and keeps its direction.
            polys.push_back(Y(u1) < Y(u2) ? MakePolygon({u1, dn, u2}) : MakePolygon({u2, u1, dn}));
          };
          const auto up1 = [&](int32_t up, int32_t l, int32_t r) { polys.push_back(MakePolygon({up, l, r})); };
          if (i % 2 == 0) {
            for (int32_t j = 0; j < N; ++j) {
              up2(T(j), T(j + 1), B(j + 1));
              up1(T(j), B(j), B(j + 1));
            }
            up1(T(N), B(N), B(N + 1));
          } else {
            for (int32_t j = 0; j < N; ++j) {
              up2(T(j), T(j + 1), B(j));
              up1(T(j + 1), B(j), B(j + 1));
            }
            up2(T(N), T(N + 1), B(N));
          }
        }
      } else {
        polys.reserve(static_cast<size_t>(N) * R);
        for (int32_t i = 0; i < R; ++i) {
          for (int32_t j = 0; j < N; ++j) {
            const int32_t tl = i * cols + j, tr = tl + 1, bl = tl + cols, br = bl + 1;
            polys.push_back(Y(tl) < Y(tr) ? MakePolygon({tl, bl, br, tr}) : MakePolygon({tr, tl, bl, br}));
          }
        }
      }
      return true;
    }
    // Bricks: every band has its own row of top and bottom corners.
    const int32_t per = 2 * (N + 2);
    v.assign(static_cast<size_t>(per) * R * 2, 0);
    polys.reserve(static_cast<size_t>(2 * N + 1) * R / 2 + 1);
    const int32_t jx = E * cw / 20, jy = E * ch / 10;
    int32_t top = 0;
    for (int32_t i = 0; i < R; ++i) {
      // The lower edge of a band, jitter included, becomes the top of the next, so bands meet
      // without gaps. The last one ends at h - 1 and takes up the remainder of h / R.
      int32_t bottom = ch * (i + 1);
      if (E > 0) bottom += Jitter(jy);
      if (i == R - 1) bottom = h - 1;
      const int32_t base = per * i;
      for (int32_t j = 0; j <= N + 1; ++j) {
        int32_t x = j * cw - (i % 2 == 1 ? cw / 2 : 0);
        if (E > 0) x += Jitter(jx);
        if (j == 0) x = 0;
        if (i % 2 == 0 ? j >= N : j == N + 1) x = w - 1;
        v[2 * (base + 2 * j)] = x;
        v[2 * (base + 2 * j) + 1] = top;
        v[2 * (base + 2 * j + 1)] = x;
        v[2 * (base + 2 * j + 1) + 1] = bottom;
      }
      const int32_t bricks = i % 2 == 0 ? N : N + 1;
      // Corner column c has its top vertex at base + 2 c and its bottom vertex one later. Both top
      // corners are level here, a tie that DrawPiece resolves when it picks the start of the right
      // chain.
      for (int32_t k = 0; k < bricks; ++k)
        polys.push_back(MakePolygon({base + 2 * k, base + 2 * k + 1, base + 2 * k + 3, base + 2 * k + 2}));
      top = bottom;
    }
    return true;
  } catch (const std::bad_alloc&) {
    v.clear();
    polys.clear();
    return false;
  }
}

bool CEffectHahen::MakeFileDivision(SDivision* d, int32_t fileNumber) const {
  char name[64];
  std::snprintf(name, sizeof name, "zuq\\hahen%d.xtx", fileNumber);
  CNameList list;
  if (!list.LoadFile(name, 0, 1)) {
    ShowDivisionBox(name, "分割File Not Found");
    return false;
  }
  const int64_t count = list.Count();
  const auto token = [&](int64_t i) -> int64_t {
    const char* s = i < count ? list.GetName(static_cast<int>(i)) : nullptr;
    return s ? TextToInt(s) : 0;
  };
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  const auto refuse = [&] {
    ShowDivisionBox(name, "分割File Format Error");
    return false;
  };
  // Token 1 holds the vertex count V, tokens 2 to 2 V + 1 the coordinates, 2 V + 2 the polygon
  // count P, and the polygons follow. For V = 4, P stands at 10 and the first polygon at 11.
  const int64_t V = token(1);
  if (count < 1 || V < 1 || count <= 2 * V + 1) return refuse();
  for (int64_t i = 0; i < V; ++i) {
    const int64_t x = token(2 + 2 * i), y = token(3 + 2 * i);
    if (x < 0 || x >= w || y < 0 || y >= h) return refuse();
  }
  const int64_t P = token(2 * V + 2);
  if (P < 1) return refuse();
  std::vector<Polygon> polys;
  int64_t at = 2 * V + 3;
  while (at < count) {
    const int64_t t = token(at);
    // Tokens that form no whole polygon end the list instead of refusing the file; the comparison
    // with P after the loop decides. A well-formed polygon beyond P is refused at once.
    if (t < 3 || t > kMaxPolygonVertices || at + t >= count) break;
    Polygon p{};
    p[0] = static_cast<int32_t>(t);
    bool good = true;
    for (int64_t k = 1; k <= t; ++k) {
      const int64_t index = token(at + k);
      if (index < 0 || index >= V) good = false;
      p[k] = static_cast<int32_t>(index);
    }
    if (!good) break;
    if (static_cast<int64_t>(polys.size()) == P) return refuse();
    polys.push_back(p);
    at += t + 1;
  }
  if (static_cast<int64_t>(polys.size()) != P) return refuse();
  // Written only after every check has passed, so a refused file leaves d untouched.
  d->vertices.resize(static_cast<size_t>(2 * V));
  for (int64_t i = 0; i < 2 * V; ++i) d->vertices[i] = static_cast<int32_t>(token(2 + i));
  d->polygons = std::move(polys);
  return true;
}

int32_t CEffectHahen::BuildDivision(int32_t kind, int32_t q0, int32_t q1, int32_t q2, int32_t q3) {
  SDivision d;
  bool made = false;
  if (kind == 1) made = MakeGridDivision(&d, q0, q1, q2);
  if (kind == 2) made = MakeFileDivision(&d, q0);
  // A failed division and an unknown kind both get a copy of the built-in shards. The copy is
  // stored under the requested key, so later starts find it and neither retry the build nor show
  // the warning again.
  if (!made) {
    d.vertices = divisions_[0].vertices;
    d.polygons = divisions_[0].polygons;
  }
  d.key = {kind, q0, q1, q2, q3};
  divisions_.push_back(std::move(d));
  return static_cast<int32_t>(divisions_.size() - 1);
}

void CEffectHahen::Prepare(CLayerRecord& record) {
  int32_t* p = record.area;
  p[6] = std::min(p[6], p[0]);
  // Key words that the kind does not use are cleared in the record itself, so equal divisions
  // share one cache entry and Print finds it with the same words.
  if (p[13] == 0) p[14] = p[15] = p[16] = p[17] = 0;
  if (p[13] == 2) p[15] = p[16] = p[17] = 0;
  StartRecord(record, kNumber, p[0]);
  int32_t index = FindDivision(p[13], p[14], p[15], p[16], p[17]);
  if (index < 0) index = BuildDivision(p[13], p[14], p[15], p[16], p[17]);
  const SDivision& d = divisions_[index];
  if (d.PolygonCount() > static_cast<int32_t>(pieces_.size())) pieces_.assign(d.polygons.size(), SPieceMotion{});
  for (int32_t k = 0; k < d.PolygonCount(); ++k) {
    const Polygon& poly = d.polygons[k];
    const int32_t t = poly[0];
    int64_t sx = 0, sy = 0;
    for (int32_t i = 1; i <= t; ++i) {
      sx += d.vertices[2 * poly[i]];
      sy += d.vertices[2 * poly[i] + 1];
    }
    const double dx = static_cast<double>(sx / t - p[3]), dy = static_cast<double>(sy / t - p[4]);
    const double dist = std::sqrt(dx * dx + dy * dy);
    // Speed grows with distance from the centre: at p[1] = 100 a piece 200 pixels away gets (200 /
    // 200 + 1) * 30 = 60 pixels per curved frame. A piece exactly on the centre has angle 0 and
    // flies right.
    const double s = (std::max(1.0, dist) / 200 + 1) * p[1] * 0.01 * 30;
    const double angle = std::atan2(dy, dx);
    pieces_[k].vx = static_cast<float>(std::cos(angle) * s);
    pieces_[k].vy = static_cast<float>(std::sin(angle) * s);
    pieces_[k].g = static_cast<float>(p[2] * 0.01);
  }
}

int CEffectHahen::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  int32_t* p = record.area;
  const int32_t defaults[10] = {20, 100, 100, w / 2, h / 2, 0, 100, 0, 0, 100};
  for (int32_t k = 0; k < 10; ++k) p[k] = Param(count, params, k, defaults[k]);
  p[10] = Param(count, params, 10, p[9]);
  for (int32_t k = 11; k < kParamCount; ++k) p[k] = Param(count, params, k, 0);
  Prepare(record);
  return 1;
}

void CEffectHahen::Restore(CLayerRecord& record, int32_t) { Prepare(record); }

void CEffectHahen::Print(CLayerRecord& record, int32_t layer) {
  if (layer < 0 || !owner || !ScreenPixels.pixels) return;
  CPicture* picture = owner->GetLayerPicture(layer);
  // Pieces read the picture as 32-bit pixels; an indexed picture has none.
  if (!picture || !picture->HasPixels() || picture->indexed) return;
  const int32_t* p = record.area;
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  // tau is the curved frame and serves as time in the flight below. Opacity is scaled by 256
  // before the curve and divided by 100 after it, so 50 percent becomes 12800 and then weight 128.
  const int32_t tau = GetCurveValue(record.frame, record.total, 0, record.total, p[8], p[7]);
  const int32_t from = SaturateInt32(int64_t{p[10]} * 256), to = SaturateInt32(int64_t{p[9]} * 256);
  // Weights beyond opaque or below clear would carry into the next byte.
  const int32_t alpha = std::clamp(GetCurveValue(record.frame, record.total, from, to, p[12], p[11]) / 100, 0, 256);
  const int32_t index = FindDivision(p[13], p[14], p[15], p[16], p[17]);
  if (index < 0) return;
  const SDivision& d = divisions_[index];
  const int32_t pieces = std::min<int32_t>(d.PolygonCount(), static_cast<int32_t>(pieces_.size()));
  for (int32_t k = 0; k < pieces; ++k) {
    const SPieceMotion& m = pieces_[k];
    // Up to frame p[5] a piece creeps at p[6] / 1000 of its speed, then adds full speed and
    // gravity. With p[5] = 10, p[6] = 20 and vx = 60, X is 6 at tau = 5 and 12 + 300 = 312 at tau
    // = 15.
    const double f = p[6] * static_cast<double>(std::min(tau, p[5])) * 0.001;
    double X = f * m.vx, Y = f * m.vy;
    const double e = static_cast<double>(tau) - p[5];
    if (e > 0) {
      X += e * m.vx;
      Y += e * m.vy + m.g * 0.5 * e * e;
    }
    // The negated range also skips a NaN, and it keeps the conversions to int32_t below within
    // bounds.
    if (!(X >= -w && X <= 2.0 * w && Y >= -h && Y <= 2.0 * h)) continue;
    const int32_t ix = static_cast<int32_t>(std::trunc(X + 0.5)), iy = static_cast<int32_t>(std::trunc(Y + 0.5));
    const Polygon& poly = d.polygons[k];
    int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (int32_t i = 1; i <= poly[0]; ++i) {
      left = std::min(left, d.vertices[2 * poly[i]]);
      right = std::max(right, d.vertices[2 * poly[i]]);
      top = std::min(top, d.vertices[2 * poly[i] + 1]);
      bottom = std::max(bottom, d.vertices[2 * poly[i] + 1]);
    }
    if (left + ix >= w || right + ix < 0 || top + iy >= h || bottom + iy < 0) continue;
    DrawPiece(d, poly, ix, iy, bottom - top + 1, alpha, *picture);
  }
}

// Walks down from the top vertex with one chain of edges on each side and fills the span between
// them. This relies on vertex 0 being topmost and on the anticlockwise order, which puts the
// forward chain on the left.
void CEffectHahen::DrawPiece(const SDivision& d, const Polygon& poly, int32_t ix, int32_t iy, int32_t rows,
                             int32_t alpha, const CPicture& picture) const {
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  const int32_t t = poly[0];
  // Vertex i of the polygon closed by its first vertex (i = t is vertex 0 again).
  const auto X = [&](int32_t i) { return d.vertices[2 * poly[1 + i % t]]; };
  const auto Y = [&](int32_t i) { return d.vertices[2 * poly[1 + i % t] + 1]; };
  const int32_t y0 = Y(0) + iy;
  if (y0 >= h || int64_t{y0} + rows < 0) return;
  // The left chain runs forward over edges (li, li + 1), the right chain
  // backward over edges (ri, ri - 1); both stay within the polygon.
  int32_t li = 0, ri = Y(t - 1) == Y(0) ? t - 1 : t;
  int32_t sl = 0, sr = 0;
  const auto height = [&](int32_t a, int32_t b) { return Y(b) - Y(a); };
  // When the last vertex is level with vertex 0, the right chain has already started past that
  // flat edge. Heights below 1 count as 1 in the reciprocals, so a flat edge causes no division by
  // zero.
  int32_t hl = height(li, li + 1), hr = height(ri, ri - 1);
  float invl = 1.0f / static_cast<float>(std::max(1, hl)), invr = 1.0f / static_cast<float>(std::max(1, hr));
  const uint32_t* pic = picture.Pixels32();
  const int32_t pw = picture.width, ph = picture.height;
  const auto edgeX = [](int32_t xa, int32_t xb, int32_t step, float inv) {
    // Linear position along the edge, rounded by adding 0.5: from x = 100 to 40 over 80 rows, step
    // 20 gives 85.
    const float v = static_cast<float>(xb - xa) * static_cast<float>(step) * inv + static_cast<float>(xa) + 0.5f;
    return static_cast<int32_t>(std::trunc(std::clamp(v, -1e9f, 1e9f)));
  };
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t y = y0 + r;
    // Rows above the screen are not drawn but still step both chains, so the first visible row
    // uses the right edges.
    if (y >= 0) {
      const int64_t xl = int64_t{edgeX(X(li), X(li + 1), sl, invl)} + ix;
      const int64_t xr = int64_t{edgeX(X(ri), X(ri - 1), sr, invr)} + ix;
      const int64_t picY = int64_t{y} - iy;
      if (!(xl >= w || xr < 0 || xr - xl <= 0) && picY >= 0 && picY < ph) {
        // Screen columns [c0, c1], read from the picture at the piece's unmoved place.
        int64_t c0 = std::max<int64_t>(xl, 0), c1 = std::min<int64_t>(xr, w - 1);
        c0 = std::max<int64_t>(c0, int64_t{ix});            // picture column >= 0
        c1 = std::min<int64_t>(c1, int64_t{pw} - 1 + ix);   // picture column < width
        uint32_t* out = ScreenPixels.pixels + int64_t{y} * w;
        // Shifting the pointer by ix lets one column number serve both images: with ix = 30,
        // screen column 130 shows picture column 100. The layer's own position plays no part.
        const uint32_t* in = pic + picY * pw - ix;
        if (alpha == 256) {
          for (int64_t c = c0; c <= c1; ++c) out[c] = in[c];
        } else {
          for (int64_t c = c0; c <= c1; ++c) out[c] = BlendBytes(in[c], out[c], static_cast<uint32_t>(alpha));
        }
      }
    }
    if (y + 1 >= h) break;
    // One step down each chain; at most one new edge per row.
    if (++sl >= hl && li + 1 < t) {
      ++li;
      sl = 0;
      hl = height(li, li + 1);
      invl = 1.0f / static_cast<float>(std::max(1, hl));
    }
    if (++sr >= hr && ri - 1 > 0) {
      --ri;
      sr = 0;
      hr = height(ri, ri - 1);
      invr = 1.0f / static_cast<float>(std::max(1, hr));
    }
    // The last row runs from vertex to vertex.
    if (r == rows - 2 && (hl == 0 || hr == 0)) {
      // A flat bottom edge has no rows to step through, so both chains go back one edge and stand
      // at its end. A brick 80 pixels high has 81 rows: after row 79, li returns to 0 and ri to 3
      // with sl = sr = 80, and the last row spans the bottom corners.
      if (li > 0) --li;
      if (ri < t) ++ri;
      hl = height(li, li + 1);
      hr = height(ri, ri - 1);
      sl = hl;
      sr = hr;
      invl = 1.0f / static_cast<float>(std::max(1, hl));
      invr = 1.0f / static_cast<float>(std::max(1, hr));
    }
  }
}

}  // namespace tsumugi
