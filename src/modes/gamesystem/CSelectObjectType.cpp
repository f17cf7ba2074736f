/*
 * Loads one object set from its setup list and keeps the list open, since the texts handed out lie
 * inside it. Init drops the set held before, reads the counts first and sizes the variable vectors
 * to them.
 */
#include "modes/gamesystem/CSelectObjectType.h"

#include <algorithm>
#include <string>

#include "data/CBasicSetup.h"
#include "data/CNameList.h"
#include "ui/SetupRead.h"

namespace tsumugi {

CSelectObjectType::CSelectObjectType() = default;
CSelectObjectType::~CSelectObjectType() { Release(); }

void CSelectObjectType::Init(int32_t type) {
  Release();
  const std::string name = "selectobjecttype" + std::to_string(type);
  // The list object is made even when no such setup exists, so the reads below have a list to ask
  // and fall to their defaults.
  list = std::make_unique<CNameList>();
  if (SetupListPresent(name.c_str())) list->LoadSetupFile(name.c_str());
  objectNumber = std::clamp(ReadSetupInt(list.get(), "objectNumber", 0), 0, kMostMembers);
  addObjectNumber = std::clamp(ReadSetupInt(list.get(), "addObjectNumber", 0), 0, kMostMembers);
  backgroundName = ReadSetupText(list.get(), "filenameBG", nullptr);
  // An empty file name counts as no name, as in Text.
  if (backgroundName && !backgroundName[0]) backgroundName = nullptr;
  addPrintX = ReadSetupInt(list.get(), "addPrintX", 0);
  addPrintY = ReadSetupInt(list.get(), "addPrintY", 0);
  addOnlyFlag = ReadSetupInt(list.get(), "addOnlyFlag", 0);
  appearVar.assign(static_cast<size_t>(objectNumber), -1);
  selectOkVar.assign(static_cast<size_t>(objectNumber), -1);
  addOffset.assign(static_cast<size_t>(objectNumber), SOffset{});
  addVar.assign(static_cast<size_t>(addObjectNumber), -1);
}

void CSelectObjectType::Release() {
  appearVar.clear();
  selectOkVar.clear();
  addVar.clear();
  addOffset.clear();
  // Cleared along with the list, because the name points into it.
  backgroundName = nullptr;
  list.reset();
}

const char* CSelectObjectType::Text(const char* key) const {
  const char* text = ReadSetupText(list.get(), key, nullptr);
  return text && text[0] ? text : nullptr;
}

}  // namespace tsumugi
