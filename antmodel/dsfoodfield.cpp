#include "antmodel/dsfoodfield.h"

#include <limits>

#include "kernel/dspoint.h"

void DSFoodField::read(const classlib::Array& list) {
  list_ = &list;
  items_.clear();
  taken_ = 0;
  for (classlib::Object& item : list) {
    DSPoint& point = asPoint(&item);
    items_.push_back({point.x(), point.y(), &point});
  }
}

// A taken item stays in its place, out of every smell's reach, until the taken
// ones outnumber those left: then they go all at once, keeping the order.
void DSFoodField::take(const classlib::Array& list, const DSPoint& point) {
  if (&list != list_) return;
  constexpr double farAway = std::numeric_limits<double>::infinity();
  for (Item& item : items_)
    if (item.point == &point) {
      item = {farAway, farAway, nullptr};
      ++taken_;
      break;
    }
  if (2 * taken_ <= items_.size()) return;
  std::erase_if(items_, [](const Item& item) { return item.point == nullptr; });
  taken_ = 0;
}
