/*
 * Routes each error report to the one connected sink, or to stderr as a UTF-8 line while none is
 * connected. The sink pointer is the only shared state, and nothing here owns or deletes the sink.
 */
#include "base/ErrorReport.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "base/Cp932.h"

namespace tsumugi {
namespace {
// Atomic, so that a report from any thread finds the sink connected last.
std::atomic<IErrorReportSink*> g_sink{nullptr};
}  // namespace

void ReportError(std::string_view textCp932, std::string_view captionCp932, EErrorReportIcon icon) {
  // Loaded once, so the test and the call see the same sink even if another thread swaps it in
  // between. The sink must therefore outlive a report already under way.
  if (IErrorReportSink* sink = g_sink.load()) {
    sink->Report(textCp932, captionCp932, icon);
  } else {
    WriteErrorReportLine(textCp932, captionCp932);
  }
}

IErrorReportSink* SetErrorReportSink(IErrorReportSink* sink) { return g_sink.exchange(sink); }

std::string ErrorReportLine(std::string_view textCp932, std::string_view captionCp932) {
  std::string line = "[";
  line += Cp932ToUtf8Lossy(captionCp932);
  line += "] ";
  line += Cp932ToUtf8Lossy(textCp932);
  line += '\n';
  return line;
}

void WriteErrorReportLine(std::string_view textCp932, std::string_view captionCp932) {
  std::fputs(ErrorReportLine(textCp932, captionCp932).c_str(), stderr);
}

}  // namespace tsumugi
