// The class library's fatal-error path: "Fatal error from class library:",
// then the error's text; the process ends with the error number as exit code.
#pragma once

namespace classlib {

enum class ErrorNumber : int {
  arrayFull = 2,  // an element added to a full array that may not grow
};

[[noreturn]] void fatalError(ErrorNumber number, const char* text);

}  // namespace classlib
