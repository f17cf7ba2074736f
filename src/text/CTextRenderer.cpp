/*
 * Draws one line of text cells at double scale on SuperSurface, averages it down into LinePicture
 * with a mask, and stores the result as a strip in the glyph cache. RenderCells looks in that
 * cache first and leaves the strip's index in lastEntry, which PutLine and PutLineGrowing then
 * copy to the screen. SetFontSize must come before a new line, since drawing ruby selects the ruby
 * font and clears FontReady. A user font of the current size skips the surface and writes straight
 * into LinePicture. The surface is scratch space shared by outline, text and ruby, so each pass is
 * averaged and cleared before the next one draws.
 */
#include "text/CTextRenderer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "data/FileOpen.h"
#include "graphics/CAllGeo.h"
#include "graphics/ScreenPixels.h"
#include "text/CMessagePrinter.h"
#include "text/TextSettings.h"

namespace tsumugi {
namespace {

// Source rows a glyph of the icon picture is scaled from. They equal the drawn height at size 24
// (2 * 24), where DrawIconGlyph copies without scaling.
constexpr int32_t kIconRows = 48;
// The largest user font file taken (a 72-pixel 8-bit font of every row is
// about 47 MB).
constexpr int64_t kMaxUserFontBytes = 64 << 20;
// Sizes whose fonts are made with the renderer.
constexpr int32_t kCommonSizes[] = {10, 14, 16, 18, 20, 22, 24};
// Extra pixels per cell taken for drawing.
constexpr int32_t kMaxSpacing = 4096;

// A GDI colour (0x00BBGGRR) as a pixel (0x00RRGGBB).
uint32_t GdiToPixel(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// 0xA0-0xDF are left out because half-width kana are single bytes. 0x80 counts as a lead byte
// here, so callers that draw icons test IsIconCell as well.
bool IsLead(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

// 0x80 and a glyph number (numbers outside 1..20 draw nothing). In single-byte
// text a cell of 0x80 twice is the character 0x80 itself.
bool IsIconCell(const uint8_t* cell, bool doubleByte) {
  return cell[0] == 0x80 && (doubleByte || cell[1] != 0x80);
}

// The target must hold 256 bytes. It is zeroed first and at most 255 bytes are copied, so the name
// is terminated even when the source is longer; a null source gives an empty name.
void CopyFace(char* to, const char* from) {
  std::memset(to, 0, 256);
  if (from) std::memcpy(to, from, strnlen(from, 255));
}

}  // namespace

// --- surface ---------------------------------------------------------------------------

void STextSurface::Clear(int32_t x, int32_t y, int32_t w, int32_t h) {
  // The rectangle is cut to the surface, so a ruby span that runs past an edge is allowed. Nothing
  // happens when no part of it is left.
  const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int32_t x1 = std::min(x + w, width), y1 = std::min(y + h, height);
  if (x1 <= x0 || y1 <= y0) return;
  for (int32_t row = y0; row < y1; ++row) {
    const size_t at = size_t(row) * size_t(width) + size_t(x0);
    std::fill_n(pixels.begin() + ptrdiff_t(at), x1 - x0, kSurfaceEmpty);
    std::fill_n(coverage.begin() + ptrdiff_t(at), x1 - x0, uint8_t{0});
  }
}

// Coverage is recorded apart from the colour, so Average can tell ink from empty surface whatever
// colour the text has, black included.
void STextSurface::Ink(int32_t x, int32_t y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t at = size_t(y) * size_t(width) + size_t(x);
  pixels[at] = colour;
  coverage[at] = 1;
}

// --- creation and release ----------------------------------------------------------------

CTextRenderer::CTextRenderer() : LinePicture(std::max(ScreenPixels.width, 1), kLineRows, 1, 0) {
  // At least one column, so that the pictures and the surface built from this width are not empty
  // before the screen size is known.
  screenWidth = std::max(ScreenPixels.width, 1);
  if (LinePicture.mask) std::memset(LinePicture.mask, 0, size_t(LinePicture.width) * kLineRows);
}

CTextRenderer::~CTextRenderer() { Release(); }

CTextRenderer* CTextRenderer::Create(IWindow* window, int32_t) {
  auto* r = new CTextRenderer();
  r->window = window;
  r->doubleByte = TextSettings.DoubleByte() ? 1 : 0;
  // Two surface columns stand for one screen column: every x and width on this surface is twice
  // the one in LinePicture.
  r->SuperSurface.width = 2 * r->screenWidth;
  r->SuperSurface.height = kSurfaceRows;
  r->SuperSurface.pixels.assign(size_t(r->SuperSurface.width) * kSurfaceRows, kSurfaceEmpty);
  r->SuperSurface.coverage.assign(size_t(r->SuperSurface.width) * kSurfaceRows, 0);
  // The ruby picture is made only if the setting is on at this moment. RenderCells tests both the
  // setting and the picture, so switching the setting on later gives no ruby with this renderer.
  if (TextSettings.rubiFlag) {
    r->RubyPicture = std::make_unique<CPicture>(r->screenWidth, kLineRows, 1, 0);
    if (r->RubyPicture->mask) std::memset(r->RubyPicture->mask, 0, size_t(r->screenWidth) * kLineRows);
  }
  const char* iconName = r->doubleByte ? "sys\\spfont24" : "sys\\spfont24_1byte";
  // DrawIconGlyph reads 32-bit pixels, so an indexed picture is not accepted. Creation goes on
  // without icons; icon cells then draw nothing.
  if (r->IconPicture.LoadDWQ(iconName) && r->IconPicture.loaded && !r->IconPicture.indexed) {
    r->iconWidth = r->IconPicture.width;
  }

  // Faces: the standard face of the font type (the built-in one of the text
  // mode when none is set) is the fallback; the chosen face, when its flag is
  // set, comes first.
  const bool mincho = TextSettings.fontType == 1;
  const char* builtIn = r->doubleByte ? FixedText(mincho ? EFixedText::kMinchoFontFace
                                                         : EFixedText::kDefaultFontFace).c_str()
                                      : (mincho ? "Courier New" : "Consolas");
  const char* standard = mincho ? TextSettings.minchoFace : TextSettings.gothicFace;
  CopyFace(r->fallbackFace, standard[0] != '\0' ? standard : builtIn);
  // With no chosen face both names are the same, and CreateFaceFont's second attempt simply asks
  // for the same face again.
  CopyFace(r->primaryFace, TextSettings.fontChosen ? TextSettings.chosenFace : r->fallbackFace);

  // The results are not needed here: FontOf keeps the fonts, so the first line in one of these
  // sizes does not have to open one.
  for (int32_t size : kCommonSizes) r->FontOf(size);
  r->glyphCache = std::make_unique<CGlyphCache>();
  return r;
}

// selectedFont_ points into fonts_, so it is dropped before them. Afterwards the missing cache
// makes RenderCells return 0 and the puts return at once, and a userFontSize of -1 matches no
// current size.
void CTextRenderer::Release() {
  selectedFont_ = nullptr;
  for (auto& font : fonts_) font.reset();
  rasterGlyphs_.Clear();
  std::fill(std::begin(fontTried_), std::end(fontTried_), false);
  SuperSurface.pixels.clear();
  SuperSurface.coverage.clear();
  SuperSurface.width = SuperSurface.height = 0;
  LinePicture.Release();
  RubyPicture.reset();
  IconPicture.Release();
  iconWidth = 0;
  userFont.reset();
  userFontSize = -1;
  if (glyphCache) glyphCache->Release();
  glyphCache.reset();
  lastEntry = -1;
  FontReady = 0;
}

// --- fonts -----------------------------------------------------------------------------------

std::unique_ptr<IFontFace> CTextRenderer::CreateFaceFont(int32_t size) const {
  IFonts* fonts = HostFonts();
  if (!fonts) return nullptr;
  const EFontCharset charset = doubleByte ? EFontCharset::kShiftJis : EFontCharset::kAnsi;
  const bool italic = TextSettings.fontItalic != 0;
  // Opened at twice the size to match the double-scale surface: size 24 asks for a 48-pixel font.
  // If the primary face cannot be opened the fallback is tried with the same weight, slant and
  // character set.
  std::unique_ptr<IFontFace> face = fonts->OpenCharset(primaryFace, 2 * size, TextSettings.fontWeight, italic, charset);
  if (!face) face = fonts->OpenCharset(fallbackFace, 2 * size, TextSettings.fontWeight, italic, charset);
  return face;
}

// Opens a size on first use and remembers the attempt, so a size that failed is not tried again
// until Release. The font stays owned by fonts_; null means a size out of range or no font.
IFontFace* CTextRenderer::FontOf(int32_t size) {
  if (size < 1 || size > kMaxFontSize) return nullptr;
  if (!fontTried_[size]) {
    fontTried_[size] = true;
    fonts_[size] = CreateFaceFont(size);
  }
  return fonts_[size].get();
}

void CTextRenderer::SetFontSize(int32_t size) {
  // Kept as given, for the cache key. currentSize is clamped and is also changed by DrawRuby, so
  // it cannot identify the line.
  requestedSize = size;
  // The product is formed in 64 bits so that a huge size cannot overflow. Size 24 with rubiPercent
  // 50 gives ruby of size 12.
  rubySize = int32_t(std::clamp<int64_t>(int64_t{size} * TextSettings.rubiPercent / 100, INT32_MIN, INT32_MAX));
  const int32_t clamped = std::clamp(size, 1, kMaxFontSize);
  if (clamped != currentSize) {
    currentSize = clamped;
    // Without a font for the size the previous one stays selected.
    if (IFontFace* font = FontOf(clamped)) selectedFont_ = font;
  }
  // Set even when no font could be opened; DrawTextCell then draws nothing, but the line still
  // gets its size.
  FontReady = 1;
}

// --- drawing on the surface ---------------------------------------------------------------------

void CTextRenderer::InkGlyph(const SGlyphInk& glyph, int32_t x, int32_t y, uint32_t colour) {
  const int64_t left = int64_t{x} + glyph.left, top = int64_t{y} + glyph.top;
  // The visible part of the glyph is worked out once, so the loops need no test per pixel. A glyph
  // 10 wide at left = -3 gets firstColumn 3 and endColumn 10, and its column 3 lands on surface
  // column 0.
  const int32_t firstColumn = int32_t(std::clamp<int64_t>(-left, 0, glyph.width));
  const int32_t endColumn = int32_t(std::clamp<int64_t>(SuperSurface.width - left, 0, glyph.width));
  const int32_t firstRow = int32_t(std::clamp<int64_t>(-top, 0, glyph.height));
  const int32_t endRow = int32_t(std::clamp<int64_t>(SuperSurface.height - top, 0, glyph.height));
  for (int32_t gy = firstRow; gy < endRow; ++gy) {
    const uint8_t* ink = glyph.ink.data() + size_t(gy) * size_t(glyph.width);
    const size_t at = size_t(top + gy) * size_t(SuperSurface.width) + size_t(left);
    uint32_t* pixels = SuperSurface.pixels.data() + at;
    uint8_t* coverage = SuperSurface.coverage.data() + at;
    for (int32_t gx = firstColumn; gx < endColumn; ++gx) {
      // Pixels without ink leave the surface as it is, so neighbouring glyphs and outline copies
      // may overlap.
      if (ink[gx] == 0) continue;
      pixels[gx] = colour;
      coverage[gx] = 1;
    }
  }
}

void CTextRenderer::DrawTextCell(IFontFace* font, const uint8_t* cell, int32_t x, int32_t y, uint32_t colour,
                                 const int32_t (*offsets)[2], int32_t offsetCount) {
  if (!font) return;
  // Draws one character code and returns its advance in surface pixels, or 0 when the font has no
  // drawn glyph for it.
  auto drawCode = [&](uint32_t code, int32_t px) -> int32_t {
    SRasterGlyph& glyph = rasterGlyphs_.Glyph(font, code);
    if (!glyph.drawn) return 0;
    const SGlyphInk* form = nullptr;
    // One offset inks the plain glyph. For several, Form supplies a glyph with the offsets already
    // worked in, which is why it is inked at px, y; failing that, one copy is inked per offset.
    if (offsetCount == 1) {
      InkGlyph(glyph.glyph, px + offsets[0][0], y + offsets[0][1], colour);
    } else if (rasterGlyphs_.Form(glyph, offsets, offsetCount, &form)) {
      InkGlyph(*form, px, y, colour);
    } else {
      for (int32_t k = 0; k < offsetCount; ++k) InkGlyph(glyph.glyph, px + offsets[k][0], y + offsets[k][1], colour);
    }
    return glyph.advance;
  };
  if (!doubleByte) {
    // Single-byte mode reads the first byte of the cell only. The shift is in surface pixels, so 2
    // moves the character one screen pixel.
    if (cell[0] != 0) drawCode(cell[0], x + TextSettings.rightShift1Byte);
    return;
  }
  if (IsLead(cell[0])) {
    // A lead byte without its trail byte draws nothing.
    if (cell[1] != 0) drawCode(uint32_t(cell[0]) << 8 | cell[1], x);
    return;
  }
  // Two single-byte characters in one cell, the second at the first's advance.
  if (cell[0] == 0) return;
  // A trailing lead byte has no partner in this cell and is not drawn.
  const int32_t advance = drawCode(cell[0], x);
  if (cell[1] != 0 && !IsLead(cell[1])) drawCode(cell[1], x + advance);
}

void CTextRenderer::DrawIconGlyph(int32_t x, int32_t y, uint32_t colour, int32_t glyph) {
  if (glyph < 1 || glyph > kIconGlyphCount || !IconPicture.loaded || IconPicture.indexed || !IconPicture.HasPixels()) {
    return;
  }
  const int32_t codeByte = doubleByte ? 2 : 1;
  // Glyphs lie side by side, 50 columns each in double-byte mode (2 * 24 + 2) and 26 in
  // single-byte mode. Double-byte glyph 3 takes columns 100 to 149, so the picture must be at
  // least 150 wide or the glyph is skipped.
  const int32_t cellWidth = codeByte * 24 + 2;
  if (glyph * cellWidth > iconWidth) return;
  const int32_t size = std::max(currentSize, 1);
  // The box is in surface pixels and is filled by picking the nearest source pixel. At size 12 in
  // double-byte mode it is 26 by 24, so i = 13 reads source column 13 * 50 / 26 = 25 and j = 10
  // reads row 10 * 48 / 24 = 20.
  const int32_t boxWidth = size * codeByte + 2;
  const int32_t boxHeight = 2 * size;
  const int32_t sourceLeft = (glyph - 1) * cellWidth;
  const uint32_t* source = IconPicture.Pixels32();
  for (int32_t j = 0; j < boxHeight; ++j) {
    const int32_t sy = size == 24 ? j : j * kIconRows / boxHeight;
    if (sy >= IconPicture.height) continue;
    for (int32_t i = 0; i < boxWidth; ++i) {
      const int32_t sx = size == 24 ? i : i * cellWidth / boxWidth;
      const uint32_t pixel = source[size_t(sy) * size_t(IconPicture.width) + size_t(sourceLeft + sx)];
      // The picture serves as a stencil: black is transparent and any other colour is drawn in the
      // text colour.
      if ((pixel & 0xFFFFFF) != 0) SuperSurface.Ink(x + i, y + j, colour);
    }
  }
}

// Takes screen coordinates, not surface ones. inset leaves out that many rows and columns at the
// bottom and right, so an outline copy moved by one pixel stays within the character's own box.
void CTextRenderer::DrawUserGlyph(int32_t x, int32_t y, int32_t inset, const uint8_t* cell, int32_t r, int32_t g,
                                  int32_t b) {
  if (!userFont || userFont->glyphSize <= 0 || !LinePicture.mask) return;
  // Unpack must run first: GetGlyph takes no glyph number and hands out what was unpacked.
  userFont->Unpack(CUserFont::GlyphNumber(cell[0], cell[1]));
  const uint8_t* glyph = userFont->GetGlyph();
  const int32_t size = userFont->glyphSize;
  const uint32_t colour = uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
  uint32_t* pixels = LinePicture.WritePixels32();
  // Clipped to the line picture: a line may hold more cells than the screen is wide.
  for (int32_t row = 0; row < size - inset; ++row) {
    const int32_t py = y + row;
    if (py < 0 || py >= LinePicture.height) continue;
    for (int32_t column = 0; column < size - inset; ++column) {
      const int32_t px = x + column;
      if (px < 0 || px >= LinePicture.width) continue;
      const uint8_t coverage = glyph[size_t(row) * size_t(size) + size_t(column)];
      if (coverage == 0) continue;
      const size_t at = size_t(py) * size_t(LinePicture.width) + size_t(px);
      // The font's own coverage goes straight into the mask with no averaging. Where it is 0 the
      // earlier pixel stays, which keeps the outline visible around the text.
      LinePicture.mask[at] = coverage;
      pixels[at] = colour;
    }
  }
}

// Turns each 2 by 2 block of the surface into one picture pixel. keepUncovered decides what
// happens to blocks without ink: false makes them key colour with mask 0, true leaves the picture
// as it was, so text can be laid over an outline.
void CTextRenderer::Average(CPicture* picture, int32_t px, int32_t w, int32_t h, bool keepUncovered) {
  // Mask value by number of covered samples, from 0 of 4 to 4 of 4.
  static constexpr uint8_t kMask[5] = {0, 64, 128, 192, 255};
  uint32_t* out = picture->WritePixels32();
  const int32_t sw = SuperSurface.width;
  // The picture's columns px .. px + w - 1 that lie in it and whose two samples lie on the surface.
  const int32_t first = std::max(px, 0);
  const int32_t end = int32_t(std::min<int64_t>({int64_t{px} + w, picture->width, sw / 2}));
  for (int32_t y = 0; y < h && y < picture->height && 2 * y + 1 < SuperSurface.height; ++y) {
    const size_t top = size_t(2 * y) * size_t(sw);
    const uint8_t* c0 = SuperSurface.coverage.data() + top;
    const uint8_t* c1 = c0 + sw;
    const uint32_t* p0 = SuperSurface.pixels.data() + top;
    const uint32_t* p1 = p0 + sw;
    uint32_t* row = out + size_t(y) * size_t(picture->width);
    uint8_t* mask = picture->mask + size_t(y) * size_t(picture->width);
    for (int32_t tx = first; tx < end; ++tx) {
      const int32_t sx = 2 * tx;
      const bool a = c0[sx] != 0, b = c0[sx + 1] != 0, c = c1[sx] != 0, d = c1[sx + 1] != 0;
      const int32_t k = int32_t(a) + int32_t(b) + int32_t(c) + int32_t(d);
      if (k == 0) {
        if (!keepUncovered) {
          row[tx] = kLineKeyColour;
          mask[tx] = 0;
        }
        continue;
      }
      // Only covered samples enter the colour, so edges do not mix with the empty surface; partial
      // coverage shows in the mask instead. Two covered samples with red 200 and 100 give red 300
      // >> 1 = 150 and mask 128.
      int32_t sr = 0, sg = 0, sb = 0;
      auto add = [&](bool covered, uint32_t p) {
        if (!covered) return;
        sr += int32_t(p >> 16 & 0xFF);
        sg += int32_t(p >> 8 & 0xFF);
        sb += int32_t(p & 0xFF);
      };
      add(a, p0[sx]);
      add(b, p0[sx + 1]);
      add(c, p1[sx]);
      add(d, p1[sx + 1]);
      if (k == 3) {
        sr /= 3, sg /= 3, sb /= 3;
      } else {
        // The shift divides by the number of samples: 0 for one, 1 for two, 2 for four. Three is
        // not a power of two and is divided above.
        const int shift = k == 4 ? 2 : k - 1;
        sr >>= shift, sg >>= shift, sb >>= shift;
      }
      row[tx] = uint32_t(sr) << 16 | uint32_t(sg) << 8 | uint32_t(sb);
      mask[tx] = kMask[k];
    }
  }
}

// Gives the area a blank start before an Average that keeps uncovered pixels; otherwise the
// previous line would show through there.
void CTextRenderer::FillKey(CPicture* picture, int32_t px, int32_t w, int32_t h) {
  uint32_t* out = picture->WritePixels32();
  for (int32_t y = 0; y < h && y < picture->height; ++y) {
    for (int32_t x = std::max(px, 0); x < px + w && x < picture->width; ++x) {
      const size_t at = size_t(y) * size_t(picture->width) + size_t(x);
      out[at] = kLineKeyColour;
      picture->mask[at] = 0;
    }
  }
}

// --- a line -----------------------------------------------------------------------------------

int32_t CTextRenderer::RenderLine(const char* text, int32_t r, int32_t g, int32_t b, int32_t spacing, int32_t outline,
                                  const uint32_t* cellColours, int32_t rubyCount, int32_t cellCount,
                                  const RubyEntry* rubyTable, const char* const* rubyTexts) {
  return RenderCells(LineCells, text, r, g, b, spacing, outline, cellColours, rubyCount, cellCount, rubyTable,
                     rubyTexts);
}

// Draws cells, while text serves as the cache key. Returns height << 16 | width, or 0 when nothing
// can be drawn: 12 cells of size 24 with spacing 2 in double-byte mode are 12 * 26 = 312 wide, so
// the result is 24 << 16 | 312, if the screen is that wide.
int32_t CTextRenderer::RenderCells(const uint8_t* cells, const char* text, int32_t r, int32_t g, int32_t b,
                                   int32_t spacing, int32_t outline, const uint32_t* cellColours, int32_t rubyCount,
                                   int32_t cellCount, const RubyEntry* rubyTable, const char* const* rubyTexts) {
  if (!glyphCache || SuperSurface.pixels.empty()) {
    lastEntry = -1;
    return 0;
  }
  cellCount = std::clamp(cellCount, 0, kLineCellCount);
  rubyCount = std::clamp(rubyCount, 0, kRubyEntryCount);
  // Spacing beyond this puts every later cell off any screen; the cache key
  // keeps the value given.
  const int32_t drawSpacing = std::clamp(spacing, -kMaxSpacing, kMaxSpacing);
  // A negative component takes the one before it, and red falls back to 255: (200, -1, -1) becomes
  // grey 200 and (-1, -1, -1) white.
  if (r < 0) r = 255;
  if (g < 0) g = r;
  if (b < 0) b = g;
  r &= 0xFF, g &= 0xFF, b &= 0xFF;
  // Packed in GDI order like cellColours, so both go through GdiToPixel: (255, 128, 0) is 0x0080FF
  // here and 0xFF8000 as a pixel.
  const uint32_t given = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
  const uint32_t base = (cellColours && cellCount > 0) ? cellColours[0] : given;

  // Ruby takes the colour of its base characters from the first cell whose
  // colour differs from the given one in red or blue.
  int32_t rubyColourStart = -1;
  if (cellColours && TextSettings.rubiFlag && !TextSettings.rubiColorFix) {
    for (int32_t i = 0; i < cellCount; ++i) {
      if ((cellColours[i] & 0xFF) != uint32_t(r) || (cellColours[i] >> 16 & 0xFF) != uint32_t(b)) {
        rubyColourStart = i;
        break;
      }
    }
  }

  // A null text gets the limit as its length and so counts as too long for a key. Such a line is
  // drawn and its size returned, but it is not cached, lastEntry stays -1 and the puts show
  // nothing.
  const size_t length = text ? std::strlen(text) : size_t(CGlyphCache::kMaxKeyLength);
  const bool keyed = length < size_t(CGlyphCache::kMaxKeyLength);
  if (keyed) {
    // Cells, cell colours and ruby are not part of the key, so the text passed must determine
    // them. A hit needs no font and therefore works even while FontReady is 0.
    const int32_t hit = glyphCache->Find(text, int32_t(length), requestedSize, r, g, b, spacing, outline);
    if (hit >= 0) {
      lastEntry = hit;
      const CacheEntry& e = glyphCache->Entry(hit);
      return e.height << 16 | e.width;
    }
  }
  // The user font replaces the face only at exactly its own size and only in double-byte mode;
  // other sizes are drawn with the selected face.
  const bool user = userFont && doubleByte && currentSize == userFontSize;
  if (!FontReady || currentSize < 1) {
    lastEntry = -1;
    return 0;
  }

  const int32_t size = currentSize;
  const int32_t charWidth = doubleByte ? size : size / 2;
  const int32_t advance = charWidth + drawSpacing;
  // Held to the screen width, which is also the width of LinePicture; strongly negative spacing
  // gives 0 rather than a negative width.
  const int32_t lineWidth = std::clamp(advance * cellCount, 0, screenWidth);
  const int32_t height = size;
  IFontFace* font = selectedFont_;

  // Clearing the mask is enough for a user font, since old pixels under mask 0 are not shown.
  if (user) {
    for (int32_t y = 0; y < height && y < LinePicture.height; ++y) {
      std::memset(LinePicture.mask + size_t(y) * size_t(LinePicture.width), 0, size_t(lineWidth));
    }
  } else {
    SuperSurface.Clear(0, 0, 2 * lineWidth, 2 * size);
  }

  // Outline pass: a copy of every glyph in the outline colour at each offset of
  // the outline pattern (each glyph is rendered once and inked at every offset).
  if (outline != -1) {
    const uint32_t outlinePixel = uint32_t(outline) & 0xFFFFFF;
    int32_t offsets[9][2];
    int32_t offsetCount = 0;
    // The first index is the column, the second the row, and each step is two surface pixels.
    // OutlinePattern[1][2] gives the offset (2, 4): one screen pixel right and two down from where
    // the main pass puts the glyph.
    for (int32_t c = 0; c < 3; ++c)
      for (int32_t rr = 0; rr < 3; ++rr)
        if (TextSettings.OutlinePattern[c][rr]) {
          offsets[offsetCount][0] = 2 * c;
          offsets[offsetCount][1] = 2 * rr;
          ++offsetCount;
        }
    for (int32_t i = 0; i < cellCount; ++i) {
      const uint8_t* cell = cells + 2 * i;
      // Cell position in surface pixels: cell 3 with advance 26 starts at 156, which is screen
      // column 78. The user font works in screen pixels and halves it again.
      const int32_t x = i * 2 * advance;
      if (user) {
        if (IsLead(cell[0]) && !IsIconCell(cell, doubleByte)) {
          // A user font gets one outline copy, a pixel right and down, whatever the pattern says.
          // Its icon cells and single-byte characters are not drawn.
          DrawUserGlyph(x / 2 + 1, 1, 1, cell, int32_t(outlinePixel >> 16), int32_t(outlinePixel >> 8 & 0xFF),
                        int32_t(outlinePixel & 0xFF));
        }
      } else if (IsIconCell(cell, doubleByte)) {
        for (int32_t k = 0; k < offsetCount; ++k) {
          DrawIconGlyph(x + offsets[k][0], offsets[k][1], outlinePixel, cell[1]);
        }
      } else {
        DrawTextCell(font, cell, x, 0, outlinePixel, offsets, offsetCount);
      }
    }
  }
  if (!user) {
    // This Average also writes key colour where there is no outline, so FillKey is needed only
    // without one. The surface is then cleared so that outline ink is not averaged into the colour
    // of the main pass.
    if (outline != -1) {
      Average(&LinePicture, 0, lineWidth, size, false);
      SuperSurface.Clear(0, 0, 2 * lineWidth, 2 * size);
    } else {
      FillKey(&LinePicture, 0, lineWidth, size);
    }
  }

  // Main pass in the base colour, switching at every cell of another colour.
  static constexpr int32_t kNoOffset[1][2] = {{0, 0}};
  uint32_t colour = base;
  for (int32_t i = 0; i < cellCount; ++i) {
    const uint8_t* cell = cells + 2 * i;
    const int32_t x = i * 2 * advance;
    if (cellColours && cellColours[i] != colour) colour = cellColours[i];
    const uint32_t pixel = GdiToPixel(colour);
    if (user) {
      if (IsLead(cell[0]) && !IsIconCell(cell, doubleByte)) {
        DrawUserGlyph(x / 2, 0, 0, cell, int32_t(pixel >> 16), int32_t(pixel >> 8 & 0xFF), int32_t(pixel & 0xFF));
      }
    } else if (IsIconCell(cell, doubleByte)) {
      DrawIconGlyph(x, 0, pixel, cell[1]);
    } else {
      DrawTextCell(font, cell, x, 0, pixel, kNoOffset, 1);
    }
  }
  if (!user) {
    // Where the glyph has no coverage the outline stays; elsewhere the glyph's
    // colour and mask replace it. Uncovered pixels keep the key colour; every
    // put of text goes through the mask.
    Average(&LinePicture, 0, lineWidth, size, true);
    SuperSurface.Clear(0, 0, 2 * lineWidth, 2 * size);
  }

  bool rubyDrawn = false;
  // Ruby comes after the line has been averaged, because it draws on the same surface and changes
  // currentSize and the selected font. size and height were read earlier and still describe the
  // line.
  if (TextSettings.rubiFlag && RubyPicture && rubyCount > 0 && rubyTable && rubyTexts) {
    DrawRuby(drawSpacing, outline, cellCount, rubyCount, rubyTable, rubyTexts, cellColours, rubyColourStart);
    rubyDrawn = true;
  }

  lastEntry = -1;
  // RubyPicture is handed over only if this line drew into it; otherwise it may still hold the
  // ruby of an earlier line.
  if (keyed && glyphCache->MakeRoom(height)) {
    lastEntry = glyphCache->Insert(int32_t(length), requestedSize, text, r, g, b, spacing, outline, lineWidth, height,
                                   &LinePicture, rubyDrawn ? RubyPicture.get() : nullptr);
  }
  return height << 16 | lineWidth;
}

// x and y are surface positions, but step is in screen pixels and is doubled here.
void CTextRenderer::DrawRubyText(IFontFace* font, const char* ruby, int32_t count, int32_t x, int32_t y, int32_t step,
                                 uint32_t colour) {
  const int32_t codeByte = doubleByte ? 2 : 1;
  static constexpr int32_t kNoOffset[1][2] = {{0, 0}};
  // count may be larger than the text, for example when it was taken from the number of base
  // cells, so the terminator also ends the loop. In double-byte mode a last byte without its
  // partner is dropped.
  for (int32_t k = 0; k < count; ++k) {
    const char* at = ruby + size_t(k) * size_t(codeByte);
    // The ruby is part of the source text: stop at its end.
    if (at[0] == '\0' || (codeByte == 2 && at[1] == '\0')) break;
    uint8_t cell[2] = {uint8_t(at[0]), codeByte == 2 ? uint8_t(at[1]) : uint8_t(at[0])};
    // Ruby characters go on the surface where they stand; no single-byte shift.
    const int32_t px = x + 2 * k * step - (doubleByte ? 0 : TextSettings.rightShift1Byte);
    DrawTextCell(font, cell, px, y, colour, kNoOffset, 1);
  }
}

// Places each ruby text over its base cells, draws it at double scale and averages it into
// RubyPicture. Positions are in screen pixels and are doubled for the surface. Entries are laid
// out in table order, each starting no further left than the end of the one before.
void CTextRenderer::DrawRuby(int32_t spacing, int32_t outline, int32_t cellCount, int32_t rubyCount,
                             const RubyEntry* rubyTable, const char* const* rubyTexts, const uint32_t* cellColours,
                             int32_t rubyColourStart) {
  const int32_t size = currentSize;
  const int32_t A = size + spacing;
  const int32_t A1 = size / 2 + spacing;
  // Ruby sizes and gaps past these draw nothing sensible; they only keep the
  // arithmetic in range.
  const int32_t rubyRows = std::clamp(rubySize, 0, 1000);
  // Pitch of one double-byte ruby character: its size plus the gap. Single-byte ruby uses half of
  // it.
  const int32_t R = rubyRows + std::clamp(TextSettings.rubiSukima, -kMaxSpacing, kMaxSpacing);
  const int32_t L = cellCount * (doubleByte ? A : A1);
  // The last column at which a character of pitch R still fits on the line.
  const int32_t maxX = L - R;

  // The ruby font is selected now; the caller must set the size again before
  // the next line.
  const int32_t rubyClamped = std::clamp(rubySize, 1, kMaxFontSize);
  if (rubyClamped != currentSize) {
    currentSize = rubyClamped;
    if (IFontFace* font = FontOf(rubyClamped)) selectedFont_ = font;
  }
  FontReady = 0;
  IFontFace* font = selectedFont_;
  CPicture* ruby = RubyPicture.get();
  // Clears the mask across the whole line, so that the stretches between entries do not show ruby
  // of an earlier line.
  const int32_t rows = std::clamp(rubyRows, 0, ruby->height);
  for (int32_t y = 0; y < rows; ++y) {
    std::memset(ruby->mask + size_t(y) * size_t(ruby->width), 0, size_t(std::clamp(L, 0, ruby->width)));
  }
  // Built in pixel order already, unlike cell colours, which need GdiToPixel.
  const uint32_t settingsColour = uint32_t(TextSettings.rubiColorR & 0xFF) << 16 |
                                  uint32_t(TextSettings.rubiColorG & 0xFF) << 8 | uint32_t(TextSettings.rubiColorB & 0xFF);

  int32_t prevEnd = 0;
  for (int32_t e = 0; e < rubyCount; ++e) {
    const RubyEntry& entry = rubyTable[e];
    const char* text = rubyTexts[e];
    const int32_t n = std::min(entry.baseCount, kLineCellCount);
    // -1 asks for one ruby character per base cell, each centred over its own cell; any other
    // length is one group centred over all base cells.
    int32_t m = entry.rubyLength == -1 ? -1 : std::clamp(entry.rubyLength, 0, kLineCellCount);
    const int32_t s = entry.startCell;
    if (!text || n <= 0 || s < 0 || s >= kLineCellCount) continue;
    uint32_t colour = settingsColour;
    if (rubyColourStart >= 0 && s >= rubyColourStart && s < cellCount && cellColours) {
      colour = GdiToPixel(cellColours[s]);
    }

    int32_t x0, last;
    if (m == -1) {
      m = n;
      // With A = 26, R = 12, two base cells and start cell 3, x0 = 7 + 78 = 85 and last = 26 + 85
      // = 111: one character centred in each cell.
      x0 = doubleByte ? (A - R) / 2 + A * s : (A1 - R) / 2 + A1 * s;
      last = (n - 1) * (doubleByte ? A : A1) + x0;
    } else if (doubleByte) {
      // Half the base width minus half the ruby width centres the group. With A = 26, R = 12, n =
      // 2, m = 3 and s = 3, x0 = 26 - 18 + 78 = 86 and last = 24 + 86 = 110.
      x0 = n * A / 2 - m * R / 2 + A * s;
      last = R * (m - 1) + x0;
    } else {
      x0 = n * A1 / 2 - m * R / 4 + A1 * s;
      last = R * (m - 1) / 2 + x0;
    }
    if (m <= 0) continue;
    // First moved right, clear of the previous ruby, then left if the last character would leave
    // the line. The step is worked out afterwards from what remains.
    if (x0 < prevEnd) {
      const int32_t d = prevEnd - x0;
      x0 += d;
      last += d;
    }
    if (last > maxX) {
      const int32_t d = last - maxX;
      x0 -= d;
      last -= d;
    }
    x0 = std::max(x0, prevEnd);
    // When both limits bind, the previous ruby wins and the characters are squeezed. With prevEnd
    // 100, maxX 110, R = 12 and three characters, 100 to 124 moves back to 86 to 110, x0 returns
    // to 100, and the step becomes 10 / 2 = 5.
    const int32_t end = std::max(x0, last);
    prevEnd = std::min(end + R, maxX);
    // The divisor is at least 1, so a single character does not divide by zero; its step is 0.
    const int32_t step = (end - x0) / std::max(m - 1, 1);
    const int32_t span = doubleByte ? step * (m - 1) + R : step * (m - 1) + R / 2;

    SuperSurface.Clear(2 * x0, 0, 2 * span, 2 * rubyRows);
    if (outline != -1) {
      // A single shadow one pixel right and down.
      DrawRubyText(font, text, m, 2 * x0 + 2, 2, step, uint32_t(outline) & 0xFFFFFF);
    }
    FillKey(ruby, x0, span, rubyRows);
    // This also runs without an outline: the cleared surface then simply yields key colour and
    // mask 0 for the span.
    Average(ruby, x0, span, rubyRows, false);
    SuperSurface.Clear(2 * x0, 0, 2 * span, 2 * rubyRows);
    DrawRubyText(font, text, m, 2 * x0, 0, step, colour);
    // Keeps uncovered pixels, so the shadow stays visible around the ruby characters.
    Average(ruby, x0, span, rubyRows, true);
    SuperSurface.Clear(2 * x0, 0, 2 * span, 2 * rubyRows);
  }
}

// --- puts ---------------------------------------------------------------------------------------

void CTextRenderer::PutLine(int32_t x, int32_t y, int32_t xOffset, int32_t rowOffset, int32_t width, int32_t height) {
  // Depends on the last RenderCells call; if that left no cached line, nothing is drawn and no
  // area is marked.
  if (lastEntry < 0 || !glyphCache) return;
  const CacheEntry& e = glyphCache->Entry(lastEntry);
  // Only the entry's own strip: the rest of the cache picture belongs to other lines.
  const int32_t w = std::min(width, e.width - xOffset);
  // stripRow is where this line begins in the cache picture that all lines share, so rows are cut
  // to the entry's own height.
  const int32_t h = std::min(height, e.height - rowOffset);
  if (w > 0 && h > 0 && xOffset >= 0 && rowOffset >= 0) {
    glyphCache->cachePicture.Put(x + xOffset, y + rowOffset, xOffset, e.stripRow + rowOffset, w, h, 1);
  }
  // The marked area has the size asked for, which may be larger than what was copied.
  AddDirtyRect(x + xOffset, y + rowOffset, width, height);
}

// Puts the first width columns as settled text, then the next character in the middle of
// appearing. progress runs in thousandths, 1000 being full size. Flag 1 grows the width, 2 the
// height and 8 the opacity; 16 shows a plain box, 4 a stretched character, and neither of them an
// unstretched part of it. 16 wins over 4.
void CTextRenderer::PutLineGrowing(int32_t x, int32_t y, int32_t xOffset, int32_t rowOffset, int32_t width,
                                   int32_t height, int32_t size, int32_t flags, int32_t progress) {
  if (lastEntry < 0 || !glyphCache) return;
  PutLine(x, y, xOffset, rowOffset, width, height);
  const CacheEntry& e = glyphCache->Entry(lastEntry);
  CGlyphCache& cache = *glyphCache;
  size = std::clamp(size, 0, kMaxFontSize);
  const int32_t cw = doubleByte ? size : size / 2;
  const int32_t next = xOffset + width;
  // At size 24 in double-byte mode, progress 500 with flags 1 and 2 gives a 12 by 12 area, and dx
  // = dy = 6 centre it in the character's cell. At 0 or below only the settled text is put.
  if (progress > 0) {
    const int32_t fw = (flags & 1) ? cw * progress / 1000 : cw;
    const int32_t fh = (flags & 2) ? size * progress / 1000 : size;
    if (fw > 0 && fh > 0) {
      const int32_t opacity = (flags & 8) ? cache.effectOpacity * progress / 1000 : cache.effectOpacity;
      if (opacity > 0) {
        const int32_t dx = (cw - fw) / 2;
        const int32_t dy = (size - fh) / 2;
        const int32_t px = x + xOffset + width + dx;
        const int32_t py = y + rowOffset + dy;
        if (flags & 16) {
          TransBoxFill(px, py, fw, fh, cache.effectColorR, cache.effectColorG, cache.effectColorB, opacity);
        } else if (flags & 4) {
          // Stretching takes the full character cell as its source, cut to the strip, and fits it
          // into the grown area.
          const int32_t sw = std::min(cw, e.width - next);
          const int32_t sh = std::min(size, e.height - rowOffset);
          if (sw > 0 && sh > 0 && rowOffset >= 0) {
            cache.cachePicture.StretchPut(px, py, fw, fh, next, e.stripRow + rowOffset, sw, sh, opacity, 1);
          }
        } else {
          // Source and target are shifted by the same dx and dy, so the character stays in place
          // and is uncovered from its centre outwards.
          const int32_t sx = next + dx;
          const int32_t sy = rowOffset + dy;
          const int32_t sw = std::min(fw, e.width - sx);
          const int32_t sh = std::min(fh, e.height - sy);
          if (sw > 0 && sh > 0 && sy >= 0) {
            cache.cachePicture.TransMaskPut(px, py, sx, e.stripRow + sy, sw, sh, opacity);
          }
        }
      }
    }
  }
  // Widened by a full size so that the appearing character is redrawn too, also when a single-byte
  // one takes up only half of that.
  AddDirtyRect(x + xOffset, y + rowOffset, width + size, height);
}

// The values live in the glyph cache and go with it on Release. PutLineGrowing uses the colour
// only for the plain box, but the opacity for all its effects.
void CTextRenderer::SetEffectColour(int32_t r, int32_t g, int32_t b, int32_t opacity) {
  if (!glyphCache) return;
  glyphCache->effectColorR = r;
  glyphCache->effectColorG = g;
  glyphCache->effectColorB = b;
  glyphCache->effectOpacity = opacity;
}

// --- user fonts ---------------------------------------------------------------------------------

int32_t CTextRenderer::LoadUserFont(const char* name) {
  if (!name) name = "";
  char path[300];
  std::snprintf(path, sizeof(path), "zuq\\%s.mft", name);
  auto font = std::make_unique<CUserFont>();
  bool ok = false;
  int64_t size = 0;
  if (FILE* f = OpenPackedFile(path, "rb", &size)) {
    // The size is checked before the buffer is allocated, and a short read counts as a failure
    // just like a file the font cannot parse.
    if (size > 0 && size <= kMaxUserFontBytes) {
      std::vector<uint8_t> bytes(static_cast<size_t>(size));
      if (std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size()) ok = font->Load(std::move(bytes));
    }
    std::fclose(f);
  }
  // A failure is reported as a warning and an empty font takes the place of the previous one. The
  // return value is 1 in either case, so callers cannot detect the failure from it.
  if (!ok) {
    ReportError(name, FixedText(EFixedText::kUserFontLoadError), EErrorReportIcon::kWarning);
    font = std::make_unique<CUserFont>();
  }
  userFont = std::move(font);
  // RenderCells compares this with currentSize to decide whether a line uses the user font.
  userFontSize = userFont->glyphSize;
  return 1;
}

}  // namespace tsumugi
