/*
 * Assembles a button and its decorations from one setup list and paints them as layered parts. The
 * part arrays, the pictures and the save slots share one index, so all are sized together before a
 * part is filled in. The constructor fixes the decorations' places from the button's, input goes
 * to the button alone, and Print saves and draws part by part. Release takes it all down, also for
 * the destructor.
 */
#include "ui/CSceneOptionButton.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// More decorations than the save buffer has slots cannot be saved anyway.
constexpr int32_t kMaxDecorations = 63;

void LoadSystemPicture(CPicture* picture, const char* name) {
  if (!picture || !name || !name[0]) return;
  const std::string path = std::string("sys\\") + name;
  picture->LoadDWQ(path.c_str());
}

}  // namespace

CSceneOptionButton::CSceneOptionButton(const char* name, CLayerSaveBuffer* buffer, int32_t slot)
    : CFloatingLayer(name, buffer, slot) {
  const CNameList* list = setupList.get();
  // A negative count becomes 0 and 100 becomes 63, so at most 64 parts exist, the button included.
  decorationCount = std::clamp(ReadSetupInt(list, "addPartsNumber", 0), 0, kMaxDecorations);
  const int32_t parts = decorationCount + 1;
  AllocSlots(parts);
  partX.assign(static_cast<size_t>(parts), 0);
  partY.assign(static_cast<size_t>(parts), 0);
  partW.assign(static_cast<size_t>(parts), 0);
  partH.assign(static_cast<size_t>(parts), 0);
  pictures.resize(static_cast<size_t>(parts));
  for (auto& picture : pictures) picture.reset(new (std::nothrow) CPicture);

  button.reset(new (std::nothrow) CCommonButton(list, name, nullptr));
  // Without a button Print draws nothing, so the decorations stay unloaded although
  // decorationCount keeps its value.
  if (!button) return;
  partX[0] = button->printX;
  partY[0] = button->printY;
  partW[0] = button->sizeX;
  partH[0] = button->sizeY;
  SetSlotSize(partW[0], partH[0], 0);
  LoadSystemPicture(pictures[0].get(), button->pictureName);
  button->picture = pictures[0].get();

  for (int32_t i = 1; i <= decorationCount; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "kazari%dPrintX", i);
    // Offsets count from the button: with the button at 600, an offset of -20 puts the decoration
    // at 580.
    partX[static_cast<size_t>(i)] = button->printX + ReadSetupInt(list, key, 0);
    std::snprintf(key, sizeof key, "kazari%dPrintY", i);
    partY[static_cast<size_t>(i)] = button->printY + ReadSetupInt(list, key, 0);
    std::snprintf(key, sizeof key, "kazari%dSizeX", i);
    partW[static_cast<size_t>(i)] = ReadSetupInt(list, key, 16);
    std::snprintf(key, sizeof key, "kazari%dSizeY", i);
    partH[static_cast<size_t>(i)] = ReadSetupInt(list, key, 16);
    std::snprintf(key, sizeof key, "kazari%dFileName", i);
    LoadSystemPicture(pictures[static_cast<size_t>(i)].get(), ReadSetupText(list, key, kDefaultDecoration));
    SetSlotSize(partW[static_cast<size_t>(i)], partH[static_cast<size_t>(i)], i);
  }
}

CSceneOptionButton::~CSceneOptionButton() { Release(); }

void CSceneOptionButton::Release() {
  // The button goes first because it borrows pictures[0] and its texts point into the setup list,
  // which the base class frees last.
  if (button) button->Release();
  button.reset();
  pictures.clear();
  partX.clear();
  partY.clear();
  partW.clear();
  partH.clear();
  decorationCount = 0;
  CFloatingLayer::Release();
}

void CSceneOptionButton::Init() {
  if (button) button->Init();
}

ButtonResult CSceneOptionButton::Calcu(CInputStatus* input) {
  return button ? button->Calcu(input) : kButtonNothing;
}

void CSceneOptionButton::Print(int32_t saveBackground) {
  if (!button) return;
  // Each save is taken after the higher parts are drawn, so where parts overlap it contains them;
  // the background comes back only if the slots are restored from 0 upwards.
  for (int32_t i = decorationCount; i >= 1; --i) {
    const size_t at = static_cast<size_t>(i);
    if (saveBackground) SaveUnder(partX[at], partY[at], i);
    AddDirtyRect(partX[at], partY[at], partW[at], partH[at]);
    // Only the decoration's own rectangle is drawn: that is what its slot saves
    // and puts back, so a larger picture leaves nothing behind.
    if (pictures[at]) pictures[at]->Put(partX[at], partY[at], 0, 0, partW[at], partH[at], 1);
  }
  if (saveBackground) SaveUnder(button->printX, button->printY, 0);
  button->Print();
}

void CSceneOptionButton::SetNoBadSound(int32_t on) {
  if (button) button->noBadSoundFlag = on;
}

}  // namespace tsumugi
