// The blitter set: one instance of every blitter, each reached through its
// process-wide pointer (TheMaskBlt, TheBltBeta, ...) while the set exists.
// The screen buffer creates the set with new and deletes it.
#pragma once

#include "graphics/blitters/CAddBlt.h"
#include "graphics/blitters/CAddSubBlt.h"
#include "graphics/blitters/CBlt.h"
#include "graphics/blitters/CBlt256.h"
#include "graphics/blitters/CBlt256Beta.h"
#include "graphics/blitters/CBltBeta.h"
#include "graphics/blitters/CChangeTransLucentBlt.h"
#include "graphics/blitters/CColorAddBlt.h"
#include "graphics/blitters/CMaskBlt.h"
#include "graphics/blitters/COverrapBlt.h"
#include "graphics/blitters/CShapeBlt.h"
#include "graphics/blitters/CStretchAddSubBlt.h"
#include "graphics/blitters/CStretchBlt.h"
#include "graphics/blitters/CTransLucentBlt.h"
#include "graphics/blitters/CTransLucentBlt0.h"
#include "graphics/blitters/CTransLucentBlt2.h"
#include "graphics/blitters/CTransLucentBlt3.h"
#include "graphics/blitters/CYUVChangeBlt.h"
#include "graphics/blitters/GreyBlitter.h"
#include "graphics/blitters/LayerGreyBlitter.h"
#include "graphics/blitters/LayerSepiaBlitter.h"
#include "graphics/blitters/RedBlitter.h"

namespace tsumugi {

class CAllPicture {
 public:
  // Creates every blitter in the set's order and sets its pointer. A blitter
  // that cannot be allocated stays null; the puts that need it draw nothing.
  CAllPicture();
  virtual ~CAllPicture();
  CAllPicture(const CAllPicture&) = delete;
  CAllPicture& operator=(const CAllPicture&) = delete;

  // Deletes the blitters in the reverse order and clears each pointer.
  void Release();
};

}  // namespace tsumugi
