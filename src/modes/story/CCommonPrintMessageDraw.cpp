// The message mode's page drawing: the window frame and faces, the full-screen
// background with its screen filters, the speaker name (text or picture cell),
// the text lines with the line reveal, the cut-in boxes and pictures, and the
// wait-cursor request of a complete page.
#include <algorithm>
#include <cstdint>

#include "base/Saturate.h"
#include "core/CGameCallBack.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "graphics/filters/CAddSub.h"
#include "graphics/filters/CGrey.h"
#include "graphics/filters/CMulti.h"
#include "graphics/filters/CNega.h"
#include "modes/story/CCommonPrintMessage.h"
#include "text/CCutinCharaList.h"
#include "text/CCutinWindowSet.h"
#include "text/CMessagePrinter.h"
#include "text/CNameColorList.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"

namespace tsumugi {

namespace {

constexpr int32_t kWindowPercentSetting = 106;

}  // namespace

void CCommonPrintMessage::PutLPrintBGEffect() {
  SetAllPrintFlag();
  if (lPrintBGMode & 2) {
    if (lPrintBGNega && TheNega) {
      TheNega->ApplyRect(lPrintBGNegaClip.x, lPrintBGNegaClip.y, lPrintBGNegaClip.width, lPrintBGNegaClip.height);
    }
    if (lPrintBGGrey && TheGrey) {
      TheGrey->ApplyRect(lPrintBGGreyClip.x, lPrintBGGreyClip.y, lPrintBGGreyClip.width, lPrintBGGreyClip.height);
    }
    if ((lPrintBGMulti[0] != 100 || lPrintBGMulti[1] != 100 || lPrintBGMulti[2] != 100) && TheMulti) {
      TheMulti->ApplyRect(lPrintBGMultiClip.x, lPrintBGMultiClip.y, lPrintBGMultiClip.width,
                          lPrintBGMultiClip.height, lPrintBGMulti[0], lPrintBGMulti[1], lPrintBGMulti[2]);
    }
    if ((lPrintBGDelta[0] != 0 || lPrintBGDelta[1] != 0 || lPrintBGDelta[2] != 0) && TheAddSub) {
      TheAddSub->ApplyRect(lPrintBGAddSubClip.x, lPrintBGAddSubClip.y, lPrintBGAddSubClip.width,
                           lPrintBGAddSubClip.height, lPrintBGDelta[0], lPrintBGDelta[1], lPrintBGDelta[2]);
    }
  }
  if ((lPrintBGMode & 1) && lPrintBGPicture) lPrintBGPicture->PutAll(lPrintBGPrintX, lPrintBGPrintY, 1);
}

int CCommonPrintMessage::DrawWaitWindow() {
  if (!game_ || game_->GetClickToTitleFlag()) return -1;
  const bool full = DirtyRectList.fullRedraw != 0;
  const int32_t layout = game_->ScriptCommandState().messageLayoutMode;
  if (layout == 1 || layout == 2) {
    if (lPrintBGMode > 0 && !windowHidden) PutLPrintBGEffect();
    return -1;
  }
  if (drawWindowWithMessageFlag && game_->MessageWindowActive()) {
    DrawMessage(1);
  } else {
    game_->MessageWindowCall(full ? 1 : 0, 0, 0);
  }
  return -1;
}

void CCommonPrintMessage::RequestCursor(int32_t kind) {
  if (!game_) return;
  if (kind == kKindWindow) {
    game_->SetMessageCursorKind(0);
    return;
  }
  const int32_t last = lineCount > 0 ? lineCount - 1 : 0;
  const int32_t length = std::max(lineLength[last], 0);
  game_->SetMessageCursorPos(lPrintX + (space + fontSize) * length, lPrintY + lNextY * last, 2);
}

bool CCommonPrintMessage::RevealLine(int32_t line, int32_t x, int32_t y, int32_t size, int32_t* budget, bool full) {
  const char* text = lines[line];
  const bool last = line == lineCount - 1;
  // A complete line is drawn again only on a full redraw.
  if (lineLength[line] >= 0 && revealed[line] >= lineLength[line]) {
    if (full) printer->PrintMessageSized(x, y, text, size, colorR, colorG, colorB, space, nextY, shadeColor);
    currentLine = line;
    if (last) {
      revealing = 0;
      return false;
    }
    return true;
  }
  // What to show of it this frame.
  const int32_t first = full ? 0 : revealed[line];
  const int32_t count = full ? revealed[line] + *budget : *budget;
  if (count < 0) return true;
  // A line with nothing to reveal is only measured, right after a complete line.
  if (line != 0 && count == 0) {
    const bool near = line == currentLine || line == currentLine + 1;
    const bool aboveComplete = lineLength[line - 1] >= 0 && revealed[line - 1] >= lineLength[line - 1];
    if (!near || !aboveComplete) {
      *budget = 0;
      return true;
    }
  }
  // The character being revealed grows in with the carry.
  if (growFlags > 0) {
    printer->growFlags = growFlags;
    printer->growProgress = revealCarry;
  }
  if (printer->renderer) printer->renderer->SetFontSize(size);
  const int r = printer->PrintMessage(first, first + count, x, y, text, size, colorR, colorG, colorB, space, nextY,
                                      shadeColor, -1, 1);
  printer->growFlags = 0;
  printer->growProgress = 0;
  // The line's new revealed length, and the budget it leaves for the next line.
  currentLine = line;
  if (r == 0) {
    revealed[line] = lineLength[line] = first + count;
    *budget = 0;
    if (!last) currentLine = line + 1;
  } else if (r > 0) {
    lineLength[line] = first + count + r;
    revealed[line] = first + count;
    *budget = 0;
  } else {
    lineLength[line] = revealed[line] = first + count + r;
    *budget = -r;
  }
  // The last line fully shown completes the page.
  if (last && revealed[line] >= lineLength[line]) {
    revealing = 0;
    return false;
  }
  return true;
}

void CCommonPrintMessage::DrawCutinBlock(int32_t chara, int32_t top, int32_t count) {
  const bool valid = cutinList && cutinList->count >= 2 && chara >= 1 && chara < cutinList->count;
  static const SCutinChara kMissing{};
  const SCutinChara& entry = cutinList ? cutinList->GetEntry(chara) : kMissing;
  int32_t boxX = 0, boxY = 0;
  if (valid) cutinList->GetOffset(chara, &boxX, &boxY);
  const int32_t w = valid ? entry.windowNumber : 1;
  if (w == 0) return;
  if (w >= 1) {
    int32_t most = 0;
    for (int32_t i = top; i < top + count && i < lineCount; ++i) {
      most = std::max(most, printer->MeasureMessage(lines[i]));
    }
    const int32_t cw = fontSize + entry.fontSizeDelta;
    const int32_t width = w > 1 ? w : (cw + 1) * most + (count - 1) * entry.stepX + 2 * entry.marginX;
    const int32_t height = (count - 1) * entry.stepY + cw + 2 * entry.marginY + 1;
    TransBoxFill(boxX, boxY, width, height, entry.boxR, entry.boxG, entry.boxB, entry.boxPercent);
    return;
  }
  // A window picture from the buffer: the slot holding it, else a free one,
  // else the one after the current in turn.
  if (!cutinWindows || cutinWindows->slotCount <= 0) return;
  CCutinWindowSet& set = *cutinWindows;
  const int32_t number = -w;
  int32_t slot = -1;
  for (int32_t s = 0; s < set.slotCount && slot < 0; ++s) {
    if (set.numbers[s] == number) slot = s;
  }
  if (slot < 0) {
    for (int32_t s = 0; s < set.slotCount && slot < 0; ++s) {
      if (set.numbers[s] == -1) slot = s;
    }
    if (slot < 0) slot = ((set.currentSlot < 0 ? -1 : set.currentSlot) + 1) % set.slotCount;
    if (set.Load(slot, number) != 1) set.numbers[slot] = -1;
  }
  set.currentSlot = slot;
  set.percent = game_ ? 100 - game_->GetSystemParam(kWindowPercentSetting) : 100;
  CPicture* picture = set.numbers[slot] == -1 ? nullptr : set.Picture(slot);
  if (!picture) return;
  if (set.percent == 100) {
    picture->PutAll(boxX, boxY, 1);
  } else {
    picture->TransMaskPut(boxX, boxY, 0, 0, picture->width, picture->height, set.percent);
  }
}

int CCommonPrintMessage::DrawMessage(int32_t asWindow) {
  if (!game_ || !printer) return -1;
  const bool full = DirtyRectList.fullRedraw != 0;
  const int32_t k = asWindow ? kKindWindow : currentKind;
  const bool cutinMode = CutinMode() != 0;
  const int32_t facePrintMode = game_->Config().facePrintMode;

  // The frame and faces, or the full-screen background.
  if (!cutinMode) {
    if (k == kKindWindow && !windowHidden) {
      if (facePrintMode == 1) game_->SetFace(lines[0]);
      const int32_t nameWindow = autoNameWindowFlag ? IsNameLine() : 0;
      game_->DrawMessageWindow(full ? 1 : 0, nameWindow, 0);
      if (facePrintMode == 2) game_->SetFace(lines[0]);
    }
    if ((currentKind == kKindFull || currentKind == kKindContinue) && lPrintBGMode > 0) {
      if (windowHidden) return -1;
      PutLPrintBGEffect();
    }
  }
  // A hidden window shows no text.
  if (windowHidden) return -1;

  // The speaker name.
  const bool nameOn = nameFlag && k == kKindWindow && !cutinMode && (!autoNameWindowFlag || IsNameLine());
  if (nameOn && (full || !nameDrawn) && lineCount > 0) {
    const int32_t m = printer->MeasureMessage(lines[0]);
    const int32_t pad = nameCenterFlag != 0 ? std::max(nameLengthMax - m, 0) : 0;
    const int32_t cw = TextSettings.DoubleByte() ? nameFontSize : nameFontSize / 2;
    const int32_t d = nameCenterFlag == 1 ? 2 : 1;
    const int32_t x = SaturateInt32(nameX + int64_t{cw + nameSpace} * pad / d);
    int32_t colour = nameColorR << 16 | nameColorG << 8 | nameColorB;
    if (nameColorList) colour = static_cast<int32_t>(nameColorList->GetColour(lines[0]));
    const int32_t index = nameColorList ? nameColorList->Find(lines[0]) : -1;
    if (namePicFlag && index >= 0) {
      // A missing sheet draws nothing in the name's place.
      if (namePicture && namePicSizeX > 0 && namePicSizeY > 0) {
        const int32_t columns = std::max(namePicture->width / namePicSizeX, 1);
        namePicture->Put(nameX + namePicDeltaX, nameY + namePicDeltaY, namePicSizeX * (index % columns),
                         namePicSizeY * (index / columns), namePicSizeX, namePicSizeY, 1);
      }
    } else {
      // The name is set in its own size: the size a line or another screen
      // selected last is not the name's.
      if (printer->renderer) printer->renderer->FontReady = 0;
      printer->PrintMessageSized(x, nameY, lines[0], nameFontSize, colour >> 16 & 0xFF, colour >> 8 & 0xFF,
                                 colour & 0xFF, nameSpace, nameFontSize, nameShadeColor);
    }
    nameDrawn = 1;
  }

  // The text lines.
  const int32_t firstText = nameOn ? 1 : 0;
  // A page with no text line (a speaker line alone) is complete at once.
  if (firstText >= lineCount) revealing = 0;
  int32_t budget = revealBudget;
  int32_t previousBlock = 0;
  const bool complete = revealing == 0;
  for (int32_t line = firstText; line < lineCount; ++line) {
    const int32_t row = line - firstText;
    int32_t x = 0, y = 0;
    if (k == kKindFull) {
      x = lPrintX + lNextX * row;
      y = lPrintY + lNextY * row;
    } else {
      x = printX + nextX * row;
      y = printY + nextY * row;
    }
    int32_t size = fontSize;
    if (cutinMode && cutinChara[line] > 0) {
      const int32_t j = cutinChara[line];
      static const SCutinChara kMissing{};
      const SCutinChara& entry = cutinList ? cutinList->GetEntry(j) : kMissing;
      x = entry.textX + entry.stepX * line;
      y = entry.textY + entry.stepY * line;
      size = fontSize + entry.fontSizeDelta;
      const int32_t p = cutinPosition[line];
      if (p > previousBlock) DrawCutinBlock(j, line, p);
      previousBlock = p;
    }
    if (!RevealLine(line, x, y, size, &budget, full)) break;
  }
  revealBudget = budget;
  // A whole frame prints the complete page again, which leaves the renderer's
  // size unselected for the next print (of this screen or another); a frame
  // drawn by its changes leaves it so too.
  if (!full && complete && printer->renderer && (nameOn || firstText < lineCount)) printer->renderer->FontReady = 0;

  // The wait cursor once the page is complete.
  if (!revealing && !windowHidden && !asWindow && k != kKindWait && game_->GetAutoMessageFlag() <= 0) {
    RequestCursor(k);
  }
  return -1;
}

}  // namespace tsumugi
