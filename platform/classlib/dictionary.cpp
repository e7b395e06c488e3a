#include "classlib/dictionary.h"

#include <ostream>

namespace classlib {

Dictionary::Dictionary(std::size_t buckets) : index_(buckets) {}

Dictionary::~Dictionary() { flush(); }

bool Dictionary::add(Association* pair) {
  if (lookup(pair->key()) != nullptr) {
    delete pair;
    return false;
  }
  index_.emplace(pair->key().hash(), pairs_.size());
  pairs_.push_back(pair);
  return true;
}

Association* Dictionary::lookup(const Object& key) const {
  auto [first, last] = index_.equal_range(key.hash());
  for (auto entry = first; entry != last; ++entry) {
    Association* pair = pairs_[entry->second];
    if (pair->key().equals(key)) return pair;
  }
  return nullptr;
}

Dictionary& Dictionary::flush() {
  for (Association* pair : pairs_) delete pair;
  pairs_.clear();
  index_.clear();
  return *this;
}

void Dictionary::forEach(Action action, void* parameters) {
  for (Association* pair : pairs_) action(*pair, parameters);
}

Object* Dictionary::firstThat(Condition condition, void* parameters) {
  for (Association* pair : pairs_)
    if (condition(*pair, parameters)) return pair;
  return nullptr;
}

Object* Dictionary::lastThat(Condition condition, void* parameters) {
  for (auto pair = pairs_.rbegin(); pair != pairs_.rend(); ++pair)
    if (condition(**pair, parameters)) return *pair;
  return nullptr;
}

void Dictionary::print(std::ostream& stream) const {
  stream << className() << " {";
  const char* separator = " ";
  for (const Association* pair : pairs_) {
    stream << separator << *pair;
    separator = ",\n    ";
  }
  stream << " }";
}

}  // namespace classlib
