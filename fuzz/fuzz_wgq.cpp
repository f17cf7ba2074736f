// Music files from outside: the bytes become "wgq\fuzz.wgq" in a temporary game
// folder; a player without a sound device opens it (header, RIFF part, Ogg
// stream) and fills its halves from it until the music ends, on this thread.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "FuzzGameFolder.h"
#include "platform/CWaveMusic.h"

namespace {

class CFuzzMusic : public tsumugi::CWaveMusic {
 public:
  CFuzzMusic() : CWaveMusic(nullptr, 0) {}
  int Open(const char* name) { return OpenWgq(name); }
  uint32_t Fill(int32_t half) { return FillHalf(half); }
};

void Prepare() {
  if (mkdir("wgq", 0755) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::CFuzzGameFolder folder(Prepare);
  if (!tsumugi::fuzzing::WriteFuzzInput("wgq/fuzz.wgq", data, size)) return 0;
  CFuzzMusic music;
  if (!music.Open("fuzz")) return 0;
  for (int half = 0; half < 64; ++half) {
    const uint32_t bytes = music.Fill(half & 1);
    if (bytes > tsumugi::CWaveMusic::kHalfBytes) std::abort();
    if (bytes == 0) break;
  }
  return 0;
}
