// Root of every class of the class library and of the programs built on it.
//
// The protocol, in this order: destructor, isA (a 16-bit class identifier),
// className, hash, equals, whether the object may be kept in a sorted
// container, whether it is a key/value pair, three iteration operations that
// treat a plain object as a collection of itself, and print.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace classlib {

using ClassType = std::uint16_t;
using HashValue = std::uint16_t;

// Identifiers of the library's own classes; programs number theirs above 256.
inline constexpr ClassType classObject = 0;
inline constexpr ClassType classEndOfIteration = 1;
inline constexpr ClassType classString = 2;
inline constexpr ClassType classAssociation = 3;
inline constexpr ClassType classArray = 4;
inline constexpr ClassType classDictionary = 5;

class Object {
 public:
  using Action = void (*)(Object& object, void* parameters);
  using Condition = bool (*)(const Object& object, void* parameters);

  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  [[nodiscard]] virtual ClassType isA() const = 0;
  [[nodiscard]] virtual const char* className() const = 0;
  [[nodiscard]] virtual HashValue hash() const = 0;
  [[nodiscard]] virtual bool equals(const Object& other) const = 0;
  [[nodiscard]] virtual bool isSortable() const { return false; }
  [[nodiscard]] virtual bool isAssociation() const { return false; }

  // Iteration over a plain object visits the object itself.
  virtual void forEach(Action action, void* parameters);
  [[nodiscard]] virtual Object* firstThat(Condition condition, void* parameters);
  [[nodiscard]] virtual Object* lastThat(Condition condition, void* parameters);

  virtual void print(std::ostream& stream) const = 0;
};

std::ostream& operator<<(std::ostream& stream, const Object& object);

// A hash of the object's identity, for classes whose equality is identity.
[[nodiscard]] HashValue identityHash(const Object& object);

// An object that may be kept in a sorted container.
class Sortable : public Object {
 public:
  [[nodiscard]] bool isSortable() const override { return true; }
  [[nodiscard]] virtual bool lessThan(const Object& other) const = 0;
};

// The marker an iterator yields once it has passed the last element.
class EndOfIteration final : public Object {
 public:
  [[nodiscard]] ClassType isA() const override { return classEndOfIteration; }
  [[nodiscard]] const char* className() const override { return "EndOfIteration"; }
  [[nodiscard]] HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const Object& other) const override { return &other == this; }
  void print(std::ostream& stream) const override;
};

// The one end-of-iteration marker.
[[nodiscard]] Object& endOfIteration();

}  // namespace classlib
