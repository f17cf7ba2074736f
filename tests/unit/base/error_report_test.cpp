/*
 * Checks where an error report ends up: in the connected sink, or on stderr when there is none.
 * One test connects a recording sink and compares the bytes it got; the other connects the host's
 * message-box sink and compares the headless host's boxes with captured stderr. Sink and host are
 * process-wide, so the fixture's teardown puts the sink back and leaves an empty host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ErrorReport.h"
#include "host/Host.h"
#include "host/MessageBoxErrorReports.h"
#include "host/headless/HeadlessHost.h"

namespace tsumugi {
namespace {

struct SReport {
  std::string text, caption;
  EErrorReportIcon icon;
};

class CListReports final : public IErrorReportSink {
 public:
  // Copies both views, which don't own their bytes, because the list is read after the call has
  // returned.
  void Report(std::string_view text, std::string_view caption, EErrorReportIcon icon) override {
    list.push_back({std::string(text), std::string(caption), icon});
  }
  std::vector<SReport> list;
};

// Connects a sink for one test and puts back the one connected before.
class ErrorReports : public ::testing::Test {
 protected:
  // Runs once the test body's local sinks and host are destroyed, so it drops pointers that would
  // otherwise dangle into the next test.
  void TearDown() override {
    SetErrorReportSink(previous_);
    SetHost(SHost{});
  }
  void Connect(IErrorReportSink* sink) {
    IErrorReportSink* before = SetErrorReportSink(sink);
    // Only the first call records the earlier sink: with quiet, logged, quiet, a later one would
    // save a test's own local. The flag is needed because the earlier sink may be null.
    if (!connected_) previous_ = before;
    connected_ = true;
  }

 private:
  IErrorReportSink* previous_ = nullptr;
  bool connected_ = false;
};

TEST_F(ErrorReports, GoToTheConnectedSinkAsTheyCameElseToStderr) {
  CListReports sink;
  Connect(&sink);
  ReportError("\x95\x5C", "Error", EErrorReportIcon::kWarning);  // 表, trail byte 0x5C
  ReportError("x", "var not found");
  ASSERT_EQ(sink.list.size(), 2u);
  EXPECT_EQ(sink.list[0].text, "\x95\x5C");
  EXPECT_EQ(sink.list[0].caption, "Error");
  EXPECT_EQ(sink.list[0].icon, EErrorReportIcon::kWarning);
  EXPECT_EQ(sink.list[1].icon, EErrorReportIcon::kNone);

  EXPECT_EQ(SetErrorReportSink(nullptr), &sink);
  ::testing::internal::CaptureStderr();
  ReportError("\x95\x5C", "Error");
  // The sink got the CP932 bytes 95 5C unchanged, while stderr gets them as UTF-8.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Error] 表\n");
  EXPECT_EQ(sink.list.size(), 2u);
}

TEST_F(ErrorReports, TheHostSinkShowsAnOkBoxAndWritesStderrWhenAskedOrWithoutBoxes) {
  CHeadlessHost host;
  host.Install();
  CMessageBoxErrorReports quiet(false), logged(true);
  Connect(&quiet);
  ::testing::internal::CaptureStderr();
  ReportError("a.dwq", "Error", EErrorReportIcon::kError);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  Connect(&logged);
  ::testing::internal::CaptureStderr();
  ReportError("b.dwq", "Error", EErrorReportIcon::kWarning);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Error] b.dwq\n");
  // A reference, so the last size check also sees any box added by the third report.
  const auto& shown = host.messageBoxes.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "a.dwq");
  EXPECT_EQ(shown[0].buttons, EMessageBoxButtons::kOk);
  EXPECT_EQ(shown[0].icon, EMessageBoxIcon::kError);
  EXPECT_EQ(shown[1].icon, EMessageBoxIcon::kWarning);

  // No message boxes in the host: the report is not lost.
  SetHost(SHost{});
  Connect(&quiet);
  ::testing::internal::CaptureStderr();
  ReportError("c.dwq", "Error");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Error] c.dwq\n");
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace tsumugi
