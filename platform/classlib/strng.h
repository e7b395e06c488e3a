// Text objects: an owned, immutable copy of a zero-terminated text.
#pragma once

#include <string>
#include <string_view>

#include "platform/classlib/object.h"

namespace classlib {

class String : public Sortable {
 public:
  explicit String(std::string_view text) : text_(text) {}

  [[nodiscard]] ClassType isA() const override { return classString; }
  [[nodiscard]] const char* className() const override { return "String"; }
  [[nodiscard]] HashValue hash() const override;
  // Equal exactly when the other object is a text with the same characters.
  [[nodiscard]] bool equals(const Object& other) const override;
  [[nodiscard]] bool lessThan(const Object& other) const override;
  void print(std::ostream& stream) const override;

  [[nodiscard]] const char* c_str() const { return text_.c_str(); }
  [[nodiscard]] std::string_view view() const { return text_; }

 private:
  std::string text_;
};

}  // namespace classlib
