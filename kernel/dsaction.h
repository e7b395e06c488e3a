// What the kernel needs of an AMC event's argument: something to evaluate
// with the event. The model's blocks implement it.
#pragma once

#include "platform/classlib/object.h"

class DSAction : public classlib::Object {
 public:
  // Three evaluation slots; only the one-argument `value` is ever called.
  virtual classlib::Object* value() = 0;
  virtual classlib::Object* value(classlib::Object* argument) = 0;
  virtual classlib::Object* value(classlib::Object* first, classlib::Object* second) = 0;
};
