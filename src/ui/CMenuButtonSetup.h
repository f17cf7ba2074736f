// The layout of a paged menu (the title, the extras menu, the system menu): a
// basic menu of buttons and, optionally, extended menus that repeat its places
// with extra buttons. Everything is read from the screen's setup list: the
// counts, the per-page exist and enable tables, the special modes of the
// buttons and one CButtonSetup per page and slot ("menu%dbutton%d").
#pragma once

#include <cstdint>
#include <vector>

namespace tsumugi {

class CButtonSetup;
class CNameList;

class CMenuButtonSetup {
 public:
  CMenuButtonSetup() = default;
  ~CMenuButtonSetup();
  CMenuButtonSetup(const CMenuButtonSetup&) = delete;
  CMenuButtonSetup& operator=(const CMenuButtonSetup&) = delete;

  // Reads the layout from list (which stays the caller's and must outlive the
  // setup); defaultBasic is the button count when "basicButtonNumber" is absent.
  void Load(const CNameList* list, int32_t defaultBasic);
  // Frees every button setting and table; the setup may load again.
  void Release();

  int32_t PageCount() const { return extModeNumber + 1; }
  // The tables' entries; 0 for a page or slot outside them.
  int32_t ExistFlag(int32_t page, int32_t slot) const;
  int32_t EnableFlag(int32_t page, int32_t slot) const;
  // The setting of page and slot, null outside the tables.
  const CButtonSetup* ButtonSetup(int32_t page, int32_t slot) const;
  // The special mode of basic button i / extended button i (from 0); -1 outside.
  int32_t BasicSpecialMode(int32_t i) const;
  int32_t ExtSpecialMode(int32_t i) const;

  const CNameList* list = nullptr;  // not owned
  int32_t sizeX = 16;
  int32_t sizeY = 16;
  int32_t stepX = 0;
  int32_t stepY = 16;
  int32_t basicButtonNumber = 0;
  int32_t extButtonNumber = 0;
  int32_t buttonsPerMenu = 0;
  int32_t extModeNumber = 0;
  const char* extModeCheckVarName = nullptr;   // inside the list, or none
  const char* extModeReturnVarName = nullptr;  // inside the list, or none
  std::vector<int32_t> existFlags;   // page-major, PageCount() x buttonsPerMenu
  std::vector<int32_t> enableFlags;
  std::vector<int32_t> extSpecialModes;
  std::vector<int32_t> basicSpecialModes;
  std::vector<CButtonSetup*> buttonSetups;  // owned, page-major
  int32_t menuAnimeAdjustFlag = 0;
};

}  // namespace tsumugi
