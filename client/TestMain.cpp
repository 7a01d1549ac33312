// The main of the client's test programs: GoogleTest's own, a listener that
// prints what an escaped error of the client says (GoogleTest reads the text
// of a std::exception only; the client's TMyException and its numbered fatal
// errors would show as "Unknown C++ exception" and nothing more), and one that
// fails a test which ends with an error report it did not clear or leaves
// other global state of the client behind.
#include "TestMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>

#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
#include "shell/Control.h"
#include "shell/InputRouting.h"
#include "support/ActionStateWord.h"
#include "support/ErrorReports.h"
#include "support/MyException.h"

namespace {

class CEscapedErrorPrinter : public ::testing::EmptyTestEventListener {
 public:
  // GoogleTest reports the failure from inside its catch: the exception is
  // still the current one.
  void OnTestPartResult(const ::testing::TestPartResult& Result) override {
    if (!Result.failed() || std::strstr(Result.message(), "Unknown C++ exception") == nullptr) return;
    const std::exception_ptr Escaped = std::current_exception();
    if (!Escaped) return;
    try {
      std::rethrow_exception(Escaped);
    } catch (const TMyException& Error) {
      std::printf("The exception is a TMyException:\n%s\n", Error.getErrorMessage().c_str());
    } catch (PROGRAM_ERROR Code) {
      std::printf("The exception is PROGRAM_ERROR %d.\n", static_cast<int>(Code));
    } catch (...) {
    }
    std::fflush(stdout);
  }
};

// The client keeps its state in globals, and a test program runs its tests in
// any order: what one test leaves there (an error report, a queued message,
// an open dialog, an action or connection state) changes what a later one
// sees. This fails the test that leaves any of them, then puts them back, so
// that the next test starts clean and only the leaking test fails.
class CLeftStateChecker : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& Test) override {
    CheckErrorReportsLeft();
    std::ostringstream Left;
    if (!GUIMessageQueue.IsEmpty()) Left << " " << GUIMessageQueue.GetMessageCount() << " queued message(s);";
    if (ModalWindow != nullptr) Left << " an open dialog;";
    if (GetActionState() != ACTIONSTATE_NONE) Left << " action state " << GetActionState() << ";";
    if (ConnectionState != OFFLINE) Left << " connection state " << ConnectionState << ";";
    if (!Left.str().empty())
      ADD_FAILURE() << Test.test_suite_name() << "." << Test.name() << " left for the tests after it:" << Left.str();
    try {
      GUIMessageQueue.ClearMessages();
      if (ModalWindow != nullptr) CloseModalWindow();
      SetActionState(ACTIONSTATE_NONE);
      SetConnectionState(OFFLINE);
      // The GUI boundary records each error text once a run: the next test's
      // fault of the same text is recorded again.
      ResetGUIBoundary();
    } catch (...) {
      ADD_FAILURE() << "Putting back the state that " << Test.test_suite_name() << "." << Test.name()
                    << " left failed.";
    }
  }
};

}  // namespace

void CheckErrorReportsLeft() {
  const int Count = GetNumberOfErrorReports();
  if (Count == 0) return;
  const ::testing::TestInfo* Test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::ostringstream Text;
  Text << (Test != nullptr ? std::string(Test->test_suite_name()) + "." + Test->name() : std::string("The test"))
       << " ended with " << Count << " error report(s) that it did not clear:";
  for (int i = 0; i < Count; ++i) {
    const TErrorReport& Report = GetErrorReport(i);
    Text << "\n  " << Report.Title;
    std::istringstream Lines(Report.Lines);
    for (std::string Line; std::getline(Lines, Line);) Text << "\n    " << Line;
  }
  ADD_FAILURE() << Text.str();
  ClearErrorReports();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CEscapedErrorPrinter);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CLeftStateChecker);
  return RUN_ALL_TESTS();
}
