#include "views/animationwindow.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "views/antani.h"
#include "views/turtle.h"

namespace {

// An ant figure depends on nothing but its place, direction and leg phase, and
// sets the pens and brushes it uses, so one that an identical figure later in
// the pass paints over again changes no pixel: a colony's ants all wait at the
// hole in the same pose until their first step.
std::vector<TDSAnimation*> withoutAntsDrawnAgainLater(const std::vector<TDSAnimation*>& pass) {
  std::unordered_set<std::uint64_t> drawnLater;
  std::vector<TDSAnimation*> kept;
  kept.reserve(pass.size());
  for (auto at = pass.rbegin(); at != pass.rend(); ++at) {
    if ((*at)->isA() == classTDSAntAnimation) {
      const auto& ant = static_cast<const TDSAntAnimation&>(**at);
      const std::uint64_t pose = static_cast<std::uint64_t>(static_cast<std::uint16_t>(ant.getX())) << 48 |
                                 static_cast<std::uint64_t>(static_cast<std::uint16_t>(ant.getY())) << 32 |
                                 static_cast<std::uint64_t>(static_cast<std::uint16_t>(ant.getDirection())) << 16 |
                                 static_cast<std::uint16_t>(ant.getPhase());
      if (!drawnLater.insert(pose).second) continue;
    }
    kept.push_back(*at);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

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
  if (updateDepth != 0 || !drawing) return;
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
  if (!drawing) return;  // the grid is made anew when drawing resumes
  const auto known = drawingIndex.find(&animation);
  if (known != drawingIndex.end()) grid.move(known->second, from, animation.boundingRect());
}

void TDSAnimationWindow::setDrawing(bool on) {
  if (on == drawing) return;
  drawing = on;
  if (!drawing) return;
  grid.clear();
  for (const auto& [animation, index] : drawingIndex) grid.add(index, animation->boundingRect());
  RECT client{};
  GetClientRect(HWindow, &client);
  invalidateArea(client);
}

void TDSAnimationWindow::invalidateArea(const RECT& rect) {
  if (!drawing) return;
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
  if (!drawing) return;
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
  if (!drawing) return;
  RECT clipBox{};
  GetClipBox(dc, &clipBox);
  TDSTurtle turtle(dc, true);
  std::vector<TDSAnimation*> meeting;
  for (const int index : grid.near(clipBox, static_cast<int>(drawingIndex.size()))) {
    auto* animation = static_cast<TDSAnimation*>(animations->objectAt(index));
    if (turtle.intersects(animation->boundingRect())) meeting.push_back(animation);
  }
  for (TDSAnimation* animation : withoutAntsDrawnAgainLater(meeting)) animation->draw(turtle);
}

void TDSAnimationWindow::resetInvalidRegion() {
  DeleteObject(invalidRegion);
  invalidRegion = CreateRectRgn(0, 0, 0, 0);
}
