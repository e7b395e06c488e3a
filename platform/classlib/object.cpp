#include "platform/classlib/object.h"

#include <cstdint>
#include <ostream>

namespace classlib {

void Object::forEach(Action action, void* parameters) { action(*this, parameters); }

Object* Object::firstThat(Condition condition, void* parameters) {
  return condition(*this, parameters) ? this : nullptr;
}

Object* Object::lastThat(Condition condition, void* parameters) {
  return firstThat(condition, parameters);
}

std::ostream& operator<<(std::ostream& stream, const Object& object) {
  object.print(stream);
  return stream;
}

void EndOfIteration::print(std::ostream& stream) const { stream << "EndOfIteration"; }

Object& endOfIteration() {
  static EndOfIteration marker;
  return marker;
}

HashValue identityHash(const Object& object) {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&object));
  return static_cast<HashValue>(bits ^ (bits >> 16) ^ (bits >> 32));
}

}  // namespace classlib
