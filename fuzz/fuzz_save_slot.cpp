// Save slots from outside: the bytes are written as slot 1 of the save folder
// and read with the checks of a small game, then without them. A refused slot
// leaves the object as it was; an accepted one, written again, reads back to the
// same bytes.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzGameFacts.h"
#include "FuzzGameFolder.h"
#include "data/CSaveSlotFile.h"

namespace {

using tsumugi::CSaveSlotFile;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::CFuzzGameFolder folder([] {
    if (mkdir("sav", 0755) != 0) std::abort();
  });
  if (!tsumugi::fuzzing::WriteFuzzInput("sav/data1.sav", data, size)) return 0;
  static const tsumugi::SSaveSlotGameFacts facts = tsumugi::fuzzing::SmallGameFacts();

  CSaveSlotFile slot;
  const std::vector<uint8_t> before = slot.Serialize();
  std::string problem;
  for (const tsumugi::SSaveSlotGameFacts* f : {&facts, static_cast<const tsumugi::SSaveSlotGameFacts*>(nullptr)}) {
    if (!slot.ReadSlot(1, f, &problem)) {
      if (problem.empty() || slot.Serialize() != before) std::abort();
      continue;
    }
    // Every chunk the game would be handed lies inside the object.
    volatile uint32_t sink = 0;
    for (int32_t id = CSaveSlotFile::kInfo; id <= CSaveSlotFile::kCutin; ++id)
      if (const uint8_t* c = slot.Chunk(id)) sink = sink + c[slot.ChunkSize(id) - 1];
    for (int n = 0; n < slot.ExtensionCount(); ++n)
      if (slot.Shape().extensionSizes[static_cast<size_t>(n)] > 0)
        sink = sink + slot.ExtensionBody(n)[slot.Shape().extensionSizes[static_cast<size_t>(n)] - 1];
    const int64_t pixels = int64_t{slot.Shape().thumbnailWidth} * slot.Shape().thumbnailHeight;
    if (pixels > 0) sink = sink + slot.ThumbnailPixels()[pixels - 1];

    // Written again, the slot reads back to the same bytes.
    const std::vector<uint8_t> written = slot.Serialize();
    CSaveSlotFile again;
    if (!again.Parse(written.data(), written.size(), f, &problem) || again.Serialize() != written) std::abort();
    break;
  }
  return 0;
}
