#include "tools/formix-run/run/headless_windows.h"

#include "platform/owl/owl.h"
#include "platform/user/headless.h"
#include "views/colonywindow.h"
#include "views/timelinewindow.h"

namespace {

void resizeClient(HWND window, int width, int height) {
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const int frameWidth = (outer.right - outer.left) - client.right;
  const int frameHeight = (outer.bottom - outer.top) - client.bottom;
  MoveWindow(window, outer.left, outer.top, width + frameWidth, height + frameHeight, TRUE);
}

}  // namespace

HeadlessWindows::HeadlessWindows(std::optional<int> clientWidth, std::optional<int> clientHeight,
                                 std::optional<gdi::Rect> view)
    : frame_(new TMDIFrame("formix-run", "")),
      colony_(new TDSColonyWindow(frame_)),
      control_(new TDSTimeLineWindow(frame_)) {
  frame_->Attr.X = 0;
  frame_->Attr.Y = 0;
  frame_->Attr.W = 800;
  frame_->Attr.H = 600;
  colony_->stopRun = [this] { run.stop(); };
  frame_->Create();
  if (view) {
    resizeClient(colony_->HWindow, view->width(), view->height());
    colony_->setViewOrigin(POINT{view->left, view->top});
  } else if (clientWidth && clientHeight) {
    resizeClient(colony_->HWindow, *clientWidth, *clientHeight);
  }
  paintPending();
}

HeadlessWindows::~HeadlessWindows() {
  DestroyWindow(frame_->HWindow);  // the colony window stops a run still going
  delete frame_;
}

void HeadlessWindows::repaintColonyWindow() { InvalidateRect(colony_->HWindow, nullptr, TRUE); }

TDSAnimationWindow& HeadlessWindows::colonyWindow() { return *colony_; }

void HeadlessWindows::paintPending() { user::RunPending(); }

std::string HeadlessWindows::timeLine() const { return control_->timeLine(); }

const gdi::Image& HeadlessWindows::colonyPicture() const {
  return user::ClientSurface(colony_->HWindow);
}
