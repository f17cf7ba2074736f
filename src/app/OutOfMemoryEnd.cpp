#include "app/OutOfMemoryEnd.h"

#include <unistd.h>

#include <cstring>

#include "app/MessageLoop.h"
#include "base/FixedTexts.h"
#include "host/CloseRequest.h"
#include "host/Host.h"
#include "host/MemoryReserve.h"
#include "platform/VorbisCalls.h"

namespace tsumugi {
namespace {

bool g_ended = false;

constexpr char kCaption[] = "ERROR";

void WriteLine(const char* text) {
  const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

}  // namespace

bool TakeMemoryReserves() {
  if (!EndReserve().Take(kEndReserveBytes)) return false;
  if (TakeVorbisReserve()) return true;
  EndReserve().Release();
  return false;
}

int OutOfMemoryBeforeTheGame() {
  // SIGINT and SIGTERM close the box, as they do in the game.
  CCloseSignals signals;
  BeginMemoryWatch();
  EndForShortMemory();
  return kOutOfMemoryStatus;
}

int OutOfMemoryAtStart() {
  WriteLine("tsumugi: out of memory\n");
  return kOutOfMemoryStatus;
}

void PrepareOutOfMemoryBoxes() {
  IMessageBoxes* boxes = Host().messageBoxes;
  if (!boxes) return;
  // The end's own box is the text list's; the wave loader's is made ready too.
  boxes->Prepare(FixedText(EFixedText::kOutOfMemory), kCaption, EMessageBoxButtons::kOk, EMessageBoxIcon::kError);
  boxes->Prepare(FixedText(EFixedText::kWaveBufferOutOfMemory), kCaption, EMessageBoxButtons::kOk,
                 EMessageBoxIcon::kError);
}

void BeginMemoryWatch() {
  g_ended = false;
  ClearMemoryShort();
  EndReserve().TakeBack();
}

void EndForShortMemory() {
  if (g_ended) return;
  g_ended = true;
  // From here on the sound decoder makes no more library calls, and what
  // follows has the end's room.
  NoteMemoryShort();
  EndReserve().Release();
  try {
    ShowMessageBox(FixedText(EFixedText::kOutOfMemory), kCaption, EMessageBoxButtons::kOk, EMessageBoxIcon::kError);
  } catch (const std::bad_alloc&) {
    WriteLine("tsumugi: out of memory\n");
  }
  RequestClose();
}

bool EndedForShortMemory() { return g_ended; }

}  // namespace tsumugi
