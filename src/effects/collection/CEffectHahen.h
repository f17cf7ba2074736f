// Effect 81: the layer's picture breaks into polygonal shards that fly outward
// from a centre point, optionally creeping first, falling under gravity and
// fading. The shards are the polygons of a division of the screen: the built-in
// one, a generated grid of triangles, quadrilaterals or bricks, or one read from
// "zuq\hahen%d.xtx". Divisions are built once per key and kept; the parameters
// live in the layer record, the division cache and the piece motion in this
// shared object.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectHahen : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 81;
  static constexpr int32_t kParamCount = 18;
  static constexpr int32_t kMaxPolygonVertices = 15;

  // One division: its key (kind and four values), its vertices in screen
  // pixels and its polygons (vertex count, then up to 15 vertex indices; the
  // first vertex topmost, running anticlockwise on the screen).
  struct SDivision {
    std::array<int32_t, 5> key{};
    std::vector<int32_t> vertices;  // x0, y0, x1, y1, ...
    std::vector<std::array<int32_t, 16>> polygons;
    int32_t VertexCount() const { return static_cast<int32_t>(vertices.size() / 2); }
    int32_t PolygonCount() const { return static_cast<int32_t>(polygons.size()); }
  };
  // Flight of one piece: pixels per frame, gravity in pixels per frame squared.
  struct SPieceMotion {
    float vx = 0;
    float vy = 0;
    float g = 0;
  };

  explicit CEffectHahen(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // Index of the division with that key, or -1.
  int32_t FindDivision(int32_t kind, int32_t q0, int32_t q1, int32_t q2, int32_t q3) const;
  // Appends the division of that key (the built-in copy when it cannot be made).
  int32_t BuildDivision(int32_t kind, int32_t q0, int32_t q1, int32_t q2, int32_t q3);

  const std::vector<SDivision>& Divisions() const { return divisions_; }
  const std::vector<SPieceMotion>& Pieces() const { return pieces_; }

 private:
  // The key's division (built when absent) and the motion of its pieces.
  void Prepare(CLayerRecord& record);
  void MakeDefaultDivision(SDivision* d) const;
  bool MakeGridDivision(SDivision* d, int32_t shape, int32_t density, int32_t jitter) const;
  bool MakeFileDivision(SDivision* d, int32_t fileNumber) const;
  // Fills one polygon moved by (ix, iy) from the picture, weight alpha (0..256).
  void DrawPiece(const SDivision& d, const std::array<int32_t, 16>& polygon, int32_t ix, int32_t iy, int32_t rows,
                 int32_t alpha, const class CPicture& picture) const;

  std::vector<SDivision> divisions_;
  std::vector<SPieceMotion> pieces_;
};

}  // namespace tsumugi
