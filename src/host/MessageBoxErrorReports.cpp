#include "host/MessageBoxErrorReports.h"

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
  if (toStderr_ || !boxes) WriteErrorReportLine(textCp932, captionCp932);
  if (boxes) boxes->Show(textCp932, captionCp932, EMessageBoxButtons::kOk, BoxIcon(icon));
}

}  // namespace tsumugi
