// Sound files from outside: the bytes become a loose vaw file and are loaded as a
// sound effect, then become a voice pack's data file (behind a fixed table that
// cuts them into images) and a voice pack's table (in front of a fixed data
// file), and every voice they name is loaded. A load either fails or holds PCM
// that lies wholly inside the loader's block.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzGameFolder.h"
#include "base/ByteOrder.h"
#include "platform/CWaveBuffer.h"

namespace {

void Prepare() {
  if (mkdir("vaw", 0755) != 0 || mkdir("vaw/se", 0755) != 0 || mkdir("cdvaw", 0755) != 0) std::abort();
  // The table of "ab": the input's first 4096 bytes as three images, the rest as a fourth.
  std::vector<uint8_t> table(5 * 12, 0);
  const char* names[] = {"ab001", "ab002", "ab003", "ab004", ""};
  const int32_t starts[] = {0, 600, 1700, 4096, 0x7FFFFFFF};
  for (int i = 0; i < 5; ++i) {
    std::memcpy(table.data() + 12 * i, names[i], std::strlen(names[i]));
    tsumugi::WriteLE32(table.data() + 12 * i + 8, starts[i]);
  }
  if (!tsumugi::fuzzing::WriteFuzzInput("cdvaw/ab.vtb", table.data(), table.size())) std::abort();
  // The data file of "cd": filler for the input's table to point into.
  std::vector<uint8_t> filler(8192, 0x30);
  if (!tsumugi::fuzzing::WriteFuzzInput("cdvaw/cd.vpk", filler.data(), filler.size())) std::abort();
}

// Every PCM byte must be readable.
void Touch(const tsumugi::CWaveBuffer& wave) {
  if (wave.GetPcmSize() < 0) __builtin_trap();
  if (wave.GetPcmSize() == 0) return;
  if (!wave.GetPcm()) __builtin_trap();
  volatile uint8_t sum = 0;
  for (int32_t i = 0; i < wave.GetPcmSize(); ++i) sum = uint8_t(sum + wave.GetPcm()[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::CFuzzGameFolder folder(Prepare);
  if (!tsumugi::fuzzing::WriteFuzzInput("vaw/se/x.vaw", data, size) ||
      !tsumugi::fuzzing::WriteFuzzInput("cdvaw/ab.vpk", data, size) ||
      !tsumugi::fuzzing::WriteFuzzInput("cdvaw/cd.vtb", data, size)) {
    return 0;
  }
  tsumugi::CWaveBuffer wave;
  if (wave.LoadVaw("se", "x")) Touch(wave);
  for (const char* name : {"ab001", "ab002", "ab003", "ab004"}) {
    if (wave.LoadPackedVoice(name)) Touch(wave);
  }
  // Names the input's own table may hold: its first entries' names.
  for (size_t at = 0; at + 12 <= size && at < 12 * 8; at += 12) {
    char name[9] = {};
    std::memcpy(name, data + at, 8);
    if (name[0] != 'c' && name[0] != 'C') continue;
    if (wave.LoadPackedVoice(name)) Touch(wave);
  }
  return 0;
}
