// The set of whole-screen filters: constructing it creates one instance of each
// filter and keeps it in the filter's process-wide pointer; destroying it
// deletes them and clears the pointers. The screen buffer owns the one set.
#pragma once

namespace tsumugi {

class CAllGraphics {
 public:
  // Creates CFade, CFillScreen, CMulti, CAddSub, CGrey, CNega, CLayerSepia, CLayerGrey.
  CAllGraphics();
  // Deletes CLayerGrey, CLayerSepia, CNega, CGrey, CAddSub, CMulti, CFillScreen, CFade.
  virtual ~CAllGraphics();
  CAllGraphics(const CAllGraphics&) = delete;
  CAllGraphics& operator=(const CAllGraphics&) = delete;
};

}  // namespace tsumugi
