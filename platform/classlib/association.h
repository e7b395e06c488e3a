// A key/value pair. It refers to its key and value; it owns neither.
#pragma once

#include <ostream>

#include "platform/classlib/object.h"

namespace classlib {

class Association : public Object {
 public:
  Association(Object& key, Object& value) : key_(&key), value_(&value) {}

  [[nodiscard]] ClassType isA() const override { return classAssociation; }
  [[nodiscard]] const char* className() const override { return "Association"; }
  [[nodiscard]] HashValue hash() const override { return key_->hash(); }
  [[nodiscard]] bool equals(const Object& other) const override {
    return other.isAssociation() && key_->equals(static_cast<const Association&>(other).key());
  }
  [[nodiscard]] bool isAssociation() const override { return true; }
  void print(std::ostream& stream) const override { stream << *key_ << ' ' << *value_; }

  [[nodiscard]] Object& key() const { return *key_; }
  [[nodiscard]] Object& value() const { return *value_; }

 private:
  Object* key_;
  Object* value_;
};

}  // namespace classlib
