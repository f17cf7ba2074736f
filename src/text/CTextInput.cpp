#include "text/CTextInput.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>

#include "base/Cp932.h"
#include "base/TextCut.h"
#include "graphics/CAllGeo.h"
#include "graphics/ScreenPixels.h"
#include "host/TextInput.h"
#include "platform/CWindowSizeInfo.h"
#include "text/CMessagePrinter.h"
#include "text/TextSettings.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// Codes 0x20-0x7E, then 0xA0-0xDF, as the full-width characters the box keeps.
// The backslash becomes the yen sign, the hyphen the minus sign, the tilde the
// wave dash; 0xA0 (no character of its own) becomes a katakana a.
constexpr const char* kAscii =
    "　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
    "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿"
    "‘ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～";
constexpr const char* kKana =
    "ア。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソ"
    "タチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

const std::array<uint16_t, 256>& Table() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    auto fill = [&t](const char* utf8, int first) {
      auto cp932 = Utf8ToCp932(utf8);
      if (!cp932) return;
      for (size_t i = 0; i + 1 < cp932->size() && first < 256; i += 2, ++first) {
        t[static_cast<size_t>(first)] =
            static_cast<uint16_t>(static_cast<uint8_t>((*cp932)[i]) << 8 | static_cast<uint8_t>((*cp932)[i + 1]));
      }
    };
    fill(kAscii, 0x20);
    fill(kKana, 0xA0);
    return t;
  }();
  return table;
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < CTextInput::kSlotCount; }

}  // namespace

uint32_t FullWidthCharacter(int32_t code) {
  if (code < 0 || code > 0xFF) return 0;
  return Table()[static_cast<size_t>(code)];
}

CTextInput::CTextInput(IWindow* window, CMessagePrinter* printer, const CWindowSizeInfo* scaling)
    : CTextInput(window, printer, scaling, nullptr) {
  imeGiven_ = false;
}

CTextInput::CTextInput(IWindow* window, CMessagePrinter* printer, const CWindowSizeInfo* scaling, ITextInput* ime)
    : window_(window), printer_(printer), scaling_(scaling), ime_(ime), imeGiven_(true) {
  doubleByte = TextSettings.DoubleByte() ? 1 : 0;
  SetMax(kTextCapacity, -1);
  SetMax(8, -1);
}

CTextInput::~CTextInput() = default;

ITextInput* CTextInput::Ime() const { return imeGiven_ ? ime_ : HostTextInput(); }

void CTextInput::SetSetupList(const CNameList* list) {
  setupList_ = list;
  noControlIme = ReadSetupInt(list, "notControlIME", noControlIme);
}

void CTextInput::LoadSetup(const char* prefix, int32_t slot) {
  if (!ValidSlot(slot)) return;
  if (setupList_) {
    const std::string p = prefix ? prefix : "";
    SSlot& s = slots[slot];
    auto read = [&](const char* key, int32_t* value) { *value = ReadSetupInt(setupList_, p + key, *value); };
    constexpr int32_t kAbsent = INT32_MIN;
    int32_t chars = kAbsent;
    read("Max", &chars);
    if (chars != kAbsent) SetMax(chars > kTextCapacity ? kTextCapacity : chars * 2, slot);
    read("ColorR", &s.textColour[0]);
    read("ColorG", &s.textColour[1]);
    read("ColorB", &s.textColour[2]);
    read("AlignMode", &s.align);
    read("CursorMode", &s.cursorMode);
    read("CursorColorR", &s.cursorColour[0]);
    read("CursorColorG", &s.cursorColour[1]);
    read("CursorColorB", &s.cursorColour[2]);
    read("CursorSizeX", &s.cursorWidth);
    read("CursorSizeY", &s.cursorHeight);
    read("CursorPrintX", &s.cursorOffsetX);
    read("CursorPrintY", &s.cursorOffsetY);
    read("CursorOnTime", &s.cursorOn);
    read("CursorOffTime", &s.cursorOff);
    s.cursorPeriod = s.cursorOn + s.cursorOff;
    read("FontSize", &s.fontSize);
    read("SukimaSize", &s.spacing);
  }
  SelectSlot(slot);
}

void CTextInput::SetMax(int32_t bytes, int32_t slot) {
  // The text buffer has a fixed capacity: a larger maximum is held to it, since
  // every text the box serves (names, comment lines) is far shorter.
  const int32_t value = std::clamp(bytes, 0, kTextCapacity);
  if (slot == -1) {
    for (SSlot& s : slots) s.maximum = value;
  } else if (ValidSlot(slot)) {
    slots[slot].maximum = value;
  }
}

void CTextInput::SelectSlot(int32_t slot) { currentSlot = std::clamp(slot, 0, kSlotCount - 1); }

int32_t CTextInput::Length() const { return static_cast<int32_t>(strnlen(text, kTextCapacity)); }

int32_t CTextInput::Pitch() const { return slots[currentSlot].fontSize + slots[currentSlot].spacing; }

void CTextInput::Clear() {
  pendingLead = 0;
  std::memset(text, 0, sizeof text);
  SetImeWindow();
}

void CTextInput::SetText(const char* value) {
  const int32_t limit = std::min({slots[currentSlot].maximum, maxBytes, kTextCapacity});
  CopyCp932Cut(text, sizeof text, value ? value : "", static_cast<size_t>(std::max(limit, 0)));
  SetImeWindow();
}

std::string CTextInput::StoredForm(int32_t lead, int32_t trail) const {
  lead &= 0xFF;
  trail &= 0xFF;
  std::string stored;
  if (doubleByte) {
    if (lead) stored += static_cast<char>(lead);
    stored += static_cast<char>(trail);
  } else if (lead == 0 && trail != '#' && trail <= 127 && trail != 0) {
    // Single-byte text keeps single-byte characters only: a double-byte
    // character (whose trail byte alone would be another character) is dropped.
    stored += static_cast<char>(trail);
  }
  return stored;
}

std::string CTextInput::TypedForm(std::string_view typed, int32_t* cursorBytes) const {
  // Each character as the character feed would store it, widened in
  // double-byte text; control codes and a broken last lead byte go.
  std::string form;
  const int32_t cursor = *cursorBytes;
  *cursorBytes = 0;
  for (size_t i = 0; i < typed.size();) {
    if (static_cast<int64_t>(i) <= cursor) *cursorBytes = static_cast<int32_t>(form.size());
    const auto byte = static_cast<uint8_t>(typed[i]);
    if (IsCp932LeadByte(byte)) {
      if (i + 1 < typed.size()) form += StoredForm(byte, static_cast<uint8_t>(typed[i + 1]));
      i += 2;
    } else {
      const uint32_t wide = doubleByte ? FullWidthCharacter(byte) : 0;
      if (wide) {
        form += StoredForm(static_cast<int32_t>(wide >> 8), static_cast<int32_t>(wide & 0xFF));
      } else if (byte >= 0x20) {
        form += StoredForm(0, byte);
      }
      i += 1;
    }
  }
  if (static_cast<int64_t>(cursor) >= static_cast<int64_t>(typed.size())) {
    *cursorBytes = static_cast<int32_t>(form.size());
  }
  return form;
}

int CTextInput::AddChar(int32_t lead, int32_t trail) {
  const int32_t n = Length();
  const int32_t limit = std::min(slots[currentSlot].maximum, maxBytes);
  if (n > kTextCapacity - 2 || n > limit - 2) return 0;
  const std::string stored = StoredForm(lead, trail);
  std::memcpy(text + n, stored.data(), stored.size());
  text[n + static_cast<int32_t>(stored.size())] = '\0';
  SetImeWindow();
  return 1;
}

void CTextInput::RemoveLastChar() {
  const int32_t length = Length();
  int32_t last = 0;
  for (int32_t i = 0; i < length;) {
    last = i;
    i += (IsCp932LeadByte(static_cast<uint8_t>(text[i])) && i + 1 < length) ? 2 : 1;
  }
  if (length > 0) std::memset(text + last, 0, static_cast<size_t>(length - last));
}

STextInputPoint CTextInput::GetTextOrigin(int32_t x, int32_t y, const char* value, int32_t maxLength,
                                          int32_t align) const {
  const int32_t p = Pitch();
  const int32_t w = (maxLength / 2) * p;
  const int32_t len = value ? static_cast<int32_t>(strnlen(value, kTextCapacity)) : 0;
  if (align == 1) return {x + w / 2 - ((len / 2) * p) / 2, y};
  if (align == 2) return {x + w - (len / 2) * p, y};
  return {x, y};
}

STextInputPoint CTextInput::GetCursorPoint() const {
  const SSlot& s = slots[currentSlot];
  STextInputPoint o = GetTextOrigin(s.x, s.y, text, s.maximum, s.align);
  o.x += s.cursorOffsetX;
  o.y += s.cursorOffsetY;
  const int32_t len = Length();
  const int32_t p = Pitch();
  o.x += doubleByte ? (len / 2) * p : (len * p) / 2;
  return o;
}

void CTextInput::SetImeWindow() {
  ITextInput* ime = Ime();
  if (noControlIme || !ime) return;
  const STextInputPoint c = GetCursorPoint();
  int64_t x = c.x;
  int64_t y = c.y;
  const CWindowSizeInfo* ws = scaling_;
  if (ws && ws->gameWidth > 0 && ws->gameHeight > 0 && ws->fitWidth > 0 && ws->fitHeight > 0) {
    x = int64_t{ws->fitWidth} * c.x / ws->gameWidth + ws->fitMarginX;
    y = int64_t{ws->fitHeight} * c.y / ws->gameHeight + ws->fitMarginY;
  }
  ime->SetCompositionPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void CTextInput::OpenIme() {
  open = 1;
  ITextInput* ime = Ime();
  // Typed text reaches the window only while the host delivers it, whether or
  // not the box controls the input method; whether the input method converts
  // is the desktop's to say (it keeps the player's choice), so the delivery
  // starts here with or without "imeAutoOpenFlag".
  if (ime) ime->Start();
  if (noControlIme || !ime) return;
  int32_t x = 0, y = 0;
  if (!compositionSaved_ && ime->GetCompositionPoint(&x, &y)) {
    savedCompositionX_ = x;
    savedCompositionY_ = y;
    compositionSaved_ = 1;
  }
}

void CTextInput::CloseIme() {
  // Receiving stays set. With "imeAutoCloseFlag" (and the input method the
  // box's to control) the host stops delivering text, which takes the input
  // method out, so story screens keep their keys; otherwise it stays as it is.
  ITextInput* ime = Ime();
  if (noControlIme || !closeImeOnClose || !ime) return;
  ime->Stop();
}

int32_t CTextInput::Advance(int32_t bytes) const {
  const int32_t p = Pitch();
  return doubleByte ? (bytes / 2) * p : (bytes * p) / 2;
}

std::string CTextInput::Composing(int32_t* cursorBytes) const {
  *cursorBytes = 0;
  ITextInput* ime = Ime();
  if (!open || !ime) return {};
  int32_t cursor = 0;
  const std::string typed = ime->Composition(&cursor);
  if (typed.empty()) return {};
  std::string form = TypedForm(std::string_view(typed).substr(0, kTextCapacity), &cursor);
  *cursorBytes = cursor;
  return form;
}

STextInputPoint CTextInput::DrawnCursorPoint() const {
  int32_t composingCursor = 0;
  const std::string composing = Composing(&composingCursor);
  if (composing.empty()) return GetCursorPoint();
  const SSlot& s = slots[currentSlot];
  const int32_t length = Length();
  const std::string shown = std::string(text, static_cast<size_t>(length)) + composing;
  const STextInputPoint o = GetTextOrigin(s.x, s.y, shown.c_str(), s.maximum, s.align);
  return {o.x + Advance(length + composingCursor) + s.cursorOffsetX, o.y + s.cursorOffsetY};
}

std::string CTextInput::Composed() const {
  int32_t cursor = 0;
  return Composing(&cursor);
}

void CTextInput::Draw() {
  const SSlot& s = slots[currentSlot];
  // What the input method is composing follows the text, underlined, with the
  // cursor where the input method has it, until it is committed.
  int32_t composingCursor = 0;
  const std::string composing = Composing(&composingCursor);
  const int32_t length = Length();
  const std::string shown = std::string(text, static_cast<size_t>(length)) + composing;
  const STextInputPoint o = GetTextOrigin(s.x, s.y, shown.c_str(), s.maximum, s.align);
  if (!shown.empty() && printer_) {
    printer_->PrintMessageSized(o.x, o.y, shown.c_str(), s.fontSize, s.textColour[0], s.textColour[1],
                                s.textColour[2], s.spacing, -1, -1);
  }
  if (!composing.empty()) {
    const int32_t left = o.x + Advance(length);
    const int32_t width = Advance(static_cast<int32_t>(shown.size())) - Advance(length);
    const int32_t thickness = std::max(1, s.fontSize / 12);
    BoxFill(left, o.y + s.fontSize, width, thickness, s.textColour[0], s.textColour[1], s.textColour[2]);
    AddDirtyRect(left, o.y, width, s.fontSize + thickness);
  }
  const STextInputPoint c = DrawnCursorPoint();
  blinkCounter = (blinkCounter + 1) % std::max(s.cursorPeriod, 1);
  if (s.cursorMode == 1 && blinkCounter < s.cursorOn) {
    BoxFill(c.x, c.y, s.cursorWidth, s.cursorHeight, s.cursorColour[0], s.cursorColour[1], s.cursorColour[2]);
  }
  // Shown or hidden, the cursor's place is presented again.
  AddDirtyRect(c.x, c.y, s.cursorWidth, s.cursorHeight);
}

void CTextInput::Release() {
  ITextInput* ime = Ime();
  if (compositionSaved_ && !noControlIme && ime) ime->SetCompositionPoint(savedCompositionX_, savedCompositionY_);
  compositionSaved_ = 0;
}

void FeedTextInputByte(CTextInput* box, int32_t code) {
  if (!box || !box->open) return;
  code &= 0xFF;
  box->typed = 1;
  if (code == 13) {
    box->enter = 1;
    return;
  }
  if (code == 8 || code == 127) {
    // One whole character goes (two bytes for a double-byte one); a pending
    // lead byte stays pending.
    box->RemoveLastChar();
    box->SetImeWindow();
    return;
  }
  if (code < 32) return;
  if (box->pendingLead) {
    const int32_t lead = box->pendingLead;
    box->pendingLead = 0;
    box->AddChar(lead, code);
  } else if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xDF)) {
    if (box->doubleByte) {
      const uint32_t wide = FullWidthCharacter(code);
      box->AddChar(static_cast<int32_t>(wide >> 8), static_cast<int32_t>(wide & 0xFF));
    } else {
      box->AddChar(0, code);
    }
  } else {
    box->pendingLead = code;
  }
}

}  // namespace tsumugi
