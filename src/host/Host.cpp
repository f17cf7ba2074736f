/*
 * Keeps one process-wide set of host interface pointers, which SetHost replaces as a whole and the
 * accessors and the message box call read without a lock.
 */
#include "host/Host.h"

#include "base/ErrorReport.h"
#include "host/CloseRequest.h"

namespace tsumugi {
namespace {
// Borrowed pointers, all null until SetHost runs; nothing here deletes what they point to.
SHost g_host;
}

SHost& Host() { return g_host; }

void SetHost(const SHost& host) { g_host = host; }

IClock* HostClock() { return g_host.clock; }
IFonts* HostFonts() { return g_host.fonts; }
ITextInput* HostTextInput() { return g_host.textInput; }

EMessageBoxAnswer ShowMessageBox(std::string_view textCp932, std::string_view captionCp932,
                                 EMessageBoxButtons buttons, EMessageBoxIcon icon) {
  // A program that is asked to end waits for no player.
  if (g_host.messageBoxes && !CloseRequested()) {
    return g_host.messageBoxes->Show(textCp932, captionCp932, buttons, icon);
  }
  WriteErrorReportLine(textCp932, captionCp932);
  return buttons == EMessageBoxButtons::kYesNo ? EMessageBoxAnswer::kNo : EMessageBoxAnswer::kOk;
}

}  // namespace tsumugi
