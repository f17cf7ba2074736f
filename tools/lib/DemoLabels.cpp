#include "lib/DemoLabels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/Cp932.h"
#include "host/freetype/FreeTypeFonts.h"
#include "lib/DemoDrawing.h"

namespace tsumugi::tools::demo {
namespace {

// Glyphs are drawn this many times larger than the label, then averaged down.
constexpr int kScale = 4;

// The label's ink: coverage 0-255 per pixel, width x height, and where the
// text's cell starts (the em box is height pixels tall from the top).
struct SInk {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
  uint8_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alpha[static_cast<size_t>(y) * width + x];
  }
};

CFreeTypeFonts& Fonts() {
  static CFreeTypeFonts fonts;
  return fonts;
}

const std::string& FaceName() {
  static const std::string name = *Utf8ToCp932("ＭＳ ゴシック");
  return name;
}

IFontFace* Face(int pixelSize) {
  // The fonts outlive the faces made from them.
  CFreeTypeFonts& fonts = Fonts();
  static std::map<int, std::unique_ptr<IFontFace>> faces;
  auto it = faces.find(pixelSize);
  if (it == faces.end()) it = faces.emplace(pixelSize, fonts.Open(FaceName(), pixelSize, 400, false)).first;
  return it->second.get();
}

// The code page 932 codes of the text, one per character.
std::vector<uint32_t> Codes(std::string_view utf8) {
  std::vector<uint32_t> codes;
  const std::optional<std::string> cp932 = Utf8ToCp932(utf8);
  if (!cp932) return codes;
  for (size_t i = 0; i < cp932->size(); ++i) {
    const auto b = static_cast<uint8_t>((*cp932)[i]);
    if (IsCp932LeadByte(b) && i + 1 < cp932->size()) {
      codes.push_back(uint32_t{b} << 8 | static_cast<uint8_t>((*cp932)[++i]));
    } else {
      codes.push_back(b);
    }
  }
  return codes;
}

SInk Render(std::string_view utf8, const SLabelStyle& style) {
  SInk ink;
  const int big = style.pixelSize * kScale;
  IFontFace* face = Face(big);
  if (!face) return ink;
  std::vector<std::pair<int, SGlyph>> glyphs;  // pen position, glyph
  int pen = 0;
  for (uint32_t code : Codes(utf8)) {
    SGlyph g;
    if (!face->Render(code, &g)) continue;
    glyphs.emplace_back(pen, std::move(g));
    pen += glyphs.back().second.advance;
  }
  // A bold label is its ink spread by a twentieth of the em to the right and down.
  const int spread = style.bold ? std::max(1, big / 20) : 0;
  const int bigW = pen + spread, bigH = big + spread;
  std::vector<uint8_t> bits(static_cast<size_t>(bigW) * bigH, 0);
  for (const auto& [at, g] : glyphs) {
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (!g.coverage[static_cast<size_t>(y) * g.width + x]) continue;
        for (int dy = 0; dy <= spread; ++dy) {
          for (int dx = 0; dx <= spread; ++dx) {
            const int bx = at + g.left + x + dx, by = g.top + y + dy;
            if (bx >= 0 && by >= 0 && bx < bigW && by < bigH) bits[static_cast<size_t>(by) * bigW + bx] = 1;
          }
        }
      }
    }
  }
  ink.width = (bigW + kScale - 1) / kScale;
  ink.height = (bigH + kScale - 1) / kScale;
  ink.alpha.assign(static_cast<size_t>(ink.width) * ink.height, 0);
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      int sum = 0;
      for (int j = 0; j < kScale; ++j)
        for (int i = 0; i < kScale; ++i) {
          const int bx = x * kScale + i, by = y * kScale + j;
          if (bx < bigW && by < bigH) sum += bits[static_cast<size_t>(by) * bigW + bx];
        }
      ink.alpha[static_cast<size_t>(y) * ink.width + x] = static_cast<uint8_t>(sum * 255 / (kScale * kScale));
    }
  }
  return ink;
}

// The colour of channel `shift` blended from b towards a by alpha.
int Mix(uint32_t a, uint32_t b, int shift, int alpha) {
  const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
  return (ca * alpha + cb * (255 - alpha) + 127) / 255;
}

void Blend(SDwqPicture& p, int x, int y, uint32_t colour, int alpha) {
  if (alpha <= 0 || x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  const size_t i = static_cast<size_t>(y) * p.width + x;
  // Over a transparent pixel the words bring their own colour.
  const uint32_t under = p.mask[i] == 0 ? colour : p.pixels[i];
  p.pixels[i] = Rgb(Mix(colour, under, 16, alpha), Mix(colour, under, 8, alpha), Mix(colour, under, 0, alpha));
  p.mask[i] = std::max(p.mask[i], static_cast<uint8_t>(alpha));
}

void Put(SDwqPicture& p, int left, int top, const SInk& ink, const SLabelStyle& style) {
  if (style.shadow) {
    for (int y = 0; y <= ink.height; ++y)
      for (int x = 0; x <= ink.width; ++x) Blend(p, left + x, top + y, Rgb(10, 10, 20), ink.At(x - 1, y - 1) * 3 / 5);
  }
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) Blend(p, left + x, top + y, style.colour, ink.At(x, y));
}

}  // namespace

bool LabelFontReady(std::string* error) {
  if (Face(20 * kScale)) return true;
  if (error) *error = "no Japanese font for the demo's labels (the face \"ＭＳ ゴシック\" maps to IPA Gothic: install fonts-ipafont-gothic)";
  return false;
}

int LabelWidth(std::string_view utf8, const SLabelStyle& style) { return Render(utf8, style).width; }

void DrawLabel(SDwqPicture& p, int x, int y, int w, int h, std::string_view utf8, const SLabelStyle& style) {
  const SInk ink = Render(utf8, style);
  Put(p, x + (w - ink.width) / 2, y + (h - style.pixelSize) / 2, ink, style);
}

void DrawLabelLeft(SDwqPicture& p, int x, int y, int h, std::string_view utf8, const SLabelStyle& style) {
  Put(p, x, y + (h - style.pixelSize) / 2, Render(utf8, style), style);
}

SDwqPicture ButtonSheet(int w, int h, uint32_t colour, std::string_view label, bool lit, int pixelSize,
                        std::string_view disabledLabel) {
  SDwqPicture p = Blank(w * 4, h);
  const SControlLooks looks = ControlLooks(colour, Rgb(110, 110, 110), Rgb(190, 190, 190));
  const double radius = h / 2.0;
  for (int cell = 0; cell < 4; ++cell) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Distance outside the rounded bar (negative inside).
        const double cx = x < radius ? radius : (x > w - radius ? w - radius : x);
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - radius) - (radius - 1);
        const int m = d <= 0 ? 255 : (d >= 1 ? 0 : static_cast<int>((1 - d) * 255));
        Set(p, cell * w + x, y, lit && d > -2.5 ? Rgb(255, 230, 140) : looks.ground[cell], m);
      }
    }
    SLabelStyle style;
    style.pixelSize = pixelSize > 0 ? pixelSize : std::clamp(h * 3 / 5, 10, 28);
    style.colour = looks.ink[cell];
    style.shadow = cell != 1;  // a dark label needs no dark shadow
    const bool own = cell == 3 && !disabledLabel.empty();
    // A disabled label of its own is set smaller where it would run into the round ends.
    while (own && style.pixelSize > 10 && LabelWidth(disabledLabel, style) > w - h / 2) --style.pixelSize;
    style.bold = style.pixelSize >= 18;
    DrawLabel(p, cell * w, 0, w, h, own ? disabledLabel : label, style);
  }
  return p;
}

}  // namespace tsumugi::tools::demo
