#include "platform/crt/fatal.h"
#include "platform/gdi/gdi.h"

namespace gdi {

namespace {
Pen& defaultPen() { return *static_cast<Pen*>(GetStockObject(BLACK_PEN)); }
Brush& defaultBrush() { return *static_cast<Brush*>(GetStockObject(WHITE_BRUSH)); }
}  // namespace

DeviceContext::DeviceContext(Surface* surface)
    : surface_(surface), pen_(&defaultPen()), brush_(&defaultBrush()) {
  pen_->selected();
  brush_->selected();
}

DeviceContext::DeviceContext(Bitmap* initial) : DeviceContext(&initial->surface) {
  bitmap_ = initial;
  bitmap_->selected();
}

DeviceContext::~DeviceContext() {
  pen_->deselected();
  brush_->deselected();
  if (bitmap_) bitmap_->deselected();
}

const std::vector<Rect>& DeviceContext::drawableRects() const {
  const Size size = surface_->image.size();
  if (drawableValid_ && drawableFor_ == size) return drawable_;
  const Rect bounds = Rect::sized(Point{}, size);
  drawable_.clear();
  if (!hasClip_) {
    if (!bounds.isEmpty()) drawable_.push_back(bounds);
  } else {
    drawable_ = (clip_ & bounds).rects();
  }
  drawableFor_ = size;
  drawableValid_ = true;
  return drawable_;
}

Pen* DeviceContext::select(Pen* pen) {
  Pen* old = pen_;
  pen->selected();
  old->deselected();
  pen_ = pen;
  return old;
}

Brush* DeviceContext::select(Brush* brush) {
  Brush* old = brush_;
  brush->selected();
  old->deselected();
  brush_ = brush;
  return old;
}

Bitmap* DeviceContext::select(Bitmap* bitmap) {
  ASSERT_HERE(isMemory());
  // A bitmap lives in one memory context at a time; the stock one in any number.
  if (bitmap->isSelected() && !bitmap->isStock()) return nullptr;
  Bitmap* old = bitmap_;
  bitmap->selected();
  old->deselected();
  bitmap_ = bitmap;
  surface_ = &bitmap->surface;
  surfaceChanged();
  return old;
}

void DeviceContext::setClip(const Area* area) {
  hasClip_ = area != nullptr;
  clip_ = area ? *area : Area();
  surfaceChanged();
}

HDC CreateSurfaceDC(Surface& surface) { return new DeviceContext(&surface); }

void SetClipArea(HDC dc, const Area* area) {
  if (dc) dc->setClip(area);
}

}  // namespace gdi
