// The one way the layers below the game report an error to the player: a
// picture that did not load, a missing script, a list that could not be read.
// The program connects the service to the host's message box and stderr; the
// tests connect it to a recorder. Until something is connected every report is
// a line on stderr.
#pragma once

#include <string>
#include <string_view>

namespace tsumugi {

// The mark the report's box carries.
enum class EErrorReportIcon { kNone, kError, kWarning };

class IErrorReportSink {
 public:
  virtual ~IErrorReportSink() = default;
  // Text and caption are code page 932, as the reporter passed them.
  virtual void Report(std::string_view textCp932, std::string_view captionCp932, EErrorReportIcon icon) = 0;
};

// Hands one report to the connected sink (stderr without one).
void ReportError(std::string_view textCp932, std::string_view captionCp932,
                 EErrorReportIcon icon = EErrorReportIcon::kNone);

// Connects the sink that takes every report from now on (null: stderr again);
// the one connected before.
IErrorReportSink* SetErrorReportSink(IErrorReportSink* sink);

// The report as one stderr line, "[caption] text" and a line end in UTF-8;
// and that line written to stderr.
std::string ErrorReportLine(std::string_view textCp932, std::string_view captionCp932);
void WriteErrorReportLine(std::string_view textCp932, std::string_view captionCp932);

}  // namespace tsumugi
