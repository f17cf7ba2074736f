// Extreme numbers for the status, party and card screens with the demo's
// pictures: every numeric key of the demo's lists "PrintStatus", "PrintParty",
// "faceStatusList" and "cardSystem" set in turn to INT_MAX, INT_MIN and
// 100000, the screen built from it, entered, clicked at, drawn and drawn over
// another mode; then the story variables they show at INT_MIN and INT_MAX.
// Every case must run clean under the sanitizers and lose nothing: a screen
// writes no variable but those its list names, and once the lists are whole
// again every screen draws and writes what it did before the extremes.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/CCommonGeneral.h"
#include "data/CNameList.h"
#include "graphics/ScreenPixels.h"
#include "modes/gamesystem/CCommonCardSystem.h"
#include "modes/gamesystem/CCommonPrintParty.h"
#include "modes/gamesystem/CCommonPrintStatus.h"
#include "script/CVarNameList.h"
#include "ui/CMouseState.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::CGameSystemRig;
using testing::CTempGameFolder;

struct SList {
  const char* name;
  std::function<CCommonGeneral*(CGameCallBack*)> make;
  // The lists whose values name the variables the screen may write.
  std::vector<const char*> naming;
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

// The variables the list's values name, by the demo's variable names.
std::set<int32_t> NamedVariables(const std::string& list) {
  const std::string names = ReadDemoFile("spt/var2.fxf");
  CNameList tokens;
  tokens.LoadBytes(names.data(), names.size(), 1);
  CVarNameList index;
  index.Init(&tokens);
  std::set<int32_t> named;
  for (const auto& [key, value] : Pairs(list)) {
    if (const int32_t v = index.Search(value.c_str()); v >= 0) named.insert(v);
  }
  return named;
}

// What one run of a screen left: a checksum of the screen it drew last and
// the variables it changed (put back afterwards, so every run starts alike).
struct SOutcome {
  uint64_t drawn = 0;
  std::set<int32_t> written;
  bool operator==(const SOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SOutcome& o) {
  os << "drawn " << std::hex << o.drawn << std::dec << ", written";
  for (int32_t v : o.written) os << " " << v;
  return os;
}

// The buttons' click time in the demo's lists, and a frame more.
constexpr int32_t kClickFrames = 9;

// One screen built, entered, clicked at (each click followed by the frames
// its button takes to decide), drawn, drawn as an overlay and ended.
SOutcome Exercise(CGameSystemRig& rig, const SList& list) {
  constexpr int32_t kVariables = 2200;
  std::vector<int32_t> before(kVariables);
  for (int32_t v = 0; v < kVariables; ++v) before[v] = rig.Game().GetVar(v);
  const size_t screenSize = static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height;
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + screenSize, 0u);
  std::unique_ptr<CCommonGeneral> mode(list.make(&rig.Game()));
  mode->Init();
  CMouseState* mouse = rig.Game().GetMouseState();
  for (auto [x, y] : {std::pair{0, 0}, {300, 80}, {705, 82}, {410, 563}, {355, 126}, {595, 414}, {710, 160}}) {
    mouse->x = x;
    mouse->y = y;
    mouse->leftClicked = 1;
    mode->Calcu();
    mouse->leftClicked = 0;
    for (int32_t frame = 0; frame < kClickFrames; ++frame) mode->Calcu();
    mode->Print();
    mode->PrintFree(10);
  }
  mode->End();
  SOutcome outcome;
  outcome.drawn = 1469598103934665603ull;
  for (size_t i = 0; i < screenSize; ++i) outcome.drawn = (outcome.drawn ^ (ScreenPixels.pixels[i] & 0xFFFFFF)) * 1099511628211ull;
  for (int32_t v = 0; v < kVariables; ++v) {
    if (rig.Game().GetVar(v) == before[v]) continue;
    outcome.written.insert(v);
    rig.Game().SetVar(v, before[v]);
  }
  return outcome;
}

// Each written variable is one the list names.
void ExpectOnlyNamedWritten(const SOutcome& outcome, const std::set<int32_t>& named) {
  for (int32_t v : outcome.written) EXPECT_TRUE(named.count(v)) << "variable " << v << " written";
}

// The screens and the lists they are built from. The party screen's plates
// read "faceStatusList" too.
const std::vector<SList>& Lists() {
  static const std::vector<SList> lists = {
      {"PrintStatus", [](CGameCallBack* g) { return new CCommonPrintStatus(g); }, {"PrintStatus"}},
      {"PrintParty", [](CGameCallBack* g) { return new CCommonPrintParty(g); }, {"PrintParty", "faceStatusList"}},
      {"faceStatusList", [](CGameCallBack* g) { return new CCommonPrintParty(g); }, {"PrintParty", "faceStatusList"}},
      {"cardSystem", [](CGameCallBack* g) { return new CCommonCardSystem(g); }, {"cardSystem"}},
  };
  return lists;
}

constexpr struct {
  const char* label;
  const char* text;
} kExtremes[] = {{"IntMax", "2147483647"}, {"IntMin", "-2147483648"}, {"Big", "100000"}};

// A game with the demo's lists and the screens' pictures; every screen
// exercised once as shipped before the test's extremes, and once more after
// them, with the lists and variables as they were: it must draw and write
// what it did before.
class CScreensAtExtremes : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.Open("printstatusIsDefault 1\r\nprintpartyIsDefault 1\r\ncardsystemIsDefault 1\r\n", [](CTempGameFolder& f) {
      for (const char* file : {"spt/var2.fxf", "spt/function.xtx", "init/PrintStatus.xtx", "init/PrintParty.xtx",
                               "init/faceStatusList.xtx", "init/cardSystem.xtx"})
        f.Write(file, ReadDemoFile(file));
      // The screens' pictures: backgrounds, buttons, plates, faces and cards.
      const std::filesystem::path sys = std::filesystem::path(TSUMUGI_BUILD_DIR) / "demo" / "dwq" / "sys";
      for (const auto& entry : std::filesystem::directory_iterator(sys)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("st_") || name.starts_with("pt_") || name.starts_with("ta_card"))
          f.Write("dwq/sys/" + name, ReadDemoFile("dwq/sys/" + name));
      }
    });
    StoryValues();
    for (const SList& list : Lists()) whole_.push_back(Exercise(rig_, list));
    for (size_t l = 0; l < Lists().size(); ++l) ExpectOnlyNamedWritten(whole_[l], Named(Lists()[l]));
  }

  void TearDown() override {
    if (whole_.size() != Lists().size()) return;  // the game did not open
    StoryValues();
    for (size_t l = 0; l < Lists().size(); ++l) EXPECT_EQ(Exercise(rig_, Lists()[l]), whole_[l]) << Lists()[l].name;
  }

  // The story's variables at small values, so that the graphs, plates and
  // switches show something that their keys decide.
  void StoryValues() {
    for (int32_t v = 100; v < 200; ++v) rig_.Game().SetVar(v, v % 7 + 1);
  }

  static std::set<int32_t> Named(const SList& list) {
    std::string text;
    for (const char* name : list.naming) text += ReadDemoFile(std::string("init/") + name + ".xtx") + "\r\n";
    return NamedVariables(text);
  }

  CGameSystemRig rig_;
  std::vector<SOutcome> whole_;
};

// Each numeric key of a list in turn at an extreme, the screen built from it
// each time.
class GameSystemKeyExtremes : public CScreensAtExtremes,
                              public ::testing::WithParamInterface<std::tuple<size_t, size_t>> {};

TEST_P(GameSystemKeyExtremes, EveryNumericKeyAtTheExtreme) {
  const SList& list = Lists()[std::get<0>(GetParam())];
  const char* extreme = kExtremes[std::get<1>(GetParam())].text;
  CTempGameFolder& folder = rig_.rig.folder;
  const std::string file = std::string("init/") + list.name + ".xtx";
  const std::string original = ReadDemoFile(file);
  const auto pairs = Pairs(original);
  const std::set<int32_t> names = Named(list);
  ASSERT_FALSE(pairs.empty()) << list.name;
  int cases = 0;
  for (size_t k = 0; k < pairs.size(); ++k) {
    if (!Numeric(pairs[k].second)) continue;
    std::string text;
    for (size_t j = 0; j < pairs.size(); ++j) text += pairs[j].first + " " + (j == k ? extreme : pairs[j].second) + "\r\n";
    folder.Write(file, text);
    SCOPED_TRACE(std::string(list.name) + " " + pairs[k].first + " " + extreme);
    ExpectOnlyNamedWritten(Exercise(rig_, list), names);
    ++cases;
  }
  folder.Write(file, original);
  EXPECT_GT(cases, 0) << list.name;
}

INSTANTIATE_TEST_SUITE_P(Lists, GameSystemKeyExtremes,
                         ::testing::Combine(::testing::Range<size_t>(0, Lists().size()),
                                            ::testing::Range<size_t>(0, std::size(kExtremes))),
                         [](const auto& info) {
                           return std::string(Lists()[std::get<0>(info.param)].name) + "_" +
                                  kExtremes[std::get<1>(info.param)].label;
                         });

// The variables the screens show and keep, past every table.
using GameSystemVariableExtremes = CScreensAtExtremes;

TEST_F(GameSystemVariableExtremes, EveryShownVariableAtItsExtremes) {
  for (int32_t value : {INT_MIN, INT_MAX, -1, 0}) {
    for (int32_t v = 100; v < 200; ++v) rig_.Game().SetVar(v, value);
    SCOPED_TRACE(value);
    for (const SList& list : Lists()) ExpectOnlyNamedWritten(Exercise(rig_, list), Named(list));
  }
}

}  // namespace
}  // namespace tsumugi
