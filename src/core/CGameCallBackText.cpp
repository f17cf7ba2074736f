// The game's text: the program-wide text settings taken from the setup list
// "game" and the system file's font choice, the one text renderer on the game
// window, the game's message printer on it and the game's user fonts; at the
// end the printer goes first, then the renderer.
#include <algorithm>
#include <cstring>

#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"

namespace tsumugi {

void CGameCallBack::SetupTextSettings() {
  ResetTextSettings();
  STextSettings& t = TextSettings;
  t.codeByte = config_.textEncoding;
  t.rightShift1Byte = config_.rightShift1Byte;
  t.fontWeight = config_.fontWeight;
  t.fontItalic = config_.fontItalic;
  t.rubiFlag = config_.rubiFlag;
  t.rubiPercent = config_.rubiPercent;
  t.rubiDeltaY = config_.rubiDeltaY;
  t.rubiSukima = config_.rubiSukima;
  t.rubiColorR = config_.rubiColorR;
  t.rubiColorG = config_.rubiColorG;
  t.rubiColorB = config_.rubiColorB;
  t.rubiColorFix = config_.rubiColorFix;
  t.santenUseFlag = config_.santenUseFlag;
  t.dashUseFlag = config_.dashUseFlag;
  t.fontType = systemFile_ ? systemFile_->GetInt(CCommonSystemFile::kFontSettingOffset) : 0;
  t.fontChosen = config_.fontChosen;
  std::memset(t.chosenFace, 0, sizeof(t.chosenFace));
  std::memcpy(t.chosenFace, config_.fontFaceName.data(),
              std::min(config_.fontFaceName.size(), sizeof(t.chosenFace) - 1));
  SetFukuroMojiType(config_.fukuroMoji);
  if (config_.fukuroCustom) {
    // "fukuro%d_%d" is row, column; the pattern is kept by column, row.
    for (int32_t row = 0; row < 3; ++row)
      for (int32_t column = 0; column < 3; ++column)
        t.OutlinePattern[column][row] = config_.fukuroGrid[size_t(row)][size_t(column)] != 0 ? 1 : 0;
  }
  SetFontFaceNames(config_.gothicFontName, config_.minchoFontName, config_.replaceFontNameChara);
}

void CGameCallBack::CreateTextRenderer() {
  ReleaseTextRenderer();
  textRenderer_ = CTextRenderer::Create(window_);
}

void CGameCallBack::CreateMessagePrinter() {
  if (!textRenderer_) return;
  messagePrinter_ = new CMessagePrinter(textRenderer_);
}

void CGameCallBack::LoadUserFonts() {
  if (!textRenderer_) return;
  for (const char* name : config_.userFontFileName) textRenderer_->LoadUserFont(name);
}

void CGameCallBack::ReleaseTextRenderer() {
  DeletePrintWork(messagePrinter_);
  messagePrinter_ = nullptr;
  if (textRenderer_) textRenderer_->Release();
  delete textRenderer_;
  textRenderer_ = nullptr;
}

void CGameCallBack::ClearTextCache() {
  if (textRenderer_ && textRenderer_->glyphCache) textRenderer_->glyphCache->Clear();
}

}  // namespace tsumugi
