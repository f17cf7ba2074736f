// An animated picture layer driven by a value (a script variable, for one):
// each value w from 1 on selects its own group of frames, pattern x (w - 1) ..
// pattern x w - 1; 0 or less hides it. Its settings are the keys under its
// name, plus "%sVarName", the variable that drives it. It can put a back
// picture under itself and keep the background in a slot of a layer save
// buffer, which the game puts back at the start of the next frame.
#pragma once

#include <cstdint>

#include "ui/SAnimeSettings.h"

namespace tsumugi {

class CLayerSaveBuffer;
class CPicture;

class CAnimeLayer : public SAnimeSettings {
 public:
  // backPicture (may be null) is put back under the layer; with loadFlag the
  // layer loads its own sheet "sys\<filename%s>"; saveBuffer (may be null) and
  // saveSlot (0 or more) keep the background under it, the slot sized to one
  // frame. The list stays the caller's and must outlive the layer.
  CAnimeLayer(const CNameList* setupList, const char* name, CPicture* backPicture, int32_t loadFlag,
              CLayerSaveBuffer* saveBuffer, int32_t saveSlot);
  virtual ~CAnimeLayer();
  CAnimeLayer(const CAnimeLayer&) = delete;
  CAnimeLayer& operator=(const CAnimeLayer&) = delete;

  // Frees the sheet when the layer owns it.
  virtual void Release();

  // Draws the animation that value selects at (x, y) and advances it by one
  // tick; a new value restarts it. noBackground 0 puts the back picture back
  // first and saves the background into the slot.
  void Print(int32_t value, int32_t noBackground, int32_t x, int32_t y);

  int32_t counter = 0;
  int32_t totalTicks = 1;
  int32_t shownValue = -1;
  CPicture* backPicture = nullptr;  // not owned
  CPicture* picture = nullptr;      // owned when ownsPicture
  int32_t ownsPicture = 0;
  int32_t loadFlag = 0;
  int32_t backPictureFlag = 0;
  int32_t framesPerRow = 1;
  int32_t varNumber = -1;             // set by the owner from varName
  const char* varName = nullptr;      // inside the setup list
  CLayerSaveBuffer* saveBuffer = nullptr;  // not owned
  int32_t saveSlot = 0;
};

}  // namespace tsumugi
