// Array: indexed slots from a lower to an upper bound, both inclusive.
//
// `add` fills the slot after the highest one used so far; an array whose
// growth step is 0 never grows, and adding to it when full is a fatal error.
// `detach` empties a slot without destroying its element and leaves every
// other element where it is. An owning array destroys its elements on
// `flush` and with itself. Iteration visits the occupied slots in index order.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/classlib/object.h"

namespace classlib {

class Array : public Object {
 public:
  Array(int upper, int lower = 0, int delta = 0);
  ~Array() override;

  [[nodiscard]] ClassType isA() const override { return classArray; }
  [[nodiscard]] const char* className() const override { return "Array"; }
  [[nodiscard]] HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const Object& other) const override { return &other == this; }
  void forEach(Action action, void* parameters) override;
  [[nodiscard]] Object* firstThat(Condition condition, void* parameters) override;
  [[nodiscard]] Object* lastThat(Condition condition, void* parameters) override;
  void print(std::ostream& stream) const override;

  void ownsElements(bool owns) { ownsElements_ = owns; }
  [[nodiscard]] bool ownsElements() const { return ownsElements_; }

  Array& add(Object* element);
  // Empties the slot that holds `element`, if any; returns whether it was there.
  bool detach(const Object* element);
  // Empties every slot, destroying the elements if the array owns them.
  Array& flush();

  [[nodiscard]] Object* objectAt(int index) const;
  [[nodiscard]] int lowerBound() const { return lower_; }
  [[nodiscard]] int upperBound() const { return lower_ + static_cast<int>(slots_.size()) - 1; }
  [[nodiscard]] std::size_t itemsInContainer() const { return items_; }
  [[nodiscard]] bool isEmpty() const { return items_ == 0; }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Object;
    using difference_type = std::ptrdiff_t;
    using pointer = Object*;
    using reference = Object&;

    Iterator(const std::vector<Object*>& slotList, std::size_t index)
        : slots_(&slotList), index_(index) {
      skipEmpty();
    }
    Object& operator*() const { return *(*slots_)[index_]; }
    Iterator& operator++() {
      ++index_;
      skipEmpty();
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    void skipEmpty() {
      while (index_ < slots_->size() && (*slots_)[index_] == nullptr) ++index_;
    }
    const std::vector<Object*>* slots_;
    std::size_t index_;
  };
  [[nodiscard]] Iterator begin() const { return Iterator(slots_, 0); }
  [[nodiscard]] Iterator end() const { return Iterator(slots_, slots_.size()); }

 private:
  int lower_;
  int delta_;
  bool ownsElements_ = true;
  std::vector<Object*> slots_;
  std::size_t nextSlot_ = 0;
  std::size_t items_ = 0;
};

}  // namespace classlib
