/*
 * Gives the extras screens null-tolerant helpers for script variables, list and label text, list
 * hit tests and button pictures. A screen turns a key's variable name into a number once with
 * ScreenVarNumber and passes that number on; the -1 of an absent name goes through ReadScreenVar
 * and WriteScreenVar without touching the game.
 */
#include "modes/extras/ExtrasScreens.h"

#include "base/FixedTexts.h"
#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {

void ReadScreenBaseSetup(CCommonGeneral* mode) {
  if (!mode) return;
  mode->ReadCommonSetup();
  mode->ReadMustAllPrintFlag();
}

int32_t ReadScreenVar(CGameCallBack* game, int32_t var) { return game && var >= 0 ? game->GetVar(var) : 0; }

void WriteScreenVar(CGameCallBack* game, int32_t var, int32_t value) {
  if (game && var >= 0) game->SetVar(var, value);
}

int32_t ScreenVarNumber(CGameCallBack* game, const char* name) {
  if (!game || !name || !name[0]) return -1;
  return game->GetVarNumber(name);
}

const char* UnknownEntryText() {
  return TextSettings.DoubleByte() ? FixedText(EFixedText::kUnknownEntry).c_str() : "???";
}

// Boxes are 50 apart but 40 high, so they never overlap and a gap of 10 hits nothing: (140, 255)
// is 10 right and 5 down in box 1, while (140, 245) gives -1.
int32_t ListBoxAt(int32_t x, int32_t y, int32_t shown) {
  for (int32_t i = 0; i < shown; ++i) {
    const int32_t dx = x - ListBoxX(i), dy = y - ListBoxY(i);
    if (dx >= 0 && dx < kListBoxW && dy >= 0 && dy < kListBoxH) return i;
  }
  return -1;
}

void PrintListText(CMessagePrinter* printer, int32_t x, int32_t y, const char* text) {
  if (printer && text) printer->PrintMessageSized(x, y, text, kListFontSize, -1, -1, -1, 1, -1, -1);
}

void PrintScreenLabel(CMessagePrinter* printer, const char* text) {
  constexpr int32_t kSize = 16;
  if (!printer || !text) return;
  if (printer->renderer) printer->renderer->SetFontSize(kSize);
  printer->PrintMessage(0, kPrintAll, 100, 100, text, kSize, -1, -1, -1, 0, -1, -1, -1, 0);
}

void GiveGroupSystemPictures(CGameCallBack* game, CCommonButtonGroup* group) {
  if (!game || !group) return;
  for (CCommonButton* button : group->buttons) {
    if (!button) continue;
    // A button without a picture name loses the picture it had, since the pointer is set to null
    // rather than left alone.
    button->picture = button->pictureName && button->pictureName[0] ? game->GetSystemPicture(button->pictureName, 0)
                                                                     : nullptr;
  }
}

}  // namespace tsumugi
