#include "platform/classlib/dictionary.h"

#include <ostream>

namespace classlib {

Dictionary::Dictionary(std::size_t buckets, KeyIndex keyIndex)
    : keyIndex_(keyIndex), index_(buckets) {}

std::size_t Dictionary::indexOf(const Object& key) const {
  return keyIndex_ ? keyIndex_(key) : key.hash();
}

Dictionary::~Dictionary() { flush(); }

bool Dictionary::add(Association* pair) {
  if (lookup(pair->key()) != nullptr) {
    delete pair;
    return false;
  }
  index_.emplace(indexOf(pair->key()), pairs_.size());
  pairs_.push_back(pair);
  ++items_;
  return true;
}

bool Dictionary::detach(const Object& key) {
  auto [first, last] = index_.equal_range(indexOf(key));
  for (auto entry = first; entry != last; ++entry) {
    Association*& pair = pairs_[entry->second];
    if (!pair->key().equals(key)) continue;
    delete pair;
    pair = nullptr;
    index_.erase(entry);
    --items_;
    return true;
  }
  return false;
}

Association* Dictionary::lookup(const Object& key) const {
  auto [first, last] = index_.equal_range(indexOf(key));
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
  items_ = 0;
  return *this;
}

void Dictionary::forEach(Action action, void* parameters) {
  for (Association& pair : *this) action(pair, parameters);
}

Object* Dictionary::firstThat(Condition condition, void* parameters) {
  for (Association& pair : *this)
    if (condition(pair, parameters)) return &pair;
  return nullptr;
}

Object* Dictionary::lastThat(Condition condition, void* parameters) {
  for (auto pair = pairs_.rbegin(); pair != pairs_.rend(); ++pair)
    if (*pair != nullptr && condition(**pair, parameters)) return *pair;
  return nullptr;
}

void Dictionary::print(std::ostream& stream) const {
  stream << className() << " {";
  const char* separator = " ";
  for (const Association& pair : *this) {
    stream << separator << pair;
    separator = ",\n    ";
  }
  stream << " }";
}

}  // namespace classlib
