// The game's small services that belong to no larger unit: the scale-note
// hover sound of the galleries, the default player names, the message-cursor
// request, key tests with the game's combined key codes, the mode and scene
// setters, the option-off variable, the value list, the frame time, the
// start-up notice and the choice recorder of the automatic debug mode.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/FixedTexts.h"
#include "core/CChoiceRecorder.h"
#include "core/CCommonGeneral.h"
#include "core/CFrameSkipState.h"
#include "core/CGameCallBack.h"
#include "host/Host.h"
#include "platform/CMyKeyStatus.h"

namespace tsumugi {
namespace {

// The second key of the combined key codes 26-31, 0 for every other code.
int32_t SecondKeyOf(int32_t code) {
  switch (code) {
    case 26: return 34;  // Page Down
    case 27: return 33;  // Page Up
    case 28: return 37;  // Left arrow
    case 29: return 39;  // Right arrow
    case 30: return 38;  // Up arrow
    case 31: return 40;  // Down arrow
    default: return 0;
  }
}

// The window background of the start-up notice and the colour of its text.
constexpr uint32_t kNoticeBackground = 0x00FFFFFF;
constexpr uint32_t kNoticeInk = 0x00000000;
constexpr int32_t kNoticeFontSize = 16;

// Draws text (code page 932) with face into the pixels, pen starting at the
// top-left corner; every glyph is cut to the picture.
void DrawNoticeText(IFontFace* face, const char* text, uint32_t* pixels, int32_t width, int32_t height) {
  int32_t pen = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t code = *p++;
    if (((code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC)) && *p) code = (code << 8) | *p++;
    SGlyph glyph;
    if (!face->Render(code, &glyph)) continue;
    for (int32_t gy = 0; gy < glyph.height; ++gy) {
      const int32_t y = glyph.top + gy;
      if (y < 0 || y >= height) continue;
      for (int32_t gx = 0; gx < glyph.width; ++gx) {
        const int32_t x = pen + glyph.left + gx;
        const size_t at = size_t(gy) * size_t(glyph.width) + size_t(gx);
        if (x < 0 || x >= width || at >= glyph.coverage.size()) continue;
        const uint32_t a = glyph.coverage[at];
        uint32_t& out = pixels[size_t(y) * size_t(width) + size_t(x)];
        uint32_t mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const uint32_t bg = (out >> shift) & 0xFF;
          const uint32_t ink = (kNoticeInk >> shift) & 0xFF;
          mixed |= ((ink * a + bg * (255 - a) + 127) / 255) << shift;
        }
        out = mixed;
      }
    }
    pen += glyph.advance;
    if (pen >= width) break;
  }
}

}  // namespace

// --- sounds --------------------------------------------------------------------------------

// Note n of a C-major scale from octave 4: seven notes to an octave, c d e f g
// a b. Octaves of two digits keep both digits ("o10c"); a negative n names no note.
void CGameCallBack::PlayScaleNote(int32_t n) {
  if (n < 0) return;
  static constexpr char kLetters[] = "cdefgab";
  char name[32];
  std::snprintf(name, sizeof name, "o%d%c", static_cast<int>(n / 7 + 4), kLetters[n % 7]);
  PlaySystemSoundFile(name, 0);
}

// --- names ---------------------------------------------------------------------------------

const char* CGameCallBack::GetDefaultName(int32_t kind) {
  if (kind == 0) return GetDefaultFamilyName();
  if (kind == 1) return GetDefaultGivenName();
  return FixedText(EFixedText::kErrorName).c_str();
}

// The message cursor's requests are in CGameCallBackMessageParts.cpp.

// --- modes and keys ------------------------------------------------------------------------

void CGameCallBack::SetModeReturnMode(int32_t mode, int32_t returnMode) {
  if (CCommonGeneral* object = GetModeObject(mode)) object->SetReturnMode(returnMode);
}

void CGameCallBack::SetSceneMode(int32_t value) { sceneMode_ = value; }

// A key is marked this frame when its cell carries bit value 2 (a key that went
// down writes 3). Codes 26-31 also stand for a paging or arrow key.
int CGameCallBack::CheckKey(int32_t code) {
  if (!keyStatus_ || code < 0 || code >= CMyKeyStatus::kKeyCount) return 0;
  if (keyStatus_->State(code) & 2) return 1;
  const int32_t second = SecondKeyOf(code);
  return second && (keyStatus_->State(second) & 2) ? 1 : 0;
}

// --- settings and small setters ------------------------------------------------------------

void CGameCallBack::SetAutoMode(int32_t value) {
  scriptAutoSetting_ = value;
  SetSystemParam(6, value);
}

void CGameCallBack::SetFrameTime(int32_t ms) {
  ms = std::min(ms, kMaxFrameTime);
  frameTime_ = ms;
  if (frameSkip_) frameSkip_->frameTime = ms;
}

void CGameCallBack::SetOptionOffVar(int32_t shown) {
  if (optionOffVar_ >= 0) SetVar(optionOffVar_, shown == 0 ? 1 : 0);
}

int32_t CGameCallBack::StoreValueList(int32_t count, const int32_t* values) {
  const int32_t kept = !values || count <= 0 ? 0 : (count > kValueListSize ? kValueListSize : count);
  for (int32_t i = 0; i < kept; ++i) valueList_[i] = values[i];
  valueListCount_ = kept;
  return kept;
}

int32_t CGameCallBack::GetUnusedSetting() {
  GetSystemParam(0);
  GetSystemParam(0);
  return 0;
}

// --- start-up notice -----------------------------------------------------------------------

void CGameCallBack::PrintStartMessage() { PaintStartNotice("Initializing.."); }

// The game area of the window in the window background with the text at its
// top-left corner, shown at once (before the display wrapper exists). Without a
// font service only the background is shown.
void CGameCallBack::PaintStartNotice(const char* text) {
  if (!window_ || gameWidth_ <= 0 || gameHeight_ <= 0) return;
  std::vector<uint32_t> pixels(size_t(gameWidth_) * size_t(gameHeight_), kNoticeBackground);
  if (text && Host().fonts) {
    std::unique_ptr<IFontFace> face =
        Host().fonts->Open(FixedText(EFixedText::kDefaultFontFace), kNoticeFontSize, 400, false);
    if (face) DrawNoticeText(face.get(), text, pixels.data(), gameWidth_, gameHeight_);
  }
  window_->Present(pixels.data(), gameWidth_, gameHeight_, gameWidth_, SRect{0, 0, gameWidth_, gameHeight_},
                   kNoticeBackground, false);
}

// --- choice recorder -----------------------------------------------------------------------

void CGameCallBack::MakeChoiceRecorder() {
  ReleaseChoiceRecorder();
  choiceRecorder_ = new CChoiceRecorder();
}

void CGameCallBack::ReleaseChoiceRecorder() {
  delete choiceRecorder_;
  choiceRecorder_ = nullptr;
}

}  // namespace tsumugi
