// Dictionary: key/value pairs, looked up by key equality.
//
// It keeps the first of two pairs with equal keys (a later one is destroyed
// on `add`), owns its pairs (not their keys or values), and yields the pairs
// in the order in which they were entered. Look-up costs O(1) on average when
// the keys' hashes tell them apart; keys of a class that hashes alike can be
// told apart by a finer key index.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/classlib/association.h"

namespace classlib {

class Dictionary : public Object {
 public:
  // Where the dictionary looks for keys that may equal a key: by default its
  // hash. A finer index must give equal keys (by `equals`) equal values.
  using KeyIndex = std::size_t (*)(const Object& key);

  explicit Dictionary(std::size_t buckets = 10, KeyIndex keyIndex = nullptr);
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
  // Takes out and destroys the pair whose key equals `key`; the key and the
  // value it referred to stay. Returns false when there is no such pair.
  bool detach(const Object& key);
  // Destroys every pair.
  Dictionary& flush();

  [[nodiscard]] std::size_t itemsInContainer() const { return items_; }
  [[nodiscard]] bool isEmpty() const { return items_ == 0; }

  class Iterator {
   public:
    using Slot = std::vector<Association*>::const_iterator;
    Iterator(Slot at, Slot end) : at_(at), end_(end) { skipDetached(); }
    Association& operator*() const { return **at_; }
    Iterator& operator++() {
      ++at_;
      skipDetached();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void skipDetached() {
      while (at_ != end_ && *at_ == nullptr) ++at_;
    }
    Slot at_;
    Slot end_;
  };
  [[nodiscard]] Iterator begin() const { return Iterator(pairs_.begin(), pairs_.end()); }
  [[nodiscard]] Iterator end() const { return Iterator(pairs_.end(), pairs_.end()); }

 private:
  std::vector<Association*> pairs_;  // in entry order; null where a pair was detached
  std::size_t items_ = 0;
  [[nodiscard]] std::size_t indexOf(const Object& key) const;

  KeyIndex keyIndex_;
  std::unordered_multimap<std::size_t, std::size_t> index_;  // key index -> position
};

}  // namespace classlib
