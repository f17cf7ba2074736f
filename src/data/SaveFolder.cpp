#include "data/SaveFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "base/Text.h"
#include "base/TextCut.h"
#include "data/CNameList.h"
#include "data/HostPath.h"
#include "host/Host.h"

namespace tsumugi {
namespace {

constexpr size_t kBaseMax = 1022;
constexpr size_t kCompanyMax = 127;
constexpr size_t kGameMax = 255;
constexpr const char* kLeaf = "sav";

struct SSaveFolderState {
  int type = 0;
  std::string base;
  std::string company;
  std::string game;
  std::string first;
  std::string second;
  std::string name = kLeaf;
  bool composed = false;
  bool leadsOutside = false;  // the last CreateSaveFolders refused it so
};

SSaveFolderState& State() {
  static SSaveFolderState state;
  return state;
}

// A folder part from game data must stay below the base: no leading separator
// and no ".." component. '\' is a separator only at a character start.
bool IsSafePart(std::string_view part) {
  if (!part.empty() && (part[0] == '\\' || part[0] == '/')) return false;
  size_t componentStart = 0;
  size_t i = 0;
  while (true) {
    bool atEnd = i >= part.size();
    if (atEnd || part[i] == '\\' || part[i] == '/') {
      if (part.substr(componentStart, i - componentStart) == "..") return false;
      if (atEnd) return true;
      componentStart = ++i;
      continue;
    }
    i += IsCp932LeadByte(static_cast<uint8_t>(part[i])) ? 2 : 1;
  }
}

std::string TakePart(const char* textCp932, size_t max, const char* what) {
  if (!textCp932) return {};
  std::string part = CutCp932(textCp932, max);
  if (!IsSafePart(part)) {
    std::fprintf(stderr, "save folder: the %s folder \"%s\" leaves the save folder's base; it is ignored\n",
                 what, Cp932ToUtf8Lossy(part).c_str());
    return {};
  }
  return part;
}

// "a\b" when both are non-empty, else whichever is non-empty.
std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + '\\' + b;
}

// The base is the user's documents or data folder, which a fresh home may not
// have yet (the data folder is made by the first program that writes there):
// its missing folders are made from the top, private to the user as the
// desktop makes them. The base is a host path, so '/' is its only separator
// (never a trail byte of code page 932).
bool MakeBaseFolders(const std::string& base) {
  for (size_t slash = base.find('/', 1); slash != std::string::npos; slash = base.find('/', slash + 1)) {
    if (!MakeGameFolder(base.substr(0, slash), EPathUse::kPlayerData, 0700)) return false;
  }
  return MakeGameFolder(base, EPathUse::kPlayerData, 0700);
}

}  // namespace

void SetSaveFolderType(int type) {
  SSaveFolderState& s = State();
  s.type = type;
  s.composed = false;
  if (type == 0) {
    s.base.clear();
    return;
  }
  IFolders* folders = Host().folders;
  if (!folders) return;
  std::optional<std::string> hostPath = type == 1 ? folders->DocumentsFolder() : folders->AppDataFolder();
  if (!hostPath || hostPath->empty()) return;
  std::optional<std::string> cp932 = Utf8ToCp932(*hostPath);
  if (!cp932) {
    std::fprintf(stderr, "save folder: the folder %s has no code page 932 form; the base is kept\n",
                 hostPath->c_str());
    return;
  }
  s.base = CutCp932(*cp932, kBaseMax);
}

void SetSaveCompanyFolder(const char* textCp932) {
  State().company = TakePart(textCp932, kCompanyMax, "company");
  State().composed = false;
}

void SetSaveGameFolder(const char* textCp932) {
  State().game = TakePart(textCp932, kGameMax, "game");
  State().composed = false;
}

void MakeSaveFolderName() {
  SSaveFolderState& s = State();
  if (s.composed) return;
  s.first = Join(s.base, s.company);
  s.second = Join(s.first, s.game);
  s.name = Join(s.second, kLeaf);
  s.composed = true;
}

void SetSaveFolderFromGameList(const CNameList* game) {
  auto value = [game](const char* key) -> const char* {
    const int i = game ? game->SearchName(key) : -1;
    return i >= 0 ? game->GetName(i + 1) : nullptr;
  };
  const char* typeText = value("saveFolderType");
  const int32_t type = typeText ? SetupTextToInt(typeText) : 0;
  SetSaveFolderType(type);
  SetSaveCompanyFolder(type != 0 ? value("saveCompanyFolder") : nullptr);
  SetSaveGameFolder(type != 0 ? value("saveGameFolder") : nullptr);
  MakeSaveFolderName();
}

const char* GetSaveFolderName() { return State().name.c_str(); }
const char* GetSaveFirstPath() { return State().first.c_str(); }
const char* GetSaveSecondPath() { return State().second.c_str(); }

void CreateSaveFolders() {
  MakeSaveFolderName();
  SSaveFolderState& s = State();
  const bool made = (s.base.empty() || MakeBaseFolders(s.base)) &&
                    (s.company.empty() || MakeGameFolder(s.first, EPathUse::kPlayerData)) &&
                    (s.game.empty() || MakeGameFolder(s.second, EPathUse::kPlayerData)) &&
                    MakeGameFolder(s.name, EPathUse::kPlayerData);
  s.leadsOutside = !made && errno == EXDEV;
  if (s.leadsOutside) {
    ReportError(FillTexts(FixedText(EFixedText::kSaveFolderLeadsOutside), {NameForMessages(s.name)}), "Error",
                EErrorReportIcon::kWarning);
  }
}

bool SaveFolderLeadsOutside() { return State().leadsOutside; }

void ResetSaveFolder() { State() = SSaveFolderState{}; }

}  // namespace tsumugi
