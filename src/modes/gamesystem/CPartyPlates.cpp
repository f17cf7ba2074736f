/*
 * Print slots pick the members they show by number, and the screen is drawn from copied values.
 * Load reads the layout from a setup list and builds the number printers, ResolveVars turns
 * variable names from the same list into numbers, Refresh copies the variables' values into
 * members, extra fields and slot order, and Print draws from those copies without reading a
 * variable. The calls have to come in that order, because ResolveVars and Refresh work on the
 * arrays that Load sizes.
 */
#include "modes/gamesystem/CPartyPlates.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/FixedTexts.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictureCache.h"
#include "modes/gamesystem/ScriptVars.h"
#include "text/CMessagePrinter.h"
#include "text/COkikaeData.h"
#include "ui/CNumberPrint.h"
#include "ui/SetupRead.h"
#include "modes/gamesystem/SetupKeys.h"

namespace tsumugi {
namespace {

// A missing or empty name, or a cache that does not exist, gives null. The cache owns the result,
// so callers keep a plain pointer and do not delete it.
CPicture* CachedPicture(const char* name) {
  return name && name[0] && TheSystemPictureCache ? TheSystemPictureCache->Get(name) : nullptr;
}

// The settings of a number field; each key repeats the field before it.
struct SDigits {
  int32_t left = 0, zero = 0, digits = 3, width = 16, height = 16, step = 16;
  const char* file = "ta_suuji";
};

SDigits ReadDigits(const CNameList* list, const std::string& p, const SDigits& before) {
  SDigits d;
  d.left = ReadSetupInt(list, p + "LeftFlag", before.left);
  d.zero = ReadSetupInt(list, p + "UpZero", before.zero);
  d.digits = ReadSetupInt(list, p + "keta", before.digits);
  d.width = ReadSetupInt(list, p + "SuujiSizeX", before.width);
  d.height = ReadSetupInt(list, p + "SuujiSizeY", before.height);
  // The step falls back to this field's own width, not to the step before: after a field of step
  // 12, one that sets SuujiSizeX 20 and no SuujiNextX advances by 20.
  d.step = ReadSetupInt(list, p + "SuujiNextX", d.width);
  d.file = ReadSetupText(list, p + "suujiFilename", before.file);
  return d;
}

std::unique_ptr<CNumberPrint> MakePrinter(const SDigits& d) {
  auto printer = std::make_unique<CNumberPrint>();
  printer->Set(CachedPicture(d.file), d.width, d.height, d.digits, d.step, d.zero, d.left);
  return printer;
}

}  // namespace

CPartyPlates::CPartyPlates() = default;
CPartyPlates::~CPartyPlates() { Release(); }

// Clearing the statuses and extras deletes their number printers. The plate, list and message
// printer are not owned and their pointers stay set, yet Print then draws nothing, because its
// loops run over emptied arrays.
void CPartyPlates::Release() {
  order.clear();
  printVars.clear();
  printX.clear();
  printY.clear();
  statuses.clear();
  members.clear();
  extras.clear();
}

void CPartyPlates::Load(const CNameList* list, CMessagePrinter* messagePrinter) {
  // A second Load must start from empty arrays, since the slot loop appends and would otherwise
  // add its slots behind the old ones.
  Release();
  setupList = list;
  printer = messagePrinter;
  auto read = [list](const std::string& key, int32_t def) { return ReadSetupInt(list, key, def); };
  const int32_t prints = std::clamp(read("printNumber", 1), 0, kMaxCount);
  statusCount = std::clamp(read("statusNumber", 1), 0, kMaxCount);
  const int32_t memberCount = std::clamp(read("partyNumber", prints), 0, kMaxCount);
  const int32_t extraCount = std::clamp(read("etcNumber", 0), 0, kMaxCount);
  plate = CachedPicture(ReadSetupText(list, "filenamePlate", nullptr));
  areaSizeX = read("partyAreaSizeX", 400);
  areaSizeY = read("partyAreaSizeY", 150);
  const int32_t nextX = read("partyAreaNextX", 0);
  // Without spacing keys the slots stack downwards by the area height: with 150 they stand at y 0,
  // 150 and 300. Counting goes on from the actual place of the slot before, so party2PrintY 200
  // moves slot 3 to 350.
  const int32_t nextY = read("partyAreaNextY", areaSizeY);
  for (int32_t j = 0; j < prints; ++j) {
    const int32_t dx = j > 0 ? printX.back() + nextX : 0;
    const int32_t dy = j > 0 ? printY.back() + nextY : 0;
    printX.push_back(read(SetupKey("party%dPrintX", j + 1), dx));
    printY.push_back(read(SetupKey("party%dPrintY", j + 1), dy));
    order.push_back(j + 1);
    printVars.push_back(-1);
  }

  // These carry the last settings of each kind past statuses of the other kind: with number,
  // string, number, the third status takes its defaults from the first.
  SDigits lastNumber;
  int32_t lastSize = 24;
  int32_t lastColour[3] = {255, 255, 255};
  // One more than the count, because status 0 holds the offset of the member picture. It exists
  // even for a count of 0, which Print and the extra fields below rely on.
  statuses.resize(static_cast<size_t>(statusCount) + 1);
  for (int32_t k = 0; k <= statusCount; ++k) {
    SStatus& s = statuses[static_cast<size_t>(k)];
    s.x = read(SetupKey("status%dPrintX", k), 0);
    s.y = read(SetupKey("status%dPrintY", k), 0);
    const int32_t typeDefault = k == 0 ? kSystemStringType : k == 1 ? kNumberType : statuses[k - 1].type;
    s.type = read(SetupKey("status%dType", k), typeDefault);
    if (s.type == kNumberType) {
      lastNumber = ReadDigits(list, SetupKey("status%d", k), lastNumber);
      s.printer = MakePrinter(lastNumber);
    } else if (s.type == kUserStringType || s.type == kSystemStringType) {
      static constexpr const char* kColourKeys[3] = {"fontColorR", "fontColorG", "fontColorB"};
      for (int c = 0; c < 3; ++c) lastColour[c] = read(SetupKey("status%d", k) + kColourKeys[c], lastColour[c]);
      lastSize = read(SetupKey("status%dfontSize", k), lastSize);
      std::copy(lastColour, lastColour + 3, s.colour);
      s.fontSize = lastSize;
    }
  }
  members.resize(static_cast<size_t>(memberCount));
  for (int32_t i = 0; i < memberCount; ++i) {
    SMember& m = members[static_cast<size_t>(i)];
    m.picture = CachedPicture(ReadSetupText(list, SetupKey("party%dFilename", i + 1), nullptr));
    m.values.assign(static_cast<size_t>(statusCount) + 1, 0);
    m.vars.assign(static_cast<size_t>(statusCount) + 1, -1);
    for (int32_t k = 1; k <= statusCount; ++k) {
      // String statuses take a fixed text number here. Refresh writes to number statuses alone, so
      // it holds until the next Load.
      const int32_t type = statuses[static_cast<size_t>(k)].type;
      if (type == kUserStringType || type == kSystemStringType)
        m.values[static_cast<size_t>(k)] = read(SetupKey("party%d_%dtextNumber", i + 1, k), -1);
    }
  }
  printByVar = read("printByVar", 0);
  extras.resize(static_cast<size_t>(extraCount));
  SDigits extraDigits = lastNumber;
  for (int32_t e = 0; e < extraCount; ++e) {
    SExtra& x = extras[static_cast<size_t>(e)];
    const int32_t beforeX = e > 0 ? extras[e - 1].x : statuses.back().x;
    const int32_t beforeY = e > 0 ? extras[e - 1].y : statuses.back().y;
    x.x = read(SetupKey("etc%dPrintX", e + 1), beforeX);
    x.y = read(SetupKey("etc%dPrintY", e + 1), beforeY);
    extraDigits = ReadDigits(list, SetupKey("etc%d", e + 1), extraDigits);
    x.printer = MakePrinter(extraDigits);
  }
}

void CPartyPlates::ResolveVars(CGameCallBack* game) {
  const char* unnamed = FixedText(EFixedText::kVarNameError).c_str();
  for (int32_t i = 0; i < MemberCount(); ++i) {
    for (int32_t k = 1; k <= statusCount; ++k) {
      // A status without a name keeps -1, and Refresh leaves its value alone. Extra fields and
      // slots without a name pass a fixed text to ScriptVarNumber instead.
      const char* name = ReadSetupText(setupList, SetupKey("party%d_%dVar", i + 1, k), nullptr);
      if (name) members[static_cast<size_t>(i)].vars[static_cast<size_t>(k)] = ScriptVarNumber(game, name);
    }
  }
  for (int32_t e = 0; e < ExtraCount(); ++e)
    extras[static_cast<size_t>(e)].var = ScriptVarNumber(game, ReadSetupText(setupList, SetupKey("etc%dVar", e + 1), unnamed));
  for (int32_t j = 0; j < PrintCount(); ++j)
    printVars[static_cast<size_t>(j)] = ScriptVarNumber(game, ReadSetupText(setupList, SetupKey("print%dVar", j + 1), unnamed));
}

void CPartyPlates::Refresh(CGameCallBack* game) {
  for (SMember& m : members) {
    for (int32_t k = 1; k <= statusCount; ++k) {
      const int32_t var = m.vars[static_cast<size_t>(k)];
      if (statuses[static_cast<size_t>(k)].type == kNumberType && var >= 0)
        m.values[static_cast<size_t>(k)] = ReadScriptVar(game, var);
    }
  }
  for (SExtra& x : extras) {
    if (x.var >= 0) x.value = ReadScriptVar(game, x.var);
  }
  // A slot whose variable number is negative keeps the order set by Load: member 1 in slot 1, and
  // so on.
  for (int32_t j = 0; j < PrintCount(); ++j) {
    if (printVars[static_cast<size_t>(j)] >= 0) order[static_cast<size_t>(j)] = ReadScriptVar(game, printVars[static_cast<size_t>(j)]);
  }
}

void CPartyPlates::Print(int32_t p) {
  percent = p;
  for (int32_t j = 0; j < PrintCount(); ++j) {
    const int32_t m = order[static_cast<size_t>(j)];
    // Member numbers start at 1, so a variable of 0 blanks the slot, plate included; with 4
    // members, 5 does the same.
    if (m < 1 || m > MemberCount()) continue;
    const int32_t px = printX[static_cast<size_t>(j)];
    const int32_t py = printY[static_cast<size_t>(j)];
    const SMember& member = members[static_cast<size_t>(m - 1)];
    if (plate) plate->PutAll(px, py, 1);
    if (member.picture) member.picture->PutAll(px + statuses[0].x, py + statuses[0].y, 1);
    for (int32_t k = 1; k <= statusCount; ++k) {
      const SStatus& s = statuses[static_cast<size_t>(k)];
      const int32_t value = member.values[static_cast<size_t>(k)];
      if (s.type == kNumberType) {
        if (s.printer) s.printer->Print(px + s.x, py + s.y, value);
      } else if ((s.type == kUserStringType || s.type == kSystemStringType) && OkikaeData && printer) {
        const char* text =
            s.type == kUserStringType ? OkikaeData->GetUserString(value) : OkikaeData->GetSystemString(value);
        if (text && text[0])
          printer->PrintMessageSized(px + s.x, py + s.y, text, s.fontSize, s.colour[0], s.colour[1], s.colour[2], 1,
                                     -1, -1);
      }
    }
  }
  // Extra fields belong to no slot: they are drawn once, after the slots, at positions without a
  // slot offset.
  for (const SExtra& x : extras) {
    if (x.printer) x.printer->Print(x.x, x.y, x.value);
  }
}

}  // namespace tsumugi
