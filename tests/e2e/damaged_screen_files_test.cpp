// Damaged copies of the files the galleries, the selection screens, the shop,
// the owned items and the mini-games read: each file of the demo game is
// missing, empty, cut short, has bytes flipped, has its numbers or its first
// words blown up, or (a picture) is whole but of a size nobody drew, and the
// game is started through the real entry point on the headless host and taken
// to the screen that reads it. Under the sanitizers every run must be clean;
// the game runs (or says in a box why not), the damaged file stays as it was
// and the system file the run leaves is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "e2e/ScreenTour.h"
#include "e2e/SweepStory.h"
#include "lib/DwqWriter.h"

namespace tsumugi {
namespace {

using namespace testing;
namespace fs = std::filesystem;

enum class EFileKind {
  kText,     // a text list in code page 932
  kBinary,   // a table or a scrambled list
  kPicture,  // a DWQ picture
};

struct SScreenFile {
  const char* path;  // in the game folder
  EFileKind kind;
  ETour tour;
  std::vector<int> variants;  // the tour's runs that read the file
  bool written = false;       // the game writes it too (the first tour leaves it)
};

// The mini-games' areas (demo/game/init/miniGame.xtx): golf, the pyramid and
// Monte Carlo solitaire, the swap, ring-shift and cross-flip puzzles, the
// jigsaw, the colouring toy, two-turn and skewer tile pairing.
const SScreenFile kFiles[] = {
    {"spt/cgVoice.xtx", EFileKind::kText, ETour::kCGViewer, {0}},
    {"spt/cglist01.xtx", EFileKind::kText, ETour::kCGGrid, {0}},
    {"spt/cglist02.xtx", EFileKind::kText, ETour::kCGChara, {0}},
    {"spt/scene.dat", EFileKind::kBinary, ETour::kSceneGrid, {0}},
    {"zuq/sceneVoice.xtx", EFileKind::kText, ETour::kSceneGrid, {0}},
    {"zuq/heroin.xtx", EFileKind::kText, ETour::kHeroin, {0}},
    {"init/selectobjecttype1.xtx", EFileKind::kText, ETour::kObject, {0}},
    {"zuq/shopItem.fxf", EFileKind::kBinary, ETour::kShop, {0}},
    {"zuq/haveItem.xtx", EFileKind::kText, ETour::kItems, {0}},
    {"dwq/sys/mg_trump.dwq", EFileKind::kPicture, ETour::kMiniGame, {1, 2}},
    {"dwq/sys/mg_mahjong.dwq", EFileKind::kPicture, ETour::kMiniGame, {8, 9}},
    {"dwq/sys/mg_picture.dwq", EFileKind::kPicture, ETour::kMiniGame, {3, 4, 5, 6, 7}},
    {"dwq/sys/mg_desc1.dwq", EFileKind::kPicture, ETour::kMiniGame, {0}},
    {"dwq/sys/mg_congra.dwq", EFileKind::kPicture, ETour::kMiniGame, {0}},
    {"dwq/sys/mg_exit.dwq", EFileKind::kPicture, ETour::kMiniGame, {0}},
    {"zuq/listenbgmlist.xtx", EFileKind::kText, ETour::kMusicRoom, {0}},
    {"zuq/charaVoiceList1.xtx", EFileKind::kText, ETour::kVoiceLibrary, {0}},
    {"spt/voiceflag.tbl", EFileKind::kBinary, ETour::kVoiceLibrary, {0}},
    {"spt/termList.xtx", EFileKind::kText, ETour::kGlossary, {0}},
    {"zuq/term/asa.xtx", EFileKind::kText, ETour::kGlossary, {0}},
    {"zuq/resultDesc.xtx", EFileKind::kText, ETour::kResults, {0}},
    {"chart/chart1.xtx", EFileKind::kText, ETour::kChart, {0}},
    {"movie/default.wmv", EFileKind::kBinary, ETour::kMovie, {0}},
    {"sav/mita.dat", EFileKind::kBinary, ETour::kChart, {0}, true},
    {"sav/tsuka.dat", EFileKind::kBinary, ETour::kChart, {0}, true},
    {"sav/chart1/slot1.dat", EFileKind::kBinary, ETour::kChart, {0}, true},
};

// Random flips and cuts on top of the fixed damages (raise for a wide run).
constexpr int kRandomDamages = 0;

struct SDamaged {
  std::string label;
  std::optional<std::string> bytes;  // none: the file is missing
};

std::string Flipped(std::string bytes, size_t at, size_t count) {
  for (size_t i = at; i < std::min(bytes.size(), at + count); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xFF);
  return bytes;
}

// Every run of digits replaced by the text.
std::string EveryNumber(const std::string& bytes, const std::string& number) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] >= '0' && bytes[i] <= '9') {
      if (i > 0 && bytes[i - 1] == '-') out.pop_back();
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
      out += number;
    } else {
      out += bytes[i++];
    }
  }
  return out;
}

std::string Picture(int32_t width, int32_t height) {
  tools::SDwqPicture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0x808080);
  p.mask.assign(p.pixels.size(), 255);
  const std::vector<uint8_t> bytes = tools::BuildDwq(p);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<SDamaged> Damages(const std::string& bytes, EFileKind kind, size_t seed) {
  const size_t n = bytes.size();
  std::vector<SDamaged> d = {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"half", bytes.substr(0, n / 2)},
      {"one byte short", bytes.substr(0, n ? n - 1 : 0)},
      {"flipped at the start", Flipped(bytes, 0, 4)},
      {"flipped at a quarter", Flipped(bytes, n / 4, 4)},
      {"flipped in the middle", Flipped(bytes, n / 2, 4)},
      {"flipped at the end", Flipped(bytes, n > 4 ? n - 4 : 0, 4)},
  };
  switch (kind) {
    case EFileKind::kText:
      d.push_back({"every number INT_MAX", EveryNumber(bytes, "2147483647")});
      d.push_back({"every number INT_MIN", EveryNumber(bytes, "-2147483648")});
      d.push_back({"every number of 20 digits", EveryNumber(bytes, "99999999999999999999")});
      d.push_back({"a line of 100000 bytes", bytes.substr(0, n / 2) + std::string(100000, 'x') + "\r\n" +
                                                 bytes.substr(n / 2)});
      d.push_back({"NUL in the middle", bytes.substr(0, n / 2) + std::string(3, '\0') + bytes.substr(n / 2)});
      {
        std::string many;
        for (int i = 0; i < 300; ++i) many += bytes + "\r\n";
        d.push_back({"300 times over", many});
      }
      break;
    case EFileKind::kBinary:
      for (const uint32_t word : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        for (size_t w = 0; w < 4 && 4 * w + 4 <= n; ++w) {
          std::string b = bytes;
          WriteLE32(reinterpret_cast<uint8_t*>(b.data()) + 4 * w, word);
          char label[48];
          std::snprintf(label, sizeof label, "word %zu %08X", w, word);
          d.push_back({label, b});
        }
      }
      break;
    case EFileKind::kPicture:
      d.push_back({"1 x 1", Picture(1, 1)});
      d.push_back({"3000 x 2", Picture(3000, 2)});
      d.push_back({"2 x 2000", Picture(2, 2000)});
      break;
  }
  std::mt19937 random(static_cast<uint32_t>(seed));
  for (int i = 0; i < kRandomDamages && n > 0; ++i) {
    const size_t at = random() % n;
    if (i % 3 == 2) {
      d.push_back({"cut at " + std::to_string(at), bytes.substr(0, at)});
    } else {
      d.push_back({"flipped at " + std::to_string(at), Flipped(bytes, at, 1 + random() % 8)});
    }
  }
  return d;
}

// A file and one run of the tour that reads it: the mini-games that share a
// picture have a test each.
struct SFileRun {
  size_t file;
  int variant;
};

std::ostream& operator<<(std::ostream& os, const SFileRun& r) { return os << kFiles[r.file].path << " (" << r.variant << ")"; }

std::vector<SFileRun> FileRuns() {
  std::vector<SFileRun> runs;
  for (size_t f = 0; f < std::size(kFiles); ++f) {
    for (const int variant : kFiles[f].variants) runs.push_back({f, variant});
  }
  return runs;
}

class DamagedScreenFiles : public ::testing::TestWithParam<SFileRun> {};

TEST_P(DamagedScreenFiles, EveryDamageRunsClean) {
  const SScreenFile& file = kFiles[GetParam().file];
  const int variant = GetParam().variant;
  CDemoPlay play;
  ASSERT_NO_FATAL_FAILURE(WriteSweepStory(play.folder.Path(), StoryFor(file.tour).c_str()));
  const fs::path path = fs::path(play.folder.Path()) / file.path;

  // As shipped, the tour reaches the screen; the system file it leaves is the
  // one every run starts from, and the file as it stands then is the one
  // damaged.
  std::vector<int32_t> modes;
  play.Run([&](CGameCallBack& g, int frame) { Tour(play, g, file.tour, frame, modes, variant); },
           TourFrames(file.tour));
  ASSERT_NE(std::find(modes.begin(), modes.end(), TargetMode(file.tour)), modes.end())
      << "the tour for " << file.path << " does not reach its screen";
  const std::string systemFile = play.folder.Read("sav/sysfile2.sav");
  const std::string original = play.folder.Read(file.path);
  ASSERT_FALSE(original.empty()) << file.path;

  for (const SDamaged& damaged : Damages(original, file.kind, GetParam().file)) {
    std::fprintf(stderr, "case: %s %s (%d)\n", file.path, damaged.label.c_str(), variant);
    if (damaged.bytes) {
      play.folder.Write(file.path, *damaged.bytes);
    } else {
      fs::remove(path);
    }
    const int frames = RunTour(play, file.tour, systemFile, modes, variant);
    const std::string what = std::string(file.path) + " " + damaged.label;
    EXPECT_TRUE(frames > 0 || !play.folder.host.messageBoxes.Shown().empty()) << what << ": neither ran nor said why";
    if (file.written) {
      // Left as it was, or written whole again.
      const std::string after = fs::exists(path) ? play.folder.Read(file.path) : std::string();
      EXPECT_TRUE((fs::exists(path) == damaged.bytes.has_value() && after == damaged.bytes.value_or("")) ||
                  after.size() == original.size())
          << what << ": the file was torn (" << after.size() << " bytes)";
    } else {
      EXPECT_EQ(fs::exists(path), damaged.bytes.has_value()) << what;
      if (damaged.bytes) {
        EXPECT_TRUE(play.folder.Read(file.path) == *damaged.bytes) << what << ": the file was changed";
      }
    }
    EXPECT_EQ(play.folder.Read("sav/sysfile2.sav").size(), static_cast<size_t>(CCommonSystemFile::kFileSize))
        << what << ": the system file is not whole";
  }
  play.folder.Write(file.path, original);
}

INSTANTIATE_TEST_SUITE_P(DemoFiles, DamagedScreenFiles, ::testing::ValuesIn(FileRuns()), [](const auto& info) {
  const SScreenFile& file = kFiles[info.param.file];
  std::string name = file.path;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  // The mini-game, counted from 1, where more than one reads the file.
  if (file.variants.size() > 1) name += "_MiniGame" + std::to_string(info.param.variant + 1);
  return name;
});

}  // namespace
}  // namespace tsumugi
