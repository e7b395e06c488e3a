#include "platform/classlib/classlib_error.h"

#include <string>

#include "platform/crt/fatal.h"

namespace classlib {

void fatalError(ErrorNumber number, const char* text) {
  const std::string message = std::string("Fatal error from class library:\n") + text;
  crt::fatalExit(message.c_str(), static_cast<int>(number));
}

}  // namespace classlib
