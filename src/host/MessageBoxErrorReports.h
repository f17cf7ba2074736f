// The error reports of the layers below the game, shown as OK boxes through the
// host's message boxes; with toStderr each report is also a line on stderr.
// Without message boxes in the host, and once the program is asked to end
// (CloseRequested), a report is a stderr line only.
#pragma once

#include "base/ErrorReport.h"

namespace tsumugi {

class CMessageBoxErrorReports final : public IErrorReportSink {
 public:
  explicit CMessageBoxErrorReports(bool toStderr) : toStderr_(toStderr) {}

  void Report(std::string_view textCp932, std::string_view captionCp932, EErrorReportIcon icon) override;

 private:
  bool toStderr_;
};

}  // namespace tsumugi
