// Extreme numbers for the status, party and card screens: every numeric key of
// the demo's lists "PrintStatus", "PrintParty", "faceStatusList" and
// "cardSystem" set in turn to INT_MAX, INT_MIN and 100000, the screen built
// from it, entered, drawn, drawn over another mode and clicked at; then the
// story variables they show at INT_MIN and INT_MAX. Under the sanitizers
// every case must run clean.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"
#include "modes/gamesystem/CCommonCardSystem.h"
#include "modes/gamesystem/CCommonPrintParty.h"
#include "modes/gamesystem/CCommonPrintStatus.h"
#include "ui/CMouseState.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::CGameSystemRig;
using testing::CTempGameFolder;

struct SList {
  const char* name;
  std::function<CCommonGeneral*(CGameCallBack*)> make;
};

std::string ReadDemoFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(TSUMUGI_BUILD_DIR) / "demo" / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The list's lines, one key and value each.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::istringstream in(text);
  std::string key, value;
  while (in >> key >> value) pairs.emplace_back(key, value);
  return pairs;
}

bool Numeric(const std::string& v) {
  size_t i = v[0] == '-' ? 1 : 0;
  return i < v.size() && v.find_first_not_of("0123456789", i) == std::string::npos;
}

// One screen built, entered, drawn, drawn as an overlay and clicked at.
void Exercise(CGameSystemRig& rig, const SList& list) {
  std::unique_ptr<CCommonGeneral> mode(list.make(&rig.Game()));
  mode->Init();
  CMouseState* mouse = rig.Game().GetMouseState();
  for (auto [x, y] : {std::pair{0, 0}, {300, 80}, {705, 82}, {410, 563}, {355, 126}, {595, 414}, {710, 160}}) {
    mouse->x = x;
    mouse->y = y;
    mouse->leftClicked = 1;
    mode->Calcu();
    mouse->leftClicked = 0;
    mode->Calcu();
    mode->Print();
    mode->PrintFree(10);
  }
  mode->End();
}

TEST(GameSystemExtremes, EveryNumericKeyAndShownVariableAtItsExtremes) {
  const SList lists[] = {
      {"PrintStatus", [](CGameCallBack* g) { return new CCommonPrintStatus(g); }},
      {"PrintParty", [](CGameCallBack* g) { return new CCommonPrintParty(g); }},
      {"faceStatusList", [](CGameCallBack* g) { return new CCommonPrintParty(g); }},
      {"cardSystem", [](CGameCallBack* g) { return new CCommonCardSystem(g); }},
  };
  CGameSystemRig rig;
  rig.Open("printstatusIsDefault 1\r\nprintpartyIsDefault 1\r\ncardsystemIsDefault 1\r\n", [](CTempGameFolder& f) {
    for (const char* file : {"spt/var2.fxf", "spt/function.xtx", "init/PrintStatus.xtx", "init/PrintParty.xtx",
                             "init/faceStatusList.xtx", "init/cardSystem.xtx"})
      f.Write(file, ReadDemoFile(file));
  });
  CTempGameFolder& folder = rig.rig.folder;
  int cases = 0;
  for (const SList& list : lists) {
    const std::string file = std::string("init/") + list.name + ".xtx";
    const std::string original = ReadDemoFile(file);
    const auto pairs = Pairs(original);
    ASSERT_FALSE(pairs.empty()) << list.name;
    for (size_t k = 0; k < pairs.size(); ++k) {
      if (!Numeric(pairs[k].second)) continue;
      for (const char* extreme : {"2147483647", "-2147483648", "100000"}) {
        std::string text;
        for (size_t j = 0; j < pairs.size(); ++j) text += pairs[j].first + " " + (j == k ? extreme : pairs[j].second) + "\r\n";
        folder.Write(file, text);
        SCOPED_TRACE(std::string(list.name) + " " + pairs[k].first + " " + extreme);
        Exercise(rig, list);
        ++cases;
      }
    }
    folder.Write(file, original);
  }
  // The variables the screens show and keep, past every table.
  for (int32_t value : {INT_MIN, INT_MAX, -1, 0}) {
    for (int32_t v = 100; v < 200; ++v) rig.Game().SetVar(v, value);
    SCOPED_TRACE(value);
    for (const SList& list : lists) Exercise(rig, list);
  }
  EXPECT_GT(cases, 300);
}

}  // namespace
}  // namespace tsumugi
