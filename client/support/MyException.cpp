/*
 * Gives an error's place its short form, file name and line, and turns numbers and addresses into
 * text for the messages that the exception's templates build.
 */
#include "support/MyException.h"

#include <cinttypes>
#include <cstdio>

namespace exception_detail {

void AppendDecimal(std::string& Out, int64_t Value) { Out += std::to_string(Value); }

void AppendDecimal(std::string& Out, uint64_t Value) { Out += std::to_string(Value); }

void AppendAddress(std::string& Out, const void* Address) {
  // Addresses print as upper-case hex, zero-padded to the pointer's width.
  char Buffer[2 * sizeof(void*) + 1];
  std::snprintf(Buffer, sizeof(Buffer), "%016" PRIXPTR, reinterpret_cast<uintptr_t>(Address));
  Out += Buffer;
}

}  // namespace exception_detail

std::string ExtractFileName(const std::string& Path) {
  const auto Separator = Path.find_last_of("/\\");
  // npos + 1 wraps to 0, so a path without separators needs its own test.
  if (Separator == std::string::npos || Separator + 1 >= Path.size()) return Path;
  return Path.substr(Separator + 1);
}

std::string TMyException::MakeLocation(const char* SourcePath, int Line) {
  // A null path counts as empty, since a std::string cannot be built from null.
  std::string Location = ExtractFileName(SourcePath != nullptr ? SourcePath : "");
  Location += ' ';
  Location += std::to_string(Line);
  return Location;
}
