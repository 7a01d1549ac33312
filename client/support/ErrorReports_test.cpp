/*
 * Takes the global report table through one sequence: calls before the first title, two reports
 * filled in turn, reads outside the table, then deletion and clearing. The fixture empties the
 * table on both sides of the test because it outlives the fixture.
 */
#include "support/ErrorReports.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ErrorReportTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearErrorReports(); }
  void TearDown() override { ClearErrorReports(); }
};

TEST_F(ErrorReportTableTest, RecordsAreFilledInTurnAndCut) {
  SetErrorReportDate("before any title");
  AddErrorReportLine("dropped");
  EXPECT_EQ(GetNumberOfErrorReports(), 0);

  SetErrorReportTitle(std::string(100, 'T').c_str());
  SetErrorReportDate(std::string(40, 'D').c_str());
  EXPECT_EQ(std::string(GetErrorReport(0).Title), std::string(63, 'T'));
  EXPECT_EQ(GetErrorReportDate(0), std::string(25, 'D'));

  // 3000 characters are cut to 2047, which with the ending zero fill Lines[2048]. The full buffer
  // then takes neither a line feed nor the following line.
  AddErrorReportLine(std::string(3000, 'a').c_str());
  AddErrorReportLine("dropped as well");
  EXPECT_EQ(GetErrorReportText(0), std::string(2047, 'a'));

  SetErrorReportTitle("second");
  AddErrorReportLine("one");
  AddErrorReportLine("two");
  AddErrorReportComment("it crashed");
  EXPECT_EQ(GetNumberOfErrorReports(), 2);
  EXPECT_EQ(GetErrorReportText(1), "one\ntwo");
  EXPECT_EQ(std::string(GetErrorReport(1).Comment), "Comment: it crashed");
  EXPECT_EQ(std::string(GetErrorReport(0).Comment), "");
  // Outside the table: an empty record.
  EXPECT_EQ(GetErrorReportText(5), "");
  EXPECT_EQ(std::string(GetErrorReport(-1).Title), "");

  DeleteLastErrorReport();
  EXPECT_EQ(GetNumberOfErrorReports(), 1);
  ClearErrorReports();
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
}

}  // namespace
