// Route chart files from outside: the bytes are read as a chart layout (plain
// and scrambled, for the first and a later chart) with every lookup and the
// edit-mode text asked of it, and as a chart slot file decoded over tables
// of the default size, its game status put to the check every restore runs
// (with a small game's facts and without).
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzGameFacts.h"
#include "data/CChartData.h"
#include "data/CChartProgress.h"
#include "data/CChartSlotFile.h"
#include "data/CNameList.h"
#include "data/CSaveSlotFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tsumugi;
  for (int scrambled = 0; scrambled < 2; ++scrambled) {
    for (int32_t chartIndex : {0, 2}) {
      auto list = std::make_unique<CNameList>(16);
      list->LoadBytes(reinterpret_cast<const char*>(data), size, scrambled);
      CChartData chart;
      chart.LoadFromList(chartIndex, std::move(list), 2);
      CChartData none;
      CChartProgress progress;
      std::vector<const CChartData*> charts = {&none, &none, &none};
      charts[static_cast<size_t>(chartIndex)] = &chart;
      progress.Create(charts, CChartData::kIdSpan);
      for (int32_t b = 0; b < chart.BlockCount(); ++b) {
        const int32_t id = chart.Block(b).id;
        int32_t x = 0, y = 0;
        chart.GetPosition(id, &x, &y);
        for (int32_t i = -1; i <= chart.GetLinkCount(id); ++i) progress.MarkSeen(chart.GetLink(id, i), i);
        for (int32_t i = -1; i < 4; ++i) (void)chart.GetText(id, i, i & 1);
        (void)chart.GetLabel(id);
        progress.MarkSeen(id, b % 10);
      }
      progress.UpdateCompleteBits(&chart);
      (void)chart.Serialize();
    }
  }
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<uint8_t> routes(1008, 0);
  std::vector<int32_t> open(32, -1);
  CChartSlotFile::SContents contents;
  if (CChartSlotFile::Parse(bytes, &contents, &routes, &open)) {
    static const SSaveSlotGameFacts facts = fuzzing::SmallGameFacts();
    (void)CheckSavedGameStatus(contents.status.data(), &facts);
    (void)CheckSavedGameStatus(contents.status.data(), nullptr);
  }
  // The codes alone, without the header.
  std::vector<int32_t> words(1000, 0);
  CChartSlotFile::DecodeWords(data, size, 0, words.data(), words.size());
  CChartSlotFile::DecodeBytes(data, size, routes.data(), routes.size());
  return 0;
}
