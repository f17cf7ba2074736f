#include "lib/DemoGallery.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"
#include "lib/DwqWriter.h"
#include "lib/JpegFixtures.h"

namespace tsumugi::tools {
namespace {

using namespace demo;
namespace fs = std::filesystem;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
// The grids' cells (the default cell of the CG and scene grids).
constexpr int kThumbW = 133;
constexpr int kThumbH = 100;

struct SPixels {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

SPixels Scene(int w, uint32_t top, uint32_t bottom, int discX, int discY, int discR, uint32_t disc) {
  return SPixels{w, kScreenH, Sky(w, kScreenH, top, bottom, discX, discY, discR, disc)};
}

// A figure seen from behind on the hill: head and shoulders as ellipses.
void Figure(SPixels& p, int cx, uint32_t coat, uint32_t hair) {
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const double head = std::hypot((x - cx) / 46.0, (y - 300) / 54.0);
      const double body = std::hypot((x - cx) / 110.0, (y - 520) / 170.0);
      if (head < 1.0) p.At(x, y) = hair;
      else if (body < 1.0) p.At(x, y) = coat;
    }
  }
}

// Small bright discs (fireflies, stars) at the given places.
void Lights(SPixels& p, const std::vector<std::pair<int, int>>& places, int radius, uint32_t colour) {
  for (const auto& [lx, ly] : places) {
    for (int y = ly - radius; y <= ly + radius; ++y) {
      for (int x = lx - radius; x <= lx + radius; ++x) {
        if (x < 0 || y < 0 || x >= p.w || y >= p.h || std::hypot(x - lx, y - ly) > radius) continue;
        p.At(x, y) = colour;
      }
    }
  }
}

SDwqPicture Jpeg(const SPixels& p, int x0, int w) {
  std::vector<uint32_t> part(static_cast<size_t>(w) * p.h);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < w; ++x) part[static_cast<size_t>(y) * w + x] = p.px[static_cast<size_t>(y) * p.w + x0 + x];
  SDwqPicture picture;
  picture.kind = '5';
  picture.width = w;
  picture.height = p.h;
  SJpegFixtureOptions options;
  options.quality = 90;
  picture.stream = EncodeJpeg(w, p.h, part.data(), options);
  return picture;
}

// A thumbnail of a kThumbW x kThumbH cell: the picture's left screen scaled
// down, in a thin light frame.
SDwqPicture Thumbnail(const SPixels& p) {
  SDwqPicture t = Blank(kThumbW, kThumbH);
  for (int y = 0; y < kThumbH; ++y) {
    for (int x = 0; x < kThumbW; ++x) {
      const bool frame = x < 2 || y < 2 || x >= kThumbW - 2 || y >= kThumbH - 2;
      const uint32_t c = p.px[static_cast<size_t>(y * kScreenH / kThumbH) * p.w + x * kScreenW / kThumbW];
      Set(t, x, y, frame ? Rgb(240, 240, 240) : c);
    }
  }
  return t;
}

// The cover of every cell that holds an item: a dark card with a keyhole,
// which a seen item's thumbnail hides.
SDwqPicture Cover() {
  SDwqPicture c = Blank(kThumbW, kThumbH);
  for (int y = 0; y < kThumbH; ++y) {
    for (int x = 0; x < kThumbW; ++x) {
      const bool frame = x < 2 || y < 2 || x >= kThumbW - 2 || y >= kThumbH - 2;
      const bool hole = std::hypot(x - kThumbW / 2, y - 42) < 9 || (std::abs(x - kThumbW / 2) < 4 && y > 42 && y < 66);
      Set(c, x, y, frame ? Rgb(120, 120, 140) : hole ? Rgb(20, 20, 30) : Rgb(50, 50, 70));
    }
  }
  return c;
}

// A gallery screen's backdrop with its heading.
SDwqPicture GalleryBackdrop(uint32_t from, uint32_t to, const char* heading) {
  SDwqPicture p = RingBackdrop(from, to, 400, 90);
  SLabelStyle style;
  style.pixelSize = 36;
  style.bold = true;
  DrawLabel(p, 0, 40, kScreenW, 60, heading, style);
  return p;
}

struct SCharaCell {
  uint32_t colour;
  const char* name;
};

// A character sheet: one w x h cell per character side by side, a panel in
// the character's colour with a round portrait and the name under it.
SDwqPicture CharacterSheet(const std::vector<SCharaCell>& cells, int w, int h) {
  SDwqPicture s = Blank(w * static_cast<int>(cells.size()), h);
  SLabelStyle style;
  style.pixelSize = 22;
  for (size_t i = 0; i < cells.size(); ++i) {
    const uint32_t colour = cells[i].colour;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
        const double d = std::hypot(x - w / 2, y - h / 2 + 8) / (h / 3.0);
        const uint32_t c = frame ? Rgb(255, 255, 255) : d < 1.0 ? Scale(colour, 160) : colour;
        Set(s, static_cast<int>(i) * w + x, y, c, frame || d < 1.0 ? 255 : 210);
      }
    }
    DrawLabel(s, static_cast<int>(i) * w, h - 40, w, 30, cells[i].name, style);
  }
  return s;
}

// The scene gallery's hearts, four cells of 24 x 24: an outline (no marked
// scene seen), half filled (some), a star (no marked scenes, all seen), filled
// (all marked scenes seen).
SDwqPicture Hearts() {
  constexpr int kCell = 24;
  SDwqPicture p = Blank(4 * kCell, kCell);
  for (int cell = 0; cell < 4; ++cell) {
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const double u = (x - 11.5) / 10.0, v = (11.5 - y) / 10.0 + 0.25;
        const double f = std::pow(u * u + v * v - 1, 3) - u * u * v * v * v;
        const bool inside = f <= 0;
        const bool edge = inside && std::pow(u * u * 1.2 + v * v * 1.2 - 1, 3) - 1.728 * u * u * v * v * v > 0;
        if (cell == 2) {
          const double r = std::hypot(x - 11.5, y - 11.5), a = std::atan2(y - 11.5, x - 11.5);
          if (r < 5 + 5 * std::pow(std::abs(std::cos(2.5 * a)), 3)) Set(p, cell * kCell + x, y, Rgb(255, 230, 120));
          continue;
        }
        const bool filled = cell == 3 || (cell == 1 && x < kCell / 2);
        if (edge) Set(p, cell * kCell + x, y, Rgb(255, 255, 255));
        else if (inside && filled) Set(p, cell * kCell + x, y, Rgb(240, 70, 110));
      }
    }
  }
  return p;
}

bool WriteJpeg(const fs::path& path, const SPixels& p, std::string* error) {
  const SDwqPicture picture = Jpeg(p, 0, p.w);
  if (picture.stream.empty()) {
    if (error) *error = path.string() + ": the JPEG encoder gave nothing";
    return false;
  }
  return Write(path, picture, error);
}

}  // namespace

bool WriteDemoGallery(const fs::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const fs::path dwq = gameFolder / "dwq";
  // The morning meeting and its variant: she turns to the sun.
  SPixels morning = Scene(kScreenW, Rgb(120, 170, 240), Rgb(230, 240, 255), 640, 130, 50, Rgb(255, 250, 210));
  SPixels turned = morning;
  Figure(morning, 360, Rgb(70, 90, 170), Rgb(90, 50, 30));
  Figure(turned, 440, Rgb(200, 90, 120), Rgb(90, 50, 30));
  // The evening walk, wider than the screen: two tiles.
  SPixels walk = Scene(2 * kScreenW, Rgb(70, 40, 120), Rgb(250, 160, 90), 1250, 400, 70, Rgb(255, 210, 130));
  Figure(walk, 1000, Rgb(40, 30, 60), Rgb(30, 20, 20));
  // Fireflies over the brook, four frames.
  const SPixels dusk = Scene(kScreenW, Rgb(20, 30, 60), Rgb(60, 80, 90), 120, 90, 30, Rgb(230, 230, 200));
  // A night the story never shows.
  SPixels night = Scene(kScreenW, Rgb(5, 5, 30), Rgb(30, 30, 70), 600, 120, 40, Rgb(240, 240, 255));
  Lights(night, {{100, 80}, {220, 150}, {380, 60}, {480, 200}, {700, 260}}, 2, Rgb(255, 255, 255));

  struct SCG {
    const char* file;
    const SPixels* pixels;
  };
  for (const SCG& cg : {SCG{"cg/cg01a", &morning}, SCG{"cg/cg01b", &turned}, SCG{"cg/cg04", &night}}) {
    if (!WriteJpeg(dwq / (std::string(cg.file) + ".dwq"), *cg.pixels, error)) return false;
  }
  if (!Write(dwq / "cg" / "cg02.dwq", Jpeg(walk, 0, kScreenW), error) ||
      !Write(dwq / "cg" / "cg02_2.dwq", Jpeg(walk, kScreenW, kScreenW), error)) {
    return false;
  }
  for (int frame = 0; frame < 4; ++frame) {
    SPixels p = dusk;
    std::vector<std::pair<int, int>> flies;
    for (int k = 0; k < 6; ++k) flies.emplace_back(130 * k + 60 + 25 * frame, 380 - 40 * ((k + frame) % 3));
    Lights(p, flies, 5, Rgb(220, 255, 120));
    if (!WriteJpeg(dwq / "bg" / ("bganime" + std::to_string(frame + 1) + ".dwq"), p, error)) return false;
  }

  // Thumbnails: the CGs', the story's two skies (the scenery list) and the scenes'.
  const SPixels sky1 = Scene(kScreenW, Rgb(90, 150, 230), Rgb(200, 230, 255), 620, 140, 60, Rgb(255, 250, 220));
  const SPixels sky2 = Scene(kScreenW, Rgb(60, 40, 110), Rgb(250, 150, 90), 200, 420, 80, Rgb(255, 200, 120));
  SPixels firefly = dusk;
  Lights(firefly, {{200, 380}, {330, 340}, {460, 300}}, 5, Rgb(220, 255, 120));
  struct SThumb {
    const char* file;
    const SPixels* pixels;
  };
  for (const SThumb& t : {SThumb{"sys/sm/smcg01a", &morning}, SThumb{"sys/sm/smcg01b", &turned},
                          SThumb{"sys/sm/smcg02", &walk}, SThumb{"sys/sm/smcg03", &firefly},
                          SThumb{"sys/sm/smcg04", &night}, SThumb{"sys/sm/smbg01", &sky1},
                          SThumb{"sys/sm/smbg02", &sky2}, SThumb{"sys/sc/sc01", &sky1},
                          SThumb{"sys/sc/sc02", &sky2}, SThumb{"sys/sc/sc03", &morning}}) {
    if (!Write(dwq / (std::string(t.file) + ".dwq"), Thumbnail(*t.pixels), error)) return false;
  }

  const fs::path sys = dwq / "sys";
  const SNamedPicture screens[] = {
      {"cgm_bg", GalleryBackdrop(Rgb(60, 30, 70), Rgb(150, 100, 160), "CGギャラリー")},
      {"cg_bg", GalleryBackdrop(Rgb(40, 30, 70), Rgb(120, 100, 170), "CGギャラリー")},
      {"scenem_bg", GalleryBackdrop(Rgb(30, 50, 60), Rgb(100, 150, 150), "シーン回想")},
      {"scene_bg", GalleryBackdrop(Rgb(30, 40, 60), Rgb(100, 130, 170), "シーン回想")},
      {"ta_futa1", Cover()},
      {"ta_heart", Hearts()},
      {"ta_cgm_bt", CharacterSheet({{Rgb(200, 90, 120), "ひかり"}, {Rgb(80, 140, 200), "風景"}}, 240, 180)},
      {"ta_scenem_bt", CharacterSheet({{Rgb(200, 90, 120), "ひかり"}}, 240, 180)},
      {"ta_font_cg1", DigitStrip(16, 22, true)},
      {"ta_font_cgm1", DigitStrip(16, 22, true)},
      {"ta_sl_font3", DigitStrip(14, 18)},
  };
  return WriteNamed(sys, screens, error);
}

}  // namespace tsumugi::tools
