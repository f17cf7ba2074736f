// Every test binary connects the error-report service to the test host's
// recorded message boxes: a report shows up in Boxes() as an OK box with its
// caption and icon, and without a host it is a line on stderr.
#include <gtest/gtest.h>

#include "base/ErrorReport.h"
#include "host/MessageBoxErrorReports.h"

namespace tsumugi::testing {
namespace {

class CErrorReportRecorder final : public ::testing::Environment {
 public:
  void SetUp() override { SetErrorReportSink(&reports_); }
  void TearDown() override { SetErrorReportSink(nullptr); }

 private:
  CMessageBoxErrorReports reports_{false};
};

[[maybe_unused]] ::testing::Environment* const g_recorder =
    ::testing::AddGlobalTestEnvironment(new CErrorReportRecorder);

}  // namespace
}  // namespace tsumugi::testing
