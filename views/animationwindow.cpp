#include "views/animationwindow.h"

#include "views/antani.h"
#include "views/turtle.h"

namespace {

std::unique_ptr<classlib::Array> emptyAnimationList() {
  return std::make_unique<classlib::Array>(10, 0, 10);
}

}  // namespace

TDSAnimationWindow::TDSAnimationWindow(TWindow* parent, const char* caption)
    : TWindow(parent, caption, nullptr),
      animations(emptyAnimationList()),
      invalidRegion(CreateRectRgn(0, 0, 0, 0)) {}

TDSAnimationWindow::~TDSAnimationWindow() {
  animations.reset();
  DeleteObject(invalidRegion);
}

void TDSAnimationWindow::beginUpdate() { ++updateDepth; }

void TDSAnimationWindow::endUpdate() {
  --updateDepth;
  if (updateDepth != 0) return;
  repaintInvalidArea();
  resetInvalidRegion();
}

void TDSAnimationWindow::addAnimation(TDSAnimation* animation) {
  const int index = static_cast<int>(drawingIndex.size());
  animations->add(animation);
  drawingIndex.emplace(animation, index);
  grid.add(index, animation->boundingRect());
  animation->invalidate();
}

void TDSAnimationWindow::removeAllAnimations() {
  animations = emptyAnimationList();
  grid.clear();
  drawingIndex.clear();
}

void TDSAnimationWindow::animationMoved(const TDSAnimation& animation, const RECT& from) {
  const auto known = drawingIndex.find(&animation);
  if (known != drawingIndex.end()) grid.move(known->second, from, animation.boundingRect());
}

void TDSAnimationWindow::invalidateArea(const RECT& rect) {
  HRGN damage = CreateRectRgnIndirect(&rect);
  HRGN united = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(united, damage, invalidRegion, RGN_OR);
  DeleteObject(invalidRegion);
  DeleteObject(damage);
  invalidRegion = united;
  if (updateDepth != 0) return;
  repaintInvalidArea();
  resetInvalidRegion();
}

void TDSAnimationWindow::repaintInvalidArea() {
  HDC dc = GetDC(HWindow);
  if (dc == nullptr) return;
  SelectObject(dc, invalidRegion);
  PAINTSTRUCT unused{};
  Paint(dc, unused);
  ReleaseDC(HWindow, dc);
}

// In drawing order, every animation whose box meets the clip box; the grid
// leaves out those far from it.
void TDSAnimationWindow::Paint(HDC dc, PAINTSTRUCT&) {
  RECT clipBox{};
  GetClipBox(dc, &clipBox);
  TDSTurtle turtle(dc, true);
  for (const int index : grid.near(clipBox)) {
    auto& animation = static_cast<TDSAnimation&>(*animations->objectAt(index));
    if (turtle.intersects(animation.boundingRect())) animation.draw(turtle);
  }
}

void TDSAnimationWindow::resetInvalidRegion() {
  DeleteObject(invalidRegion);
  invalidRegion = CreateRectRgn(0, 0, 0, 0);
}
