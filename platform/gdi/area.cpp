#include "platform/gdi/area.h"

#include <algorithm>

namespace gdi {

namespace {

struct Span {
  int left;
  int right;  // excluded
  bool operator==(const Span&) const = default;
};

// The rectangles of one band: [first, last).
struct Band {
  const Rect* first;
  const Rect* last;
};

// Walks the bands of an area from the top down.
class BandCursor {
 public:
  explicit BandCursor(const std::vector<Rect>& rects)
      : at_(rects.data()), end_(rects.data() + rects.size()) {}

  // The band that covers rows y .. (the next row where a band begins or ends),
  // or an empty one; y only grows from call to call.
  [[nodiscard]] Band at(int y) {
    while (at_ != end_ && at_->bottom <= y) at_ = bandEnd(at_);
    if (at_ == end_ || at_->top > y) return Band{at_, at_};
    return Band{at_, bandEnd(at_)};
  }

 private:
  [[nodiscard]] const Rect* bandEnd(const Rect* first) const {
    const Rect* last = first;
    while (last != end_ && last->top == first->top) ++last;
    return last;
  }

  const Rect* at_;
  const Rect* end_;
};

// Whether a pixel inside a (or not) and inside b (or not) is in the result.
using Keep = bool (*)(bool inA, bool inB);

// The columns of one row of the result: a sweep over the edges of both rows,
// keeping where `keep` holds. Spans that touch become one.
void combineRow(Band a, Band b, Keep keep, std::vector<Span>& out) {
  out.clear();
  bool inA = false, inB = false, inside = false;
  int start = 0;
  while (a.first != a.last || b.first != b.last) {
    const bool aLeft = a.first != a.last;
    const bool bLeft = b.first != b.last;
    const int xa = aLeft ? (inA ? a.first->right : a.first->left) : 0;
    const int xb = bLeft ? (inB ? b.first->right : b.first->left) : 0;
    const int x = !aLeft ? xb : !bLeft ? xa : std::min(xa, xb);
    if (aLeft && xa == x) {
      if (inA) ++a.first;
      inA = !inA;
    }
    if (bLeft && xb == x) {
      if (inB) ++b.first;
      inB = !inB;
    }
    const bool now = keep(inA, inB);
    if (now == inside) continue;
    inside = now;
    if (inside) {
      start = x;
    } else if (!out.empty() && out.back().right == start) {
      out.back().right = x;
    } else {
      out.push_back(Span{start, x});
    }
  }
}

// Appends the band of `spans` over rows top .. bottom-1, or lets the band above
// grow down when it has the same columns and ends at `top`.
void appendBand(std::vector<Rect>& rects, std::size_t& lastBand, const std::vector<Span>& spans,
                int top, int bottom) {
  if (spans.empty()) return;
  if (lastBand < rects.size() && rects[lastBand].bottom == top &&
      rects.size() - lastBand == spans.size() &&
      std::equal(
          spans.begin(), spans.end(), rects.begin() + static_cast<std::ptrdiff_t>(lastBand),
          [](const Span& s, const Rect& r) { return s.left == r.left && s.right == r.right; })) {
    for (std::size_t i = lastBand; i < rects.size(); ++i) rects[i].bottom = bottom;
    return;
  }
  lastBand = rects.size();
  for (const Span& s : spans) rects.push_back(Rect{s.left, top, s.right, bottom});
}

Rect boundsOf(const std::vector<Rect>& rects) {
  Rect bounds;
  for (const Rect& r : rects) bounds |= r;
  return bounds;
}

}  // namespace

Area::Area(const Rect& rect) {
  if (rect.isEmpty()) return;
  rects_.push_back(rect);
  bounds_ = rect;
}

Area Area::combine(const Area& a, const Area& b, Keep keep) {
  std::vector<int> edges;
  edges.reserve(2 * (a.rects_.size() + b.rects_.size()));
  for (const Area* area : {&a, &b})
    for (const Rect& r : area->rects_) {
      edges.push_back(r.top);
      edges.push_back(r.bottom);
    }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  Area result;
  std::size_t lastBand = 0;
  std::vector<Span> spans;
  BandCursor inA(a.rects_), inB(b.rects_);
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const int top = edges[i], bottom = edges[i + 1];
    const Band rowA = inA.at(top), rowB = inB.at(top);
    combineRow(rowA, rowB, keep, spans);
    appendBand(result.rects_, lastBand, spans, top, bottom);
  }
  result.bounds_ = boundsOf(result.rects_);
  return result;
}

Area Area::operator|(const Area& other) const {
  if (other.isEmpty() || (rects_.size() == 1 && bounds_.contains(other.bounds_))) return *this;
  if (isEmpty() || (other.rects_.size() == 1 && other.bounds_.contains(bounds_))) return other;
  return combine(*this, other, [](bool a, bool b) { return a || b; });
}

Area Area::operator&(const Area& other) const {
  if ((bounds_ & other.bounds_).isEmpty()) return Area();
  if (other.rects_.size() == 1) return *this & other.bounds_;
  if (rects_.size() == 1) return other & bounds_;
  return combine(*this, other, [](bool a, bool b) { return a && b; });
}

Area Area::operator&(const Rect& rect) const {
  if ((bounds_ & rect).isEmpty()) return Area();
  if (rect.contains(bounds_)) return *this;
  return combine(*this, Area(rect), [](bool a, bool b) { return a && b; });
}

Area Area::operator-(const Area& other) const {
  if ((bounds_ & other.bounds_).isEmpty()) return *this;
  return combine(*this, other, [](bool a, bool b) { return a && !b; });
}

Area Area::operator^(const Area& other) const {
  if (isEmpty()) return other;
  if (other.isEmpty()) return *this;
  return combine(*this, other, [](bool a, bool b) { return a != b; });
}

}  // namespace gdi
