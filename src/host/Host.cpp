#include "host/Host.h"

#include <cstdio>
#include <string>

#include "base/Cp932.h"

namespace tsumugi {
namespace {
SHost g_host;
}

SHost& Host() { return g_host; }

void SetHost(const SHost& host) { g_host = host; }

IClock* HostClock() { return g_host.clock; }
IFonts* HostFonts() { return g_host.fonts; }
ITextInput* HostTextInput() { return g_host.textInput; }

EMessageBoxAnswer ShowMessageBox(std::string_view textCp932, std::string_view captionCp932,
                                 EMessageBoxButtons buttons, EMessageBoxIcon icon) {
  if (g_host.messageBoxes) return g_host.messageBoxes->Show(textCp932, captionCp932, buttons, icon);
  std::fprintf(stderr, "[%s] %s\n", Cp932ToUtf8Lossy(captionCp932).c_str(),
               Cp932ToUtf8Lossy(textCp932).c_str());
  return buttons == EMessageBoxButtons::kYesNo ? EMessageBoxAnswer::kNo : EMessageBoxAnswer::kOk;
}

}  // namespace tsumugi
