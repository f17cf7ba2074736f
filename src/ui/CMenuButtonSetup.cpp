/*
 * Reads a paged menu's counts, flags and button settings from a name list into flat tables indexed
 * page * buttonsPerMenu + slot. Load works in a fixed order: the counts size the tables, then the
 * flags are filled page by page, then the button settings are built. A key missing from the list
 * falls back to a cell read earlier, so both passes must run with pages and slots ascending. The
 * accessors check their ranges and answer 0, null or -1 outside the tables.
 */
#include "ui/CMenuButtonSetup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/CButtonSetup.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

std::string Key(const char* format, int32_t a) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

std::string Key(const char* format, int32_t a, int32_t b) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// Treats an empty text like a missing key, so callers need to test only for null.
const char* TextOrNone(const CNameList* list, const char* key) {
  const char* text = ReadSetupText(list, key, nullptr);
  return text && text[0] ? text : nullptr;
}

}  // namespace

CMenuButtonSetup::~CMenuButtonSetup() { Release(); }

void CMenuButtonSetup::Release() {
  for (CButtonSetup*& setup : buttonSetups) {
    if (!setup) continue;
    setup->Release();
    delete setup;
    setup = nullptr;
  }
  buttonSetups.clear();
  existFlags.clear();
  enableFlags.clear();
  extSpecialModes.clear();
  basicSpecialModes.clear();
  // These names point into the list's own text, so they are dropped together with the list
  // pointer. The counts are not reset here.
  extModeCheckVarName = extModeReturnVarName = nullptr;
  list = nullptr;
}

void CMenuButtonSetup::Load(const CNameList* setupList, int32_t defaultBasic) {
  // Releasing first frees the settings of an earlier Load, which the assign calls further down
  // would otherwise leak.
  Release();
  list = setupList;
  // A negative or absurd count would make tables of no sense; the grid draws
  // at most one row of 127 items per page (the id field of a result word).
  basicButtonNumber = std::clamp(ReadSetupInt(list, "basicButtonNumber", defaultBasic), 0, 127);
  extModeNumber = std::clamp(ReadSetupInt(list, "extModeNumber", 0), 0, 127);
  buttonsPerMenu = basicButtonNumber;
  basicSpecialModes.assign(static_cast<size_t>(basicButtonNumber), -1);
  for (int32_t i = 0; i < basicButtonNumber; ++i) {
    basicSpecialModes[static_cast<size_t>(i)] = ReadSetupInt(list, Key("basicButtonSpecialMode%d", i + 1), -1);
  }
  extButtonNumber = 0;
  if (extModeNumber > 0) {
    // The basic and extended buttons share the 127 places of a page: with 120 basic buttons at
    // most 7 extended ones remain.
    extButtonNumber = std::clamp(ReadSetupInt(list, "extButtonNumber", 1), 0, 127 - basicButtonNumber);
    buttonsPerMenu = basicButtonNumber + extButtonNumber;
    extModeCheckVarName = TextOrNone(list, "extModeCheckVarName");
    extModeReturnVarName = TextOrNone(list, "extModeReturnVarName");
    extSpecialModes.assign(static_cast<size_t>(extButtonNumber), -1);
    for (int32_t i = 0; i < extButtonNumber; ++i) {
      extSpecialModes[static_cast<size_t>(i)] = ReadSetupInt(list, Key("extButtonSpecialMode%d", i + 1), -1);
    }
  }
  menuAnimeAdjustFlag = ReadSetupInt(list, "menuAnimeAdjustFlag", 0);
  sizeX = ReadSetupInt(list, "menu1Button1SizeX", 16);
  sizeY = ReadSetupInt(list, "menu1Button1SizeY", 16);
  stepX = ReadSetupInt(list, "menuNextX", 0);
  // Without "menuNextX" and "menuNextY" the step is 0 across and one button height down, which
  // makes a vertical column.
  stepY = ReadSetupInt(list, "menuNextY", sizeY);

  const int32_t pages = PageCount();
  const size_t cells = static_cast<size_t>(pages) * static_cast<size_t>(buttonsPerMenu);
  existFlags.assign(cells, 0);
  enableFlags.assign(cells, 0);
  for (int32_t p = 0; p < pages; ++p) {
    for (int32_t i = 0; i < buttonsPerMenu; ++i) {
      const size_t at = static_cast<size_t>(p) * buttonsPerMenu + i;
      const bool basic = i < basicButtonNumber;
      int32_t exist = 0;
      int32_t enable = 0;
      if (p == 0) {
        exist = basic ? 1 : 0;
        // On page 0 a basic button exists by default and an extended one does not. The exist value
        // just read is in turn the default for enable, so switching a button off in the list also
        // disables it unless its enable key says otherwise.
        exist = ReadSetupInt(list, Key("menu%dButton%dExistFlag", p + 1, i + 1), exist);
        enable = ReadSetupInt(list, Key("menu%dButton%dEnableFlag", p + 1, i + 1), exist);
      } else {
        const size_t before = at - buttonsPerMenu;
        // Extended buttons default to existing on page 1, and everything else copies the same slot
        // one page earlier. With 5 basic and 2 extended buttons, slot 5 of page 1 is cell 12 and
        // the cell before it is 5, but its default is 1 instead of that cell's value.
        exist = (p == 1 && !basic) ? 1 : existFlags[before];
        exist = ReadSetupInt(list, Key("menu%dButton%dExistFlag", p + 1, i + 1), exist);
        // Only an existing basic button inherits the enable flag of the page before; an extended
        // or absent one takes its own exist value.
        enable = (exist && basic) ? enableFlags[before] : exist;
        enable = ReadSetupInt(list, Key("menu%dButton%dEnableFlag", p + 1, i + 1), enable);
      }
      existFlags[at] = exist;
      enableFlags[at] = enable;
    }
  }

  buttonSetups.assign(cells, nullptr);
  const int32_t pageZeroStep[2] = {stepX, stepY};
  const int32_t noStep[2] = {0, 0};
  for (int32_t p = 0; p < pages; ++p) {
    for (int32_t i = 0; i < buttonsPerMenu; ++i) {
      const size_t at = static_cast<size_t>(p) * buttonsPerMenu + i;
      const CButtonSetup* previous = nullptr;
      const int32_t* step = nullptr;
      if (p == 0) {
        // Page 0 chains each button to its left neighbour with the menu step, and later pages
        // chain to the same slot one page earlier with no step. The very first button has no
        // predecessor and so gets a null step too.
        previous = i > 0 ? buttonSetups[at - 1] : nullptr;
        step = pageZeroStep;
      } else {
        previous = buttonSetups[at - buttonsPerMenu];
        step = noStep;
      }
      auto* setup = new CButtonSetup();
      setup->Load(list, Key("menu%dbutton%d", p + 1, i + 1).c_str(), previous, previous ? step : nullptr, 0);
      buttonSetups[at] = setup;
    }
  }
}

int32_t CMenuButtonSetup::ExistFlag(int32_t page, int32_t slot) const {
  if (page < 0 || page >= PageCount() || slot < 0 || slot >= buttonsPerMenu) return 0;
  const size_t at = static_cast<size_t>(page) * buttonsPerMenu + slot;
  // The size test is needed besides the range test: Release empties the tables but leaves the
  // counts, so a page and slot can still look valid.
  return at < existFlags.size() ? existFlags[at] : 0;
}

int32_t CMenuButtonSetup::EnableFlag(int32_t page, int32_t slot) const {
  if (page < 0 || page >= PageCount() || slot < 0 || slot >= buttonsPerMenu) return 0;
  const size_t at = static_cast<size_t>(page) * buttonsPerMenu + slot;
  return at < enableFlags.size() ? enableFlags[at] : 0;
}

const CButtonSetup* CMenuButtonSetup::ButtonSetup(int32_t page, int32_t slot) const {
  if (page < 0 || page >= PageCount() || slot < 0 || slot >= buttonsPerMenu) return nullptr;
  const size_t at = static_cast<size_t>(page) * buttonsPerMenu + slot;
  return at < buttonSetups.size() ? buttonSetups[at] : nullptr;
}

int32_t CMenuButtonSetup::BasicSpecialMode(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(basicSpecialModes.size()) ? basicSpecialModes[static_cast<size_t>(i)]
                                                                       : -1;
}

int32_t CMenuButtonSetup::ExtSpecialMode(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(extSpecialModes.size()) ? extSpecialModes[static_cast<size_t>(i)] : -1;
}

}  // namespace tsumugi
