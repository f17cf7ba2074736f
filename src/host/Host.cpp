#include "host/Host.h"

#include <cstdio>
#include <string>

#include "base/Cp932.h"
#include "host/CloseRequest.h"

namespace tsumugi {
namespace {
SHost g_host;
}

SHost& Host() { return g_host; }

void SetHost(const SHost& host) { g_host = host; }

EMessageBoxAnswer ShowMessageBox(std::string_view textCp932, std::string_view captionCp932,
                                 EMessageBoxButtons buttons, EMessageBoxIcon icon) {
  // A program that is asked to end waits for no player.
  if (g_host.messageBoxes && !CloseRequested()) {
    return g_host.messageBoxes->Show(textCp932, captionCp932, buttons, icon);
  }
  std::fprintf(stderr, "[%s] %s\n", Cp932ToUtf8Lossy(captionCp932).c_str(),
               Cp932ToUtf8Lossy(textCp932).c_str());
  return buttons == EMessageBoxButtons::kYesNo ? EMessageBoxAnswer::kNo : EMessageBoxAnswer::kOk;
}

}  // namespace tsumugi
