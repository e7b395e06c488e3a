// Dictionary: key/value pairs, looked up by key equality.
//
// It keeps the first of two pairs with equal keys (a later one is destroyed
// on `add`), owns its pairs (not their keys or values), and yields the pairs
// in the order in which they were entered. Look-up costs O(1) on average.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "classlib/association.h"

namespace classlib {

class Dictionary : public Object {
 public:
  explicit Dictionary(std::size_t buckets = 10);
  ~Dictionary() override;

  [[nodiscard]] ClassType isA() const override { return classDictionary; }
  [[nodiscard]] const char* className() const override { return "Dictionary"; }
  [[nodiscard]] HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const Object& other) const override { return &other == this; }
  void forEach(Action action, void* parameters) override;
  [[nodiscard]] Object* firstThat(Condition condition, void* parameters) override;
  [[nodiscard]] Object* lastThat(Condition condition, void* parameters) override;
  void print(std::ostream& stream) const override;

  // Takes ownership of `pair`. Returns false, and destroys `pair`, when a pair
  // with an equal key is already present.
  bool add(Association* pair);
  [[nodiscard]] Association* lookup(const Object& key) const;
  // Destroys every pair.
  Dictionary& flush();

  [[nodiscard]] std::size_t itemsInContainer() const { return pairs_.size(); }
  [[nodiscard]] bool isEmpty() const { return pairs_.empty(); }

  class Iterator {
   public:
    explicit Iterator(std::vector<Association*>::const_iterator at) : at_(at) {}
    Association& operator*() const { return **at_; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    std::vector<Association*>::const_iterator at_;
  };
  [[nodiscard]] Iterator begin() const { return Iterator(pairs_.begin()); }
  [[nodiscard]] Iterator end() const { return Iterator(pairs_.end()); }

 private:
  std::vector<Association*> pairs_;                   // in entry order
  std::unordered_multimap<HashValue, std::size_t> index_;  // key hash -> position
};

}  // namespace classlib
