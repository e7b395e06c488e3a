#include "platform/classlib/strng.h"

#include <ostream>

namespace classlib {

HashValue String::hash() const {
  HashValue value = 0;
  for (const char c : text_)
    value = static_cast<HashValue>(value * 31u + static_cast<unsigned char>(c));
  return value;
}

bool String::equals(const Object& other) const {
  return other.isA() == classString && static_cast<const String&>(other).text_ == text_;
}

bool String::lessThan(const Object& other) const {
  return other.isA() == classString && text_ < static_cast<const String&>(other).text_;
}

void String::print(std::ostream& stream) const { stream << text_; }

}  // namespace classlib
