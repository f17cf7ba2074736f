// The text renderer: turns one laid-out line of cells (LineCells, built by the
// message printer) into pixels. Glyphs are drawn at twice the size into a
// private double-size surface with a coverage plane, every 2x2 block is averaged
// into one pixel with a coverage mask (LinePicture), an outline pattern is drawn
// under the glyphs, ruby goes into a second picture (RubyPicture), and the
// result is filed in the glyph cache, from which the puts draw it. Icon glyphs
// come from the picture "sys\spfont24"; at one size a user font replaces the
// host font and is drawn straight into the line picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/CPicture.h"
#include "host/Fonts.h"
#include "text/CGlyphCache.h"
#include "text/CRasterGlyphCache.h"
#include "text/CUserFont.h"

namespace tsumugi {

class IWindow;
struct RubyEntry;

// The value of an empty surface pixel.
inline constexpr uint32_t kSurfaceEmpty = 0x505050;
// The colour of uncovered line-picture pixels.
inline constexpr uint32_t kLineKeyColour = 0xC0E080;
inline constexpr int32_t kMaxFontSize = 72;
inline constexpr int32_t kIconGlyphCount = 20;

// The double-size surface: 2W x 144 pixels (0x00RRGGBB) and, beside them, one
// coverage byte per pixel (non-zero where a glyph, outline or icon drew), so a
// glyph in the colour of an empty pixel still counts as ink.
struct STextSurface {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> coverage;

  void Clear(int32_t x, int32_t y, int32_t w, int32_t h);
  // Sets the pixel (clipped) to colour and marks it covered.
  void Ink(int32_t x, int32_t y, uint32_t colour);
};

class CTextRenderer {
 public:
  static constexpr int32_t kSurfaceRows = 144;
  static constexpr int32_t kLineRows = 72;

  // Builds the renderer for the window (pictures, surface, the fonts of the
  // common sizes, the glyph cache) and selects the face names.
  static CTextRenderer* Create(IWindow* window, int32_t unused = 0);
  CTextRenderer();
  ~CTextRenderer();
  CTextRenderer(const CTextRenderer&) = delete;
  CTextRenderer& operator=(const CTextRenderer&) = delete;

  // Frees the fonts, pictures, user font and glyph cache; safe on a half-built
  // renderer and when called twice.
  void Release();

  // Stores the requested size (and the ruby size from it), clamps it to 1..72,
  // selects that size's font (made on first use) and sets FontReady.
  void SetFontSize(int32_t size);

  // Renders LineCells (cellCount cells). text: the line's raw source, the cache
  // key. r, g, b: -1 for the default (255, then g = r, b = g). spacing: extra
  // pixels after every cell. outline: 0x00RRGGBB or -1. cellColours: GDI colours
  // (0x00BBGGRR) per cell or null. Returns height << 16 | width, or 0 when the
  // line is not cached and FontReady is clear. lastEntry then names the line's
  // cache entry (-1 when it could not be cached).
  int32_t RenderLine(const char* text, int32_t r, int32_t g, int32_t b, int32_t spacing, int32_t outline,
                     const uint32_t* cellColours, int32_t rubyCount, int32_t cellCount, const RubyEntry* rubyTable,
                     const char* const* rubyTexts);
  // The same on cells given by the caller (two bytes per cell).
  int32_t RenderCells(const uint8_t* cells, const char* text, int32_t r, int32_t g, int32_t b, int32_t spacing,
                      int32_t outline, const uint32_t* cellColours, int32_t rubyCount, int32_t cellCount,
                      const RubyEntry* rubyTable, const char* const* rubyTexts);

  // Icon glyph 1..20 from the icon picture into a box of size * codeByte + 2 by
  // 2 * size surface pixels at (x, y), in colour (0x00RRGGBB).
  void DrawIconGlyph(int32_t x, int32_t y, uint32_t colour, int32_t glyph);
  // The user-font glyph of a double-byte cell straight into the line picture at
  // (x, y), rows and columns 0 .. size - inset - 1, in colour (r, g, b).
  void DrawUserGlyph(int32_t x, int32_t y, int32_t inset, const uint8_t* cell, int32_t r, int32_t g, int32_t b);

  // Put the last entry: its columns xOffset.. and rows rowOffset.. (width by
  // height) at (x + xOffset, y + rowOffset), through the mask; nothing when the
  // last entry is -1.
  void PutLine(int32_t x, int32_t y, int32_t xOffset, int32_t rowOffset, int32_t width, int32_t height);
  // The same, then the next cell (at column xOffset + width) growing or fading
  // in by flags (1 wide, 2 high, 4 scaled, 8 fading, 16 a box of the effect
  // colour) at progress 0..1000.
  void PutLineGrowing(int32_t x, int32_t y, int32_t xOffset, int32_t rowOffset, int32_t width, int32_t height,
                      int32_t size, int32_t flags, int32_t progress);

  // The growing put's effect colour and opacity percent (the glyph cache's
  // effect values), set by the message mode.
  void SetEffectColour(int32_t r, int32_t g, int32_t b, int32_t opacity);

  // Loads "zuq\<name>.mft" as the user font, replacing the one there was. A
  // file that cannot be read or is not a font shows a message box and leaves an
  // empty font. Always 1.
  int32_t LoadUserFont(const char* name);

  // --- fields read by the printer and the modes -----------------------------
  STextSurface SuperSurface;
  CPicture LinePicture;
  std::unique_ptr<CPicture> RubyPicture;  // only with "rubiFlag"
  CPicture IconPicture;
  int32_t iconWidth = 0;
  IWindow* window = nullptr;
  int32_t FontReady = 0;
  int32_t currentSize = -1;
  int32_t requestedSize = 0;
  int32_t rubySize = 0;
  int32_t doubleByte = 1;
  int32_t screenWidth = 0;
  char primaryFace[256] = {};
  char fallbackFace[256] = {};
  std::unique_ptr<CUserFont> userFont;
  int32_t userFontSize = -1;
  std::unique_ptr<CGlyphCache> glyphCache;
  int32_t lastEntry = -1;

 private:
  // The font of a size (made on first use with the primary face, else the
  // fallback face; null when neither can be made).
  IFontFace* FontOf(int32_t size);
  std::unique_ptr<IFontFace> CreateFaceFont(int32_t size) const;
  // Inks the glyph with its pen at (x, y).
  void InkGlyph(const SGlyphInk& glyph, int32_t x, int32_t y, uint32_t colour);
  // One cell of text with its top-left at (x, y) of the surface, inked at every
  // offset given.
  void DrawTextCell(IFontFace* font, const uint8_t* cell, int32_t x, int32_t y, uint32_t colour,
                    const int32_t (*offsets)[2], int32_t offsetCount);
  void DrawRubyText(IFontFace* font, const char* ruby, int32_t count, int32_t x, int32_t y, int32_t step,
                    uint32_t colour);
  // 2x2 averaging of surface columns 2px.. into columns px.. (w by h) of the
  // picture; keepUncovered leaves pixels without covered samples as they are.
  void Average(CPicture* picture, int32_t px, int32_t w, int32_t h, bool keepUncovered);
  // Columns px.. (w by h) of the picture: key colour, mask 0.
  void FillKey(CPicture* picture, int32_t px, int32_t w, int32_t h);
  void DrawRuby(int32_t spacing, int32_t outline, int32_t cellCount, int32_t rubyCount, const RubyEntry* rubyTable,
                const char* const* rubyTexts, const uint32_t* cellColours, int32_t rubyColourStart);

  std::unique_ptr<IFontFace> fonts_[kMaxFontSize + 1];
  bool fontTried_[kMaxFontSize + 1] = {};
  IFontFace* selectedFont_ = nullptr;
  CRasterGlyphCache rasterGlyphs_;  // of the fonts_ above
};

}  // namespace tsumugi
