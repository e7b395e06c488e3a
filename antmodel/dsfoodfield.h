// DSFoodField: the items of one of the colony's food lists that still lie in
// the field, in list order, each with its coordinates beside it.
//
// Every searching ant smells both lists at every step. The lists keep an empty
// slot for every item taken and answer coordinates through virtual calls; the
// field is a compact array of what is left, so a smell costs a few
// instructions per item, and none once the food is gone.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/classlib/array.h"

class DSPoint;

class DSFoodField {
 public:
  struct Item {
    double x;
    double y;
    DSPoint* point;  // the list's own item; null once taken
  };

  // The items of `list` still out, as the list holds them. The field follows
  // the list it was last asked for: when the list is another one or holds a
  // different number of items, it is read anew.
  [[nodiscard]] const std::vector<Item>& of(const classlib::Array& list) {
    if (&list != list_ || list.itemsInContainer() != items_.size() - taken_) read(list);
    return items_;
  }
  // `point` was taken out of `list`; nothing happens unless the field follows it.
  void take(const classlib::Array& list, const DSPoint& point);

 private:
  void read(const classlib::Array& list);

  const classlib::Array* list_ = nullptr;
  std::vector<Item> items_;
  std::size_t taken_ = 0;  // items of items_ taken since it was last read
};
