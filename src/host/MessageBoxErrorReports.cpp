#include "host/MessageBoxErrorReports.h"

#include "host/CloseRequest.h"
#include "host/Host.h"

namespace tsumugi {
namespace {

EMessageBoxIcon BoxIcon(EErrorReportIcon icon) {
  switch (icon) {
    case EErrorReportIcon::kError:
      return EMessageBoxIcon::kError;
    case EErrorReportIcon::kWarning:
      return EMessageBoxIcon::kWarning;
    case EErrorReportIcon::kNone:
      break;
  }
  return EMessageBoxIcon::kNone;
}

}  // namespace

void CMessageBoxErrorReports::Report(std::string_view textCp932, std::string_view captionCp932,
                                     EErrorReportIcon icon) {
  IMessageBoxes* boxes = Host().messageBoxes;
  // A program that is asked to end waits for no player: the line is all.
  if (!boxes || CloseRequested()) {
    WriteErrorReportLine(textCp932, captionCp932);
    return;
  }
  if (toStderr_) WriteErrorReportLine(textCp932, captionCp932);
  boxes->Show(textCp932, captionCp932, EMessageBoxButtons::kOk, BoxIcon(icon));
}

}  // namespace tsumugi
