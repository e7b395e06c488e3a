#include "views/animationwindow.h"

#include <cstdint>
#include <optional>

#include "platform/user/paintwhenshown.h"
#include "views/antani.h"
#include "views/figurecaches.h"
#include "views/turtle.h"

namespace {

std::unique_ptr<classlib::Array> emptyAnimationList() {
  return std::make_unique<classlib::Array>(10, 0, 10);
}

}  // namespace

TDSAnimationWindow::TDSAnimationWindow(TWindow* parent, const char* caption)
    : TWindow(parent, caption, nullptr),
      animations(emptyAnimationList()),
      figures(std::make_unique<TDSFigureCaches>()) {}

TDSAnimationWindow::~TDSAnimationWindow() {
  if (HWindow) user::ForgetPaintPutOff(HWindow);
  animations.reset();
}

void TDSAnimationWindow::beginUpdate() { ++updateDepth; }

void TDSAnimationWindow::endUpdate() {
  --updateDepth;
  if (updateDepth != 0 || !drawing) return;
  paintDamage();
}

void TDSAnimationWindow::addAnimation(TDSAnimation* animation) {
  const int index = static_cast<int>(drawingIndex.size());
  animations->add(animation);
  drawingIndex.emplace(animation, index);
  if (drawing) place(*animation, index);  // otherwise the grid is made when drawing resumes
  animation->invalidate();
}

void TDSAnimationWindow::removeAllAnimations() {
  animations = emptyAnimationList();
  grid.clear();
  drawingIndex.clear();
}

void TDSAnimationWindow::place(const TDSAnimation& animation, int index) {
  grid.place(index, animation.boundingRect(), animation.figureKey());
}

void TDSAnimationWindow::animationChanged(const TDSAnimation& animation) {
  if (!drawing) return;  // the grid is made anew when drawing resumes
  const auto known = drawingIndex.find(&animation);
  if (known != drawingIndex.end()) place(animation, known->second);
}

void TDSAnimationWindow::setDrawing(bool on) {
  if (on == drawing) return;
  if (on)  // while drawing is still off, so that nothing paints piecemeal
    for (classlib::Object& animation : *animations) static_cast<TDSAnimation&>(animation).catchUp();
  drawing = on;
  if (!drawing) return;
  grid.clear();
  for (const auto& [animation, index] : drawingIndex) place(*animation, index);
  repaintAll();
}

void TDSAnimationWindow::setViewOrigin(POINT origin) {
  viewOrigin = origin;
  repaintAll();
}

RECT TDSAnimationWindow::shownArea() const {
  RECT client{};
  GetClientRect(HWindow, &client);
  OffsetRect(&client, viewOrigin.x, viewOrigin.y);
  return client;
}

void TDSAnimationWindow::repaintAll() { invalidateArea(shownArea()); }

// The damage is kept as the box around it: painting that box paints the same
// as painting the damage alone (a paint renders its whole clip box afresh, and
// no figure paints outside its own box), and a box is far cheaper to keep than
// the union of the thousands of boxes that many ticks held in one batch damage.
void TDSAnimationWindow::invalidateArea(const RECT& rect) {
  if (!drawing) return;
  // The damage in the client area's pixels, where the clip region is given.
  RECT onClient = rect;
  OffsetRect(&onClient, -viewOrigin.x, -viewOrigin.y);
  UnionRect(&damage, &damage, &onClient);
  if (updateDepth == 0) paintDamage();
}

void TDSAnimationWindow::paintDamage() {
  if (IsRectEmpty(&damage)) return;
  if (paintWhenShown)
    user::PaintWhenShown(HWindow, damage, [this] { paintDamageNow(); });
  else
    paintDamageNow();
}

void TDSAnimationWindow::paintDamageNow() {
  repaintInvalidArea();
  SetRectEmpty(&damage);
}

void TDSAnimationWindow::setPaintWhenShown(bool on) {
  if (on == paintWhenShown) return;
  paintWhenShown = on;
  if (on) return;  // what waits, if anything, waits with what comes
  if (HWindow) user::ForgetPaintPutOff(HWindow);
  paintDamage();
}

void TDSAnimationWindow::repaintInvalidArea() {
  if (!drawing) return;
  HDC dc = GetDC(HWindow);
  if (dc == nullptr) return;
  HRGN invalid = CreateRectRgnIndirect(&damage);
  SelectObject(dc, invalid);
  PAINTSTRUCT unused{};
  Paint(dc, unused);
  ReleaseDC(HWindow, dc);
  DeleteObject(invalid);
}

// In drawing order, every animation whose box meets the clip box, of figures
// alike only the last (the grid knows both).
void TDSAnimationWindow::Paint(HDC dc, PAINTSTRUCT&) {
  if (!drawing) return;
  const DWORD savedOrigin = SetWindowOrg(dc, viewOrigin.x, viewOrigin.y);
  {
    RECT clipBox{};
    GetClipBox(dc, &clipBox);
    grid.cover(shownArea());  // the window's size or view may have changed since the last paint
    TDSTurtle turtle(dc, true);
    for (const int index : grid.toDraw(clipBox))
      static_cast<TDSAnimation*>(animations->objectAt(index))->draw(turtle);
  }  // the turtle's block transfer, still at the view's origin
  SetWindowOrg(dc, static_cast<std::int16_t>(LOWORD(savedOrigin)),
               static_cast<std::int16_t>(HIWORD(savedOrigin)));
}
