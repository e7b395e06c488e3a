#include "platform/classlib/array.h"

#include <algorithm>
#include <ostream>

#include "platform/classlib/classlib_error.h"

namespace classlib {

Array::Array(int upper, int lower, int delta)
    : lower_(lower),
      delta_(delta),
      slots_(static_cast<std::size_t>(std::max(upper - lower + 1, 0)), nullptr) {}

Array::~Array() { flush(); }

Array& Array::add(Object* element) {
  if (nextSlot_ == slots_.size()) {
    if (delta_ <= 0)
      fatalError(ErrorNumber::arrayFull, "Attempt to add to a full array that cannot grow.");
    slots_.resize(slots_.size() + static_cast<std::size_t>(delta_), nullptr);
  }
  slots_[nextSlot_++] = element;
  ++items_;
  return *this;
}

bool Array::detach(const Object* element) {
  if (element == nullptr) return false;
  auto slot = std::find(slots_.begin(), slots_.end(), element);
  if (slot == slots_.end()) return false;
  *slot = nullptr;
  --items_;
  return true;
}

Array& Array::flush() {
  for (Object*& slot : slots_) {
    if (ownsElements_) delete slot;
    slot = nullptr;
  }
  nextSlot_ = 0;
  items_ = 0;
  return *this;
}

Object* Array::objectAt(int index) const {
  const int offset = index - lower_;
  if (offset < 0 || offset >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(offset)];
}

void Array::forEach(Action action, void* parameters) {
  for (Object& element : *this) action(element, parameters);
}

Object* Array::firstThat(Condition condition, void* parameters) {
  for (Object& element : *this)
    if (condition(element, parameters)) return &element;
  return nullptr;
}

Object* Array::lastThat(Condition condition, void* parameters) {
  Object* found = nullptr;
  for (Object& element : *this)
    if (condition(element, parameters)) found = &element;
  return found;
}

void Array::print(std::ostream& stream) const {
  stream << className() << " {";
  const char* separator = " ";
  for (const Object& element : *this) {
    stream << separator << element;
    separator = ",\n    ";
  }
  stream << " }";
}

}  // namespace classlib
