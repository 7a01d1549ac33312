// The main of the client's test programs: GoogleTest's own, a listener that
// prints what an escaped error of the client says (GoogleTest reads the text
// of a std::exception only; the client's TMyException and its numbered fatal
// errors would show as "Unknown C++ exception" and nothing more), and one that
// fails a test which leaves the client's global state behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>

#include "protocol/Connection.h"
#include "protocol/MessageQueue.h"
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
// sees. Each test's fixture puts them back; this fails the test that does not.
class CLeftStateChecker : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::ostringstream Left;
    if (GetNumberOfErrorReports() != 0) Left << " " << GetNumberOfErrorReports() << " error report(s);";
    if (!GUIMessageQueue.IsEmpty()) Left << " " << GUIMessageQueue.GetMessageCount() << " queued message(s);";
    if (ModalWindow != nullptr) Left << " an open dialog;";
    if (GetActionState() != ACTIONSTATE_NONE) Left << " action state " << GetActionState() << ";";
    if (ConnectionState != OFFLINE) Left << " connection state " << ConnectionState << ";";
    EXPECT_TRUE(Left.str().empty()) << "The test left for the tests after it:" << Left.str();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CEscapedErrorPrinter);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CLeftStateChecker);
  return RUN_ALL_TESTS();
}
