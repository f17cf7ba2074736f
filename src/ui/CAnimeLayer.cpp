/*
 * Draws one group of sheet frames chosen by a value and keeps the animation's counter between
 * calls. The constructor reads the settings, reserves the save slot and may load the sheet; after
 * that the owner calls Print once per frame, which draws and then advances one tick. A sheet set
 * from outside is only borrowed.
 */
#include "ui/CAnimeLayer.h"

#include <algorithm>
#include <string>

#include "graphics/CLayerSaveBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "ui/CAnimeControl.h"
#include "ui/SetupRead.h"

namespace tsumugi {

CAnimeLayer::CAnimeLayer(const CNameList* list, const char* name, CPicture* back, int32_t load,
                         CLayerSaveBuffer* buffer, int32_t slot)
    : backPicture(back), loadFlag(load), saveBuffer(buffer), saveSlot(slot) {
  Read(list, name);
  varName = ReadSetupText(list, std::string(name ? name : "") + "VarName", nullptr);
  // Either of the two list settings being non-zero turns the back picture off.
  backPictureFlag = (back && ReadSetupInt(list, "mustAllPrint", 0) == 0 && ReadSetupInt(list, "backScriptFlag", 0) == 0)
                        ? 1
                        : 0;
  totalTicks = AnimeTotalTicks(type, pattern, speed);
  if (saveBuffer && saveSlot >= 0) saveBuffer->Alloc(saveSlot, sizeX, sizeY);
  if (loadFlag) {
    picture = new CPicture();
    ownsPicture = 1;
    const std::string path = std::string("sys\\") + (fileName ? fileName : "");
    picture->LoadDWQ(path.c_str());
  }
}

CAnimeLayer::~CAnimeLayer() { Release(); }

void CAnimeLayer::Release() {
  if (ownsPicture) delete picture;
  picture = nullptr;
  ownsPicture = 0;
}

void CAnimeLayer::Print(int32_t value, int32_t noBackground, int32_t x, int32_t y) {
  // Hidden values are remembered too, so a value shown again after 0 starts from its first frame.
  if (value != shownValue) {
    shownValue = value;
    counter = 0;
  }
  if (value <= 0) return;
  if (!noBackground) {
    // The back picture goes down before the save, so the slot keeps it without the layer's own
    // frame.
    if (backPictureFlag && backPicture) backPicture->Put(x, y, x, y, sizeX, sizeY, 0);
    if (saveBuffer && saveSlot >= 0) saveBuffer->Save(saveSlot, x, y);
  }
  AddDirtyRect(x, y, sizeX, sizeY);
  // The sheet may be set by the owner after construction: its row length is
  // taken from it as it is now.
  framesPerRow = (picture && picture->loaded && sizeX > 0) ? std::max<int32_t>(1, picture->width / sizeX) : 1;
  SAnimeFrame f = AnimeFrameAt(type, pattern, speed, counter);
  // Pattern 4 and value 3 give 4 x 2 = 8, so frames 8 to 11 are used. The limit below keeps the
  // sums within 32 bits.
  const int64_t group = static_cast<int64_t>(std::max<int32_t>(1, pattern)) * (value - 1);
  if (group < INT32_MAX / 2) {
    f.current += static_cast<int32_t>(group);
    f.next += static_cast<int32_t>(group);
    PutAnimeFrames(picture, x, y, sizeX, sizeY, framesPerRow, f);
  }
  counter = AnimeAdvance(type, pattern, speed, counter, 1);
}

}  // namespace tsumugi
