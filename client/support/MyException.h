// The program's exception for internal and recoverable errors, the numbered
// fatal errors, the check convention and the catch wrapper that function
// bodies use, so that an error carries the chain of places it passed.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

// Numbered fatal errors 1 to 36. Thrown by value, passed on unchanged by every
// catch wrapper; the application shows the number's text once and ends.
enum PROGRAM_ERROR : int {
  PROGRAM_ERROR_NONE = 0,
  PROGRAM_ERROR_BEYONDLAST = 37,
};

// Printed forms of the values an exception names. Further kinds (such as the
// object instance) add an overload of AppendExceptionValue beside their type;
// the constructor finds it by argument-dependent lookup.
namespace exception_detail {

void AppendDecimal(std::string& Out, int64_t Value);
void AppendDecimal(std::string& Out, uint64_t Value);
void AppendAddress(std::string& Out, const void* Address);

template <typename T>
void AppendValue(std::string& Out, const T& Value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, bool>) {
    Out += Value ? '1' : '0';
  } else if constexpr (std::is_same_v<D, char> || std::is_same_v<D, signed char> || std::is_same_v<D, unsigned char>) {
    Out += static_cast<char>(Value);
  } else if constexpr (std::is_enum_v<D>) {
    AppendDecimal(Out, static_cast<int64_t>(Value));
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
    AppendDecimal(Out, static_cast<int64_t>(Value));
  } else if constexpr (std::is_integral_v<D>) {
    AppendDecimal(Out, static_cast<uint64_t>(Value));
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    Out += Value != nullptr ? Value : "(null)";
  } else if constexpr (std::is_same_v<D, std::string>) {
    Out += Value;
  } else if constexpr (std::is_pointer_v<D>) {
    AppendAddress(Out, static_cast<const void*>(Value));
  } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
    AppendAddress(Out, nullptr);
  } else {
    AppendExceptionValue(Out, Value);  // found by argument-dependent lookup
  }
}

}  // namespace exception_detail

class TMyException {
 public:
  // Text constructor: a new error with its own reason text (may be empty).
  template <typename A, typename B>
  TMyException(const char* SourcePath, int Line, const std::string& Text, const char* Name1, const A& Value1,
               const char* Name2, const B& Value2, const std::string& Reason)
      : ErrorLocation(MakeLocation(SourcePath, Line)) {
    ErrorMessage = ErrorLocation;
    AppendHead(Text);
    AppendPair(Name1, Value1);
    AppendPair(Name2, Value2);
    if (!Reason.empty()) {
      ErrorMessage += ", reason:\n";
      ErrorMessage += Reason;
    }
  }

  template <typename A, typename B>
  TMyException(const char* SourcePath, int Line, const std::string& Text, const char* Name1, const A& Value1,
               const char* Name2, const B& Value2, const char* Reason)
      : TMyException(SourcePath, Line, Text, Name1, Value1, Name2, Value2,
                     std::string(Reason != nullptr ? Reason : "")) {}

  // Chaining constructor: names this place and carries the caught error.
  template <typename A, typename B>
  TMyException(const char* SourcePath, int Line, const std::string& Text, const char* Name1, const A& Value1,
               const char* Name2, const B& Value2, const TMyException& Reason)
      : ErrorMessage(MakeLocation(SourcePath, Line)) {
    AppendHead(Text);
    AppendPair(Name1, Value1);
    AppendPair(Name2, Value2);
    ErrorMessage += ", reason:\n";
    ErrorMessage += Reason.ErrorMessage;
    ErrorLocation = Reason.ErrorLocation;
  }

  // A plain error of the program's own with no values and no reason.
  TMyException(const char* SourcePath, int Line, const std::string& Text)
      : TMyException(SourcePath, Line, Text, "", 0, "", 0, std::string()) {}

  virtual ~TMyException() = default;
  TMyException(const TMyException&) = default;
  TMyException& operator=(const TMyException&) = default;

  std::string getErrorMessage() const { return ErrorMessage; }
  std::string getErrorLocation() const { return ErrorLocation; }

 private:
  static std::string MakeLocation(const char* SourcePath, int Line);
  void AppendHead(const std::string& Text) {
    ErrorMessage += ": ";
    ErrorMessage += Text;
  }
  template <typename T>
  void AppendPair(const char* Name, const T& Value) {
    if (Name == nullptr || *Name == 0) return;
    ErrorMessage += " (";
    ErrorMessage += Name;
    ErrorMessage += " = ";
    exception_detail::AppendValue(ErrorMessage, Value);
    ErrorMessage += ')';
  }

  std::string ErrorMessage;
  std::string ErrorLocation;
};

// The part of a path after its last slash or backslash; the whole path when
// there is none or nothing follows it.
std::string ExtractFileName(const std::string& Path);

// Checks. The expression text is the check as written; the pairs name the
// quantities the check compares.
#define ORVEK_CHECK(Expr)                                                                         \
  do {                                                                                            \
    if (!(Expr)) throw TMyException(__FILE__, __LINE__, "assertion failed", "", 0, "", 0, #Expr); \
  } while (0)
#define ORVEK_CHECK1(Expr, A)                                                                       \
  do {                                                                                              \
    if (!(Expr)) throw TMyException(__FILE__, __LINE__, "assertion failed", #A, (A), "", 0, #Expr); \
  } while (0)
#define ORVEK_CHECK2(Expr, A, B)                                                                      \
  do {                                                                                                \
    if (!(Expr)) throw TMyException(__FILE__, __LINE__, "assertion failed", #A, (A), #B, (B), #Expr); \
  } while (0)
// A check whose expression text is given literally (when the text to report
// differs from the code, for example with a "[bug...]" tag).
#define ORVEK_CHECK_TEXT(Expr, ExprText, N1, V1, N2, V2)                                               \
  do {                                                                                                 \
    if (!(Expr)) throw TMyException(__FILE__, __LINE__, "assertion failed", N1, V1, N2, V2, ExprText); \
  } while (0)

// Range check: low <= value <= high, both bounds included.
template <typename V, typename L, typename H>
constexpr bool In(const V& Value, const L& Low, const H& High) {
  return !(Value < Low) && !(High < Value);
}

// The catch wrapper. Use as
//   ORVEK_TRY { ... } ORVEK_CATCH("Name1", Value1, "Name2", Value2)
// A PROGRAM_ERROR passes unchanged; a TMyException is chained as "exception
// occurred"; a standard exception becomes "standard exception occurred" with
// its description as the reason; anything else passes through.
#define ORVEK_TRY try
#define ORVEK_CATCH(N1, V1, N2, V2)                                                             \
  catch (PROGRAM_ERROR) {                                                                       \
    throw;                                                                                      \
  }                                                                                             \
  catch (const TMyException& CaughtError_) {                                                    \
    throw TMyException(__FILE__, __LINE__, "exception occurred", N1, V1, N2, V2, CaughtError_); \
  }                                                                                             \
  catch (const std::exception& CaughtError_) {                                                  \
    throw TMyException(__FILE__, __LINE__, "standard exception occurred", N1, V1, N2, V2,       \
                       std::string(CaughtError_.what()));                                       \
  }
#define ORVEK_CATCH0() ORVEK_CATCH("", 0, "", 0)
#define ORVEK_CATCH1(A) ORVEK_CATCH(#A, (A), "", 0)
#define ORVEK_CATCH2(A, B) ORVEK_CATCH(#A, (A), #B, (B))
