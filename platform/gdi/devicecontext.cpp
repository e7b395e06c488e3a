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

const std::vector<QRect>& DeviceContext::drawableRects() const {
  const QSize size = surface_->image.size();
  if (drawableValid_ && drawableFor_ == size) return drawable_;
  const QRect bounds(QPoint(0, 0), size);
  drawable_.clear();
  if (!hasClip_) {
    if (!bounds.isEmpty()) drawable_.push_back(bounds);
  } else {
    for (const QRect& r : clip_) {
      const QRect part = r & bounds;
      if (!part.isEmpty()) drawable_.push_back(part);
    }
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

void DeviceContext::setClip(const QRegion* area) {
  hasClip_ = area != nullptr;
  clip_ = area ? *area : QRegion();
  surfaceChanged();
}

HDC CreateSurfaceDC(Surface& surface) { return new DeviceContext(&surface); }

void SetClipArea(HDC dc, const QRegion* area) {
  if (dc) dc->setClip(area);
}

}  // namespace gdi
