/*
 * Draws an animated, optionally pulsing cursor whose look comes from a setup list. The constructor
 * reads the settings, sizes one save slot and loads a picture per kind. After that Step moves the
 * counters of all kinds, and Print turns the counters of one kind into a cell and an opacity
 * through CurrentCell and CurrentBlend. The chosen set numbers are plain fields that may be
 * written at any time; Print compares them with the loaded ones and reloads the picture when they
 * differ.
 */
#include "text/CMessageCursor.h"

#include <algorithm>
#include <new>
#include <string>

#include "data/CBasicSetup.h"
#include "data/CSetupList.h"
#include "graphics/CLayerSaveBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// The most cursor sets of each kind a cursor keeps names for.
constexpr int32_t kMaxSets = 32;

}  // namespace

// The settings must be read first, since the slot size and the picture names come from them. Width
// and height are maximised separately, so cells of 64x16 and 32x48 give a 64x48 slot that holds
// either.
CMessageCursor::CMessageCursor(CLayerSaveBuffer* buffer, int32_t slot) : CFloatingLayer(nullptr, buffer, slot) {
  // Every setting has a default, so a game without the list draws the default cursor.
  if (SetupListPresent("messageCursor")) {
    // If this allocation fails the list stays null, and the settings fall back to their defaults
    // as they do without a list.
    setupList.reset(new (std::nothrow) CNameList(CSetupList::kSlots));
    if (setupList) setupList->LoadSetupFile("messageCursor");
  }
  ReadSettings();
  int32_t w = 0, h = 0;
  for (int32_t k = 0; k < kKinds; ++k) {
    w = std::max(w, sizeX[k]);
    h = std::max(h, sizeY[k]);
  }
  slotWidths.assign(1, w);
  slotHeights.assign(1, h);
  if (saveBuffer) saveBuffer->Alloc(firstSlot, w, h);
  for (int32_t k = 0; k < kKinds; ++k) ReloadPicture(k);
}

CMessageCursor::~CMessageCursor() { Release(); }

void CMessageCursor::ReadSettings() {
  const CNameList* list = setupList.get();
  auto number = [list](const std::string& key, int32_t def) { return ReadSetupInt(list, key, def); };
  auto suffix = [](const char* key, int32_t k) { return std::string(key) + std::to_string(k + 1); };
  fullFixX = number("fullFixX", 0);
  fullFixY = number("fullFixY", 0);
  configCount = std::clamp(number("cursorNumberConfig", 1), 1, kMaxSets);
  scriptCount = std::clamp(number("cursorNumberScript", 1), 1, kMaxSets);
  std::string kindNames[kKinds];
  kindNames[0] = ReadSetupText(list, "filenameCursor1", "mes_cur");
  for (int32_t k = 1; k < kKinds; ++k) {
    kindNames[k] = ReadSetupText(list, suffix("filenameCursor", k), kindNames[0].c_str());
  }
  // Kind 0 gives every other kind its defaults.
  for (int32_t k = 0; k < kKinds; ++k) {
    if (k == 0) {
      sizeX[0] = number("sizeX1", 32);
      sizeY[0] = number("sizeY1", 32);
      printX[0] = number("printX1", 0);
      printY[0] = number("printY1", 0);
      animePattern[0] = number("animePattern1", 1);
      animeSpeed[0] = number("animeSpeed1", 1);
      animeReverse[0] = number("animeReverse1", 0);
      blendStart[0] = number("percentStart1", 100);
      blendEnd[0] = number("percentEnd1", 100);
      blendLoop[0] = number("percentLoop1", 1);
      blendReverse[0] = number("percentReverse1", 1);
    } else {
      // Kinds 1 to 3 fall back to kind 0, except for the print position: there kind 3 falls back
      // to kind 2, and kind 2 to zero.
      sizeX[k] = number(suffix("sizeX", k), sizeX[0]);
      sizeY[k] = number(suffix("sizeY", k), sizeY[0]);
      // The full-screen kinds start from no shift of their own.
      printX[k] = number(suffix("printX", k), k == 2 ? 0 : printX[k - 1]);
      printY[k] = number(suffix("printY", k), k == 2 ? 0 : printY[k - 1]);
      animePattern[k] = number(suffix("animePattern", k), animePattern[0]);
      animeSpeed[k] = number(suffix("animeSpeed", k), animeSpeed[0]);
      animeReverse[k] = number(suffix("animeReverse", k), animeReverse[0]);
      blendStart[k] = number(suffix("percentStart", k), blendStart[0]);
      blendEnd[k] = number(suffix("percentEnd", k), blendEnd[0]);
      blendLoop[k] = number(suffix("percentLoop", k), blendLoop[0]);
      blendReverse[k] = number(suffix("percentReverse", k), blendReverse[0]);
    }
  }
  // Cells, frames per cell and the blend loop count at least 1: every step divides by them.
  for (int32_t k = 0; k < kKinds; ++k) {
    animePattern[k] = std::max(1, animePattern[k]);
    animeSpeed[k] = std::max(1, animeSpeed[k]);
    blendLoop[k] = std::max(1, blendLoop[k]);
    sizeX[k] = std::max(0, sizeX[k]);
    sizeY[k] = std::max(0, sizeY[k]);
  }
  names.assign(size_t(configCount) * size_t(scriptCount) * kKinds, std::string());
  // Key numbers start at 1 and put the script set before the config set; a kind with only one set
  // each way reads no further key. With 2 config sets, s = 1, g = 1, k = 2 reads
  // "filenameCursor3_2_2" and lands at (1 * 2 + 1) * 4 + 2 = 14.
  for (int32_t s = 0; s < scriptCount; ++s) {
    for (int32_t g = 0; g < configCount; ++g) {
      for (int32_t k = 0; k < kKinds; ++k) {
        std::string key;
        if (configCount > 1 && scriptCount > 1) {
          key = "filenameCursor" + std::to_string(k + 1) + "_" + std::to_string(s + 1) + "_" + std::to_string(g + 1);
        } else if (configCount > 1) {
          key = "filenameCursor" + std::to_string(k + 1) + "_" + std::to_string(g + 1);
        } else if (scriptCount > 1) {
          key = "filenameCursor" + std::to_string(k + 1) + "_" + std::to_string(s + 1);
        }
        names[size_t((s * configCount + g) * kKinds + k)] =
            key.empty() ? kindNames[k] : ReadSetupText(list, key, kindNames[k].c_str());
      }
    }
  }
}

void CMessageCursor::Release() {
  for (auto& picture : pictures) picture.reset();
  names.clear();
  CFloatingLayer::Release();
}

int32_t CMessageCursor::HeldConfigSet() const { return std::clamp(currentConfigSet, 0, configCount - 1); }

int32_t CMessageCursor::HeldScriptSet() const { return std::clamp(currentScriptSet, 0, scriptCount - 1); }

// Out-of-range arguments are clamped to the nearest set. Once Release has emptied the table the
// index check fails, and the shared empty string is returned.
const std::string& CMessageCursor::PictureName(int32_t kind, int32_t scriptSet, int32_t configSet) const {
  static const std::string none;
  const int32_t k = std::clamp(kind, 0, kKinds - 1);
  const int32_t s = std::clamp(scriptSet, 0, scriptCount - 1);
  const int32_t g = std::clamp(configSet, 0, configCount - 1);
  const size_t index = size_t((s * configCount + g) * kKinds + k);
  return index < names.size() ? names[index] : none;
}

// The sets are recorded even when the name is empty or the load fails, so Print does not try again
// on every frame. The clamped numbers are stored, which lets an out-of-range choice match too.
void CMessageCursor::ReloadPicture(int32_t kind) {
  if (kind < 0 || kind >= kKinds) return;
  if (!pictures[kind]) pictures[kind].reset(new (std::nothrow) CPicture());
  const int32_t s = HeldScriptSet();
  const int32_t g = HeldConfigSet();
  const std::string& name = PictureName(kind, s, g);
  if (pictures[kind] && !name.empty()) {
    const std::string path = "sys\\" + name;
    pictures[kind]->LoadDWQ(path.c_str());
  }
  loadedConfigSet[kind] = g;
  loadedScriptSet[kind] = s;
}

// Left-over ticks carry into the next call: at speed 4 with 3 ticks held, n = 6 gives 9, so the
// animation moves 2 cells and keeps 1. A reversing strip of 4 cells has a period of 6, as the end
// cells are not repeated; a single cell would give 0, hence the minimum of 1 for the modulo.
void CMessageCursor::Step(int32_t n) {
  if (n < 0) n = 0;
  for (int32_t k = 0; k < kKinds; ++k) {
    tickCounter[k] += n;
    if (tickCounter[k] >= animeSpeed[k]) {
      const int32_t period = animeReverse[k] ? std::max(2 * animePattern[k] - 2, 1) : animePattern[k];
      frameCounter[k] = (frameCounter[k] + tickCounter[k] / animeSpeed[k]) % period;
      tickCounter[k] %= animeSpeed[k];
    }
    const int32_t loop = blendReverse[k] ? 2 * blendLoop[k] : blendLoop[k];
    blendCounter[k] = (blendCounter[k] + 1) % loop;
  }
}

// The second half of a reversing period is folded back: with 4 cells, counters 0 to 5 show cells
// 0, 1, 2, 3, 2, 1.
int32_t CMessageCursor::CurrentCell(int32_t kind) const {
  if (kind < 0 || kind >= kKinds) return 0;
  int32_t f = frameCounter[kind];
  if (animeReverse[kind] && f >= animePattern[kind]) f = 2 * animePattern[kind] - 2 - f;
  return std::max(0, f);
}

// Interpolates from start to end, in 64 bits so that extreme settings do not overflow. From 20 to
// 100 over a loop of 4, counter 1 gives 80 * 1 / 4 + 20 = 40; when reversing, counter 6 folds to 2
// and gives 60. Without reversing the counter stops at 3, so the value peaks at 80 and then jumps
// back to 20.
int32_t CMessageCursor::CurrentBlend(int32_t kind) const {
  if (kind < 0 || kind >= kKinds) return 0;
  int32_t p = blendStart[kind];
  if (blendStart[kind] != blendEnd[kind]) {
    const int64_t loop = blendLoop[kind];
    int64_t t = blendCounter[kind];
    if (blendReverse[kind] && t >= loop) t = 2 * loop - t;
    const int64_t value = (int64_t{blendEnd[kind]} - blendStart[kind]) * t / loop + blendStart[kind];
    p = static_cast<int32_t>(std::clamp<int64_t>(value, 0, 100));
  }
  return std::min(p, 100);
}

void CMessageCursor::Position(int32_t kind, int32_t* x, int32_t* y) const {
  const int32_t k = std::clamp(kind, 0, kKinds - 1);
  *x = printX[k];
  *y = printY[k];
  // A fix flag makes the set position absolute on its axis: with printX 10 and shiftX 200 the
  // cursor stands at 210, or at 10 when fullFixX is set.
  if (k >= 2) {
    if (!fullFixX) *x += shiftX;
    if (!fullFixY) *y += shiftY;
  }
}

void CMessageCursor::SetOffset(int32_t x, int32_t y) {
  shiftX = x;
  shiftY = y;
}

void CMessageCursor::Print(int32_t kind, int32_t saveUnder) {
  if (kind < 0 || kind >= kKinds) return;
  if (loadedConfigSet[kind] != HeldConfigSet() || loadedScriptSet[kind] != HeldScriptSet()) ReloadPicture(kind);
  int32_t x = 0, y = 0;
  Position(kind, &x, &y);
  const int32_t cell = CurrentCell(kind);
  // Saving has to come before the put, or the saved background would contain the cursor itself. No
  // size is passed, so the slot must already have been allocated by the constructor.
  if (saveUnder && saveBuffer) saveBuffer->Save(firstSlot, x, y);
  AddDirtyRect(x, y, sizeX[kind], sizeY[kind]);
  const int32_t p = CurrentBlend(kind);
  CPicture* picture = pictures[kind].get();
  if (!picture || !picture->loaded || p <= 0) return;
  // Cells lie side by side from the left, so cell 2 of a 32-pixel strip is read from column 64.
  // Only a percentage from 1 to 99 needs the blending put.
  if (p >= 100) {
    picture->Put(x, y, cell * sizeX[kind], 0, sizeX[kind], sizeY[kind], 1);
  } else {
    picture->TransMaskPut(x, y, cell * sizeX[kind], 0, sizeX[kind], sizeY[kind], p);
  }
}

}  // namespace tsumugi
