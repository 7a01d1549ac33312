// The main of the client's test programs: GoogleTest's own, and a listener
// that prints what an escaped error of the client says. GoogleTest reads the
// text of a std::exception only; the client's TMyException and its numbered
// fatal errors would show as "Unknown C++ exception" and nothing more.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <exception>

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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CEscapedErrorPrinter);
  return RUN_ALL_TESTS();
}
