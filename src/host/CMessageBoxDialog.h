// A message box drawn by the engine with its own fonts, so that its text reads
// wherever the game's text reads. It lays out the text (code page 932; a line
// break starts a new line, a line wider than the box is wrapped), an icon and
// the buttons, draws its picture, and answers keys and the mouse as a system
// box does: the first button (OK, or Yes of Yes/No) has the focus at first;
// Return and Space press the focused button, Tab and the arrow keys move the
// focus, Escape and the window's close box answer OK of an OK box and No of a
// Yes/No box, and a click answers when the button is released over the button
// it was pressed on. The backends give it a window (SDL) or keep its picture
// (headless).
//
// Every glyph the box can show is rendered once, when the box is made, and the
// fonts are let go then: drawing the box again (a focus that moves, a button
// held down) allocates nothing, so a box made ready at start can still be
// shown when memory has run out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Fonts.h"
#include "host/MessageBoxes.h"

namespace tsumugi {

enum class EMessageBoxKey { kReturn, kSpace, kEscape, kTab, kBackTab, kLeft, kRight };

struct SMessageBoxRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// One laid-out line of the text: its code page 932 bytes and the top-left of
// its first character cell.
struct SMessageBoxLine {
  std::string text;
  int32_t x = 0;
  int32_t y = 0;
};

class CMessageBoxDialog {
 public:
  // The em size of the box's text in pixels.
  static constexpr int32_t kTextSize = 16;
  // Lines are wrapped to this width.
  static constexpr int32_t kMaxTextWidth = 600;

  // fonts may be null; the box then cannot draw its text (CanDraw false).
  CMessageBoxDialog(IFonts* fonts, std::string_view textCp932, EMessageBoxButtons buttons, EMessageBoxIcon icon);
  ~CMessageBoxDialog();
  CMessageBoxDialog(const CMessageBoxDialog&) = delete;
  CMessageBoxDialog& operator=(const CMessageBoxDialog&) = delete;

  // False when no Japanese face could be opened.
  bool CanDraw() const { return canDraw_; }
  // Back to the state of a new box: the first button focused, none pressed.
  void Reset();
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The picture in its present state: Width() x Height() pixels 0x00RRGGBB, row
  // by row.
  const std::vector<uint32_t>& Picture();

  const std::vector<SMessageBoxLine>& Lines() const { return lines_; }
  int ButtonCount() const { return int(buttons_.size()); }
  const SMessageBoxRect& ButtonRect(int index) const { return buttons_[size_t(index)].rect; }
  EMessageBoxAnswer ButtonAnswer(int index) const { return buttons_[size_t(index)].answer; }
  int Focused() const { return focused_; }
  // The answer of Escape and of closing the box without a button.
  EMessageBoxAnswer CancelAnswer() const;

  std::optional<EMessageBoxAnswer> OnKey(EMessageBoxKey key);
  void OnMouseDown(int32_t x, int32_t y);
  std::optional<EMessageBoxAnswer> OnMouseUp(int32_t x, int32_t y);

 private:
  struct SButton {
    EMessageBoxAnswer answer;
    std::string label;  // code page 932
    SMessageBoxRect rect;
  };

  // The glyphs of one face, by code, rendered when the box was made.
  struct SCachedGlyph {
    uint32_t code = 0;
    bool drawn = false;
    SGlyph glyph;
  };
  using Glyphs = std::vector<SCachedGlyph>;
  static void RenderGlyphs(IFontFace* face, std::string_view cp932, Glyphs* glyphs);
  static const SGlyph* Find(const Glyphs& glyphs, uint32_t code);

  int32_t TextWidth(std::string_view cp932) const;
  void WrapText(std::string_view textCp932);
  void Layout();
  void Draw();
  void DrawText(std::string_view cp932, int32_t x, int32_t y, uint32_t colour);
  void Fill(const SMessageBoxRect& r, uint32_t colour);
  void DrawIcon();
  void DrawButton(int index);

  bool canDraw_ = false;
  Glyphs glyphs_;      // of the text and the button labels
  Glyphs iconGlyphs_;  // of the icon's symbol
  EMessageBoxIcon icon_;
  std::vector<std::string> wrapped_;
  std::vector<SMessageBoxLine> lines_;
  std::vector<SButton> buttons_;
  SMessageBoxRect iconRect_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t bandTop_ = 0;
  int focused_ = 0;
  int pressed_ = -1;
  bool dirty_ = true;
  std::vector<uint32_t> pixels_;
};

}  // namespace tsumugi
