/*
 * Draws a message box into its own pixel array and turns keys and mouse clicks into an answer. The
 * constructor builds the buttons, renders the glyphs, wraps the text and fixes the layout, so
 * later calls need no font. Input methods only move the focused and pressed indexes and mark the
 * picture dirty; Picture redraws it on demand. OnKey and OnMouseUp return an answer, or nothing
 * while the choice is still open.
 */
#include "host/CMessageBoxDialog.h"

#include <algorithm>

#include "base/Cp932.h"

namespace tsumugi {
namespace {

constexpr int32_t kMargin = 20;
constexpr int32_t kLineHeight = CMessageBoxDialog::kTextSize + 6;
constexpr int32_t kIconSize = 32;
constexpr int32_t kIconGap = 12;
constexpr int32_t kIconSymbolSize = 22;
constexpr int32_t kButtonHeight = 28;
constexpr int32_t kButtonMinWidth = 88;
constexpr int32_t kButtonGap = 10;
constexpr int32_t kBandPadding = 11;
constexpr int32_t kMinWidth = 240;

constexpr uint32_t kBackground = 0xFFFFFF;
constexpr uint32_t kBand = 0xF0F0F0;
constexpr uint32_t kInk = 0x000000;
constexpr uint32_t kButtonFace = 0xE1E1E1;
constexpr uint32_t kButtonPressed = 0xCCE4F7;
constexpr uint32_t kButtonBorder = 0xADADAD;
constexpr uint32_t kFocusBorder = 0x0078D7;

// The face of the game's Japanese text; the font service maps it to an
// installed Japanese font.
constexpr char kFaceUtf8[] = "ＭＳ ゴシック";

// Text that cannot be converted becomes an empty string.
std::string Cp932(const char* utf8) { return Utf8ToCp932(utf8).value_or(std::string()); }

// One character of code page 932 text: a byte, or lead << 8 | trail.
uint32_t NextCode(std::string_view s, size_t* i) {
  const auto b = uint8_t(s[*i]);
  // A lead byte at the very end has no trail, so it counts as a single byte. The index therefore
  // advances on every call and no read passes the end.
  if (IsCp932LeadByte(b) && *i + 1 < s.size()) {
    const auto t = uint8_t(s[*i + 1]);
    *i += 2;
    return uint32_t(b) << 8 | t;
  }
  *i += 1;
  return b;
}

size_t CodeLength(uint32_t code) { return code > 0xFF ? 2 : 1; }

// The symbol drawn on the icon's disc.
uint32_t IconSymbol(EMessageBoxIcon icon) {
  switch (icon) {
    case EMessageBoxIcon::kError: return 0x817E;  // ×
    case EMessageBoxIcon::kWarning: return '!';
    case EMessageBoxIcon::kInformation: return 'i';
    case EMessageBoxIcon::kNone: break;
  }
  return 0;
}

}  // namespace

CMessageBoxDialog::CMessageBoxDialog(IFonts* fonts, std::string_view textCp932, EMessageBoxButtons buttons,
                                     EMessageBoxIcon icon)
    : icon_(icon) {
  if (buttons == EMessageBoxButtons::kYesNo) {
    buttons_.push_back({EMessageBoxAnswer::kYes, Cp932("はい"), {}});
    buttons_.push_back({EMessageBoxAnswer::kNo, Cp932("いいえ"), {}});
  } else {
    buttons_.push_back({EMessageBoxAnswer::kOk, "OK", {}});
  }
  // Without fonts, or when the text face does not open, the box is still laid out with fallback
  // widths and its buttons still answer.
  if (fonts) {
    const std::string face = Cp932(kFaceUtf8);
    // The faces are needed only here: every glyph of the box is rendered now.
    if (std::unique_ptr<IFontFace> text = fonts->Open(face, kTextSize, 400, false)) {
      canDraw_ = true;
      std::string all(textCp932);
      // The labels join the message because DrawText looks up both in the same glyph cache.
      for (const SButton& b : buttons_) all += b.label;
      RenderGlyphs(text.get(), all, &glyphs_);
    }
    if (canDraw_ && icon != EMessageBoxIcon::kNone) {
      if (std::unique_ptr<IFontFace> symbol = fonts->Open(face, kIconSymbolSize, 700, false)) {
        const uint32_t code = IconSymbol(icon);
        std::string bytes;
        // RenderGlyphs takes text, so the code is split back into bytes: 0x817E becomes 0x81,
        // 0x7E.
        if (code > 0xFF) bytes += char(code >> 8);
        bytes += char(code & 0xFF);
        RenderGlyphs(symbol.get(), bytes, &iconGlyphs_);
      }
    }
  }
  // Wrapping measures with the glyphs rendered above, and Layout needs the wrapped lines, so this
  // order matters.
  WrapText(textCp932);
  Layout();
}

CMessageBoxDialog::~CMessageBoxDialog() = default;

void CMessageBoxDialog::RenderGlyphs(IFontFace* face, std::string_view cp932, Glyphs* glyphs) {
  for (size_t i = 0; i < cp932.size();) {
    const uint32_t code = NextCode(cp932, &i);
    // Inserting at the lower bound keeps the cache sorted by code and free of duplicates, which
    // the binary search in Find relies on.
    auto at = std::lower_bound(glyphs->begin(), glyphs->end(), code,
                               [](const SCachedGlyph& g, uint32_t c) { return g.code < c; });
    if (at != glyphs->end() && at->code == code) continue;
    SCachedGlyph cached;
    cached.code = code;
    // A failed render is cached too, so a repeated character is not tried again; Find reports it
    // as null.
    cached.drawn = face->Render(code, &cached.glyph);
    glyphs->insert(at, std::move(cached));
  }
}

const SGlyph* CMessageBoxDialog::Find(const Glyphs& glyphs, uint32_t code) {
  auto at = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                             [](const SCachedGlyph& g, uint32_t c) { return g.code < c; });
  return at != glyphs.end() && at->code == code && at->drawn ? &at->glyph : nullptr;
}

int32_t CMessageBoxDialog::TextWidth(std::string_view cp932) const {
  int32_t width = 0;
  for (size_t i = 0; i < cp932.size();) {
    const uint32_t code = NextCode(cp932, &i);
    const SGlyph* glyph = Find(glyphs_, code);
    // DrawText makes the same test, so measured and drawn widths agree even for glyphs without an
    // advance.
    if (glyph && glyph->advance > 0) {
      width += glyph->advance;
    } else {
      // A character the face lacks keeps its place.
      width += code > 0xFF ? kTextSize : kTextSize / 2;
    }
  }
  return width;
}

void CMessageBoxDialog::WrapText(std::string_view text) {
  wrapped_.clear();
  size_t start = 0;
  // The <= lets an empty text, or one ending in a newline, still yield a last empty line.
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\n') {
      size_t next = end;
      NextCode(text, &next);
      end = next;
    }
    std::string line;
    // Going byte by byte is enough here: a code page 932 trail byte is 0x40 or above, never a
    // carriage return.
    for (char c : text.substr(start, end - start)) {
      if (c != '\r') line += c;
    }
    // Wrap: break before the character that would pass the width, at the
    // last blank of the line when it has one.
    while (TextWidth(line) > kMaxTextWidth) {
      size_t i = 0;
      size_t fit = 0;
      size_t blank = std::string::npos;
      int32_t width = 0;
      while (i < line.size()) {
        size_t at = i;
        const uint32_t code = NextCode(line, &i);
        width += TextWidth(std::string_view(line).substr(at, CodeLength(code)));
        // At least one character is accepted even when it alone is too wide, so every pass
        // shortens the line or ends the loop.
        if (width > kMaxTextWidth && fit > 0) break;
        // A blank at the start is not a break point, since breaking there would produce an empty
        // line.
        if (code == ' ' && at > 0) blank = at;
        fit = i;
      }
      // Reached when the line is one over-wide character, which cannot be split and is kept whole.
      if (fit >= line.size()) break;
      if (blank != std::string::npos) {
        wrapped_.push_back(line.substr(0, blank));
        // The blank is dropped as well. If "d" overflows in "ab cd", "ab" is stored and "cd"
        // remains.
        line.erase(0, blank + 1);
      } else {
        wrapped_.push_back(line.substr(0, fit));
        line.erase(0, fit);
      }
    }
    wrapped_.push_back(line);
    if (end >= text.size()) break;
    start = end + 1;
  }
}

void CMessageBoxDialog::Layout() {
  const bool hasIcon = icon_ != EMessageBoxIcon::kNone;
  const int32_t textX = kMargin + (hasIcon ? kIconSize + kIconGap : 0);
  int32_t textWidth = 0;
  for (const std::string& line : wrapped_) textWidth = std::max(textWidth, TextWidth(line));
  const int32_t textHeight = int32_t(wrapped_.size()) * kLineHeight;
  // The taller of text and icon sets the height, and the shorter one is centred against it.
  const int32_t contentHeight = std::max(textHeight, hasIcon ? kIconSize : 0);
  const int32_t textY = kMargin + (contentHeight - textHeight) / 2;
  iconRect_ = {kMargin, kMargin + (contentHeight - kIconSize) / 2, kIconSize, kIconSize};

  int32_t buttonsWidth = 0;
  for (SButton& b : buttons_) {
    // The extra 24 pixels leave 12 on each side of a label, because DrawButton centres it.
    b.rect.width = std::max(kButtonMinWidth, TextWidth(b.label) + 24);
    b.rect.height = kButtonHeight;
    buttonsWidth += b.rect.width;
  }
  buttonsWidth += kButtonGap * (int32_t(buttons_.size()) - 1);

  // Two buttons of minimum width need 88 + 88 + 10 = 186, or 208 with padding, so a short question
  // still gets the 240 minimum.
  width_ = std::max({textX + textWidth + kMargin, buttonsWidth + 2 * kBandPadding, kMinWidth});
  bandTop_ = kMargin + contentHeight + kMargin;
  height_ = bandTop_ + kButtonHeight + 2 * kBandPadding;

  // The buttons stand at the right of the band below the text.
  int32_t x = width_ - kBandPadding - buttonsWidth;
  for (SButton& b : buttons_) {
    b.rect.x = x;
    b.rect.y = bandTop_ + kBandPadding;
    x += b.rect.width + kButtonGap;
  }
  lines_.clear();
  for (size_t i = 0; i < wrapped_.size(); ++i) {
    lines_.push_back({wrapped_[i], textX, textY + int32_t(i) * kLineHeight + (kLineHeight - kTextSize) / 2});
  }
  // The array must match width_ and height_, since the drawing methods compute their indexes from
  // them.
  pixels_.assign(size_t(width_) * size_t(height_), kBackground);
  dirty_ = true;
}

// Puts the focus back on the first button, Yes or OK, and forgets a held press; text and layout
// stay as built.
void CMessageBoxDialog::Reset() {
  focused_ = 0;
  pressed_ = -1;
  dirty_ = true;
}

EMessageBoxAnswer CMessageBoxDialog::CancelAnswer() const {
  return buttons_.size() > 1 ? EMessageBoxAnswer::kNo : EMessageBoxAnswer::kOk;
}

std::optional<EMessageBoxAnswer> CMessageBoxDialog::OnKey(EMessageBoxKey key) {
  const int count = ButtonCount();
  switch (key) {
    case EMessageBoxKey::kReturn:
    case EMessageBoxKey::kSpace:
      return buttons_[size_t(focused_)].answer;
    case EMessageBoxKey::kEscape:
      return CancelAnswer();
    case EMessageBoxKey::kTab:
    case EMessageBoxKey::kRight:
      focused_ = (focused_ + 1) % count;
      break;
    case EMessageBoxKey::kBackTab:
    case EMessageBoxKey::kLeft:
      // Adding count first keeps the remainder from going negative: with two buttons, 0 steps back
      // to (0 + 2 - 1) % 2 = 1.
      focused_ = (focused_ + count - 1) % count;
      break;
  }
  dirty_ = true;
  return std::nullopt;
}

void CMessageBoxDialog::OnMouseDown(int32_t x, int32_t y) {
  // A press outside the buttons leaves nothing pressed but does not move the focus.
  pressed_ = -1;
  for (int i = 0; i < ButtonCount(); ++i) {
    if (buttons_[size_t(i)].rect.Contains(x, y)) {
      pressed_ = i;
      focused_ = i;
    }
  }
  dirty_ = true;
}

std::optional<EMessageBoxAnswer> CMessageBoxDialog::OnMouseUp(int32_t x, int32_t y) {
  const int pressed = pressed_;
  pressed_ = -1;
  dirty_ = true;
  // The release must land on the button that was pressed, so sliding off it before letting go
  // cancels the click.
  if (pressed >= 0 && buttons_[size_t(pressed)].rect.Contains(x, y)) return buttons_[size_t(pressed)].answer;
  return std::nullopt;
}

const std::vector<uint32_t>& CMessageBoxDialog::Picture() {
  // The reference returned is to the member array, so a later call may change its contents.
  if (dirty_) Draw();
  return pixels_;
}

void CMessageBoxDialog::Fill(const SMessageBoxRect& r, uint32_t colour) {
  const int32_t x0 = std::max(r.x, 0);
  const int32_t y0 = std::max(r.y, 0);
  // The right and bottom edges are exclusive, and a rectangle partly outside is cut to the
  // picture.
  const int32_t x1 = std::min(r.x + r.width, width_);
  const int32_t y1 = std::min(r.y + r.height, height_);
  for (int32_t y = y0; y < y1; ++y) {
    std::fill(pixels_.begin() + ptrdiff_t(y) * width_ + x0, pixels_.begin() + ptrdiff_t(y) * width_ + x1, colour);
  }
}

void CMessageBoxDialog::DrawText(std::string_view cp932, int32_t x, int32_t y, uint32_t colour) {
  if (!canDraw_) return;
  for (size_t i = 0; i < cp932.size();) {
    size_t at = i;
    const uint32_t code = NextCode(cp932, &i);
    const SGlyph* glyph = Find(glyphs_, code);
    if (glyph && glyph->advance > 0) {
      for (int32_t gy = 0; gy < glyph->height; ++gy) {
        const int32_t py = y + glyph->top + gy;
        if (py < 0 || py >= height_) continue;
        for (int32_t gx = 0; gx < glyph->width; ++gx) {
          const int32_t px = x + glyph->left + gx;
          if (px < 0 || px >= width_) continue;
          // Coverage is cut at 128, so a pixel is either painted whole or left alone, with no
          // smoothed edges.
          if (glyph->coverage[size_t(gy) * size_t(glyph->width) + size_t(gx)] >= 128) {
            pixels_[size_t(py) * size_t(width_) + size_t(px)] = colour;
          }
        }
      }
      x += glyph->advance;
    } else {
      // A character without a usable glyph leaves a gap as wide as the layout reserved for it.
      x += TextWidth(cp932.substr(at, CodeLength(code)));
    }
  }
}

void CMessageBoxDialog::DrawIcon() {
  uint32_t disc = 0;
  uint32_t mark = 0xFFFFFF;
  switch (icon_) {
    case EMessageBoxIcon::kNone: return;
    case EMessageBoxIcon::kError: disc = 0xD13438; break;
    case EMessageBoxIcon::kWarning: disc = 0xF7B500; mark = kInk; break;
    case EMessageBoxIcon::kInformation: disc = 0x1A73C8; break;
  }
  const int32_t r = kIconSize / 2;
  const int32_t cx = iconRect_.x + r;
  const int32_t cy = iconRect_.y + r;
  for (int32_t y = 0; y < kIconSize; ++y) {
    for (int32_t x = 0; x < kIconSize; ++x) {
      // Doubled coordinates measure from pixel centres, keeping the disc symmetric: x = 0 gives
      // -31 and x = 31 gives 31. In the top row, 31 x 31 = 961 leaves 63 of the 1024 limit, so dx
      // runs from -7 to 7, eight pixels.
      const int32_t dx = 2 * (x - r) + 1;
      const int32_t dy = 2 * (y - r) + 1;
      if (dx * dx + dy * dy <= 4 * r * r) Fill({iconRect_.x + x, iconRect_.y + y, 1, 1}, disc);
    }
  }
  const SGlyph* glyph = Find(iconGlyphs_, IconSymbol(icon_));
  // Without its symbol the icon remains a plain disc.
  if (!glyph) return;
  // The symbol is centred by its bitmap size; its left, top and advance are not used.
  const int32_t left = cx - glyph->width / 2;
  const int32_t top = cy - glyph->height / 2;
  for (int32_t gy = 0; gy < glyph->height; ++gy) {
    for (int32_t gx = 0; gx < glyph->width; ++gx) {
      if (glyph->coverage[size_t(gy) * size_t(glyph->width) + size_t(gx)] >= 128) {
        Fill({left + gx, top + gy, 1, 1}, mark);
      }
    }
  }
}

void CMessageBoxDialog::DrawButton(int index) {
  const SButton& b = buttons_[size_t(index)];
  const bool focused = index == focused_;
  const uint32_t border = focused ? kFocusBorder : kButtonBorder;
  const int32_t thickness = focused ? 2 : 1;
  // The whole rectangle is painted in the border colour first, and the smaller face over it leaves
  // a frame of 1 or 2 pixels.
  Fill(b.rect, border);
  Fill({b.rect.x + thickness, b.rect.y + thickness, b.rect.width - 2 * thickness, b.rect.height - 2 * thickness},
       index == pressed_ ? kButtonPressed : kButtonFace);
  const int32_t labelWidth = TextWidth(b.label);
  DrawText(b.label, b.rect.x + (b.rect.width - labelWidth) / 2, b.rect.y + (b.rect.height - kTextSize) / 2, kInk);
}

void CMessageBoxDialog::Draw() {
  // Later steps paint over earlier ones, so the background and band must precede the icon, text
  // and buttons.
  std::fill(pixels_.begin(), pixels_.end(), kBackground);
  Fill({0, bandTop_, width_, height_ - bandTop_}, kBand);
  DrawIcon();
  for (const SMessageBoxLine& line : lines_) DrawText(line.text, line.x, line.y, kInk);
  for (int i = 0; i < ButtonCount(); ++i) DrawButton(i);
  dirty_ = false;
}

}  // namespace tsumugi
