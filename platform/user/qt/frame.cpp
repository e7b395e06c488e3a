#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>

#include "platform/user/headless.h"
#include "platform/user/menu.h"
#include "platform/user/qt/devicepixels.h"
#include "platform/user/qt/presenters.h"
#include "platform/user/qt/surfacewidget.h"
#include "platform/user/user.h"

namespace user::qt {
namespace {

class FrameWindow : public QMainWindow {
 public:
  explicit FrameWindow(HWND window) : window_(window) {}

 protected:
  // Closing is the window's decision: ask it as its system menu would.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    SendMessage(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

 private:
  HWND window_;
};

// The client area of a frame that shows an MDI area tells its size like a surface.
class ClientSizeWatcher : public QObject {
 public:
  ClientSizeWatcher(QWidget* widget, HWND window) : QObject(widget), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      ClientResized(window_, fromQSize(static_cast<QWidget*>(watched)->size()));
    return false;
  }

 private:
  HWND window_;
};

// What the window manager puts around the frame: title bar and borders.
QMargins decorationOf(const QWidget& frame) {
  const QRect outer = frame.frameGeometry();
  const QRect inner = frame.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// A top-level window's placement is its outer rectangle, decoration included,
// as the platform places windows; Qt's geometry is the part inside it. In
// device pixels where the window system lets us, so that the outer rectangle
// is exact on a screen of any scale.
// `outer` by value: moving the frame updates the window's placement.
void placeOuter(QWidget& frame, DevicePixelPlacement* devicePixels, QRect outer) {
  if (devicePixels && devicePixels->place(outer)) return;
  frame.move(outer.topLeft());  // a window's position includes its decoration
  frame.resize(outer.size().shrunkBy(decorationOf(frame)));
}

// Keeps the window's placement the frame's outer rectangle, where the frame is
// placed in logical pixels. The decoration is known only once the window
// manager has framed the window: then the frame is fitted again, so that the
// decoration lies inside the placement, not above the screen's edge.
class FramePlacement : public QObject {
 public:
  FramePlacement(QWidget* frame, HWND window, DevicePixelPlacement* devicePixels)
      : QObject(frame), window_(window), devicePixels_(devicePixels) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize) return false;
    if (devicePixels_ && devicePixels_->inCharge()) return false;
    auto* frame = static_cast<QWidget*>(watched);
    const QMargins decoration = decorationOf(*frame);
    // A maximised or minimised frame is where the window manager put it.
    const bool normal = (frame->windowState() &
                         (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
    if (decoration != decoration_) {
      decoration_ = decoration;
      const Window* window = Find(window_);
      if (window && normal) {
        placeOuter(*frame, nullptr, toQRect(window->placement));
        return false;
      }
    }
    WindowPlaced(window_, fromQRect(frame->frameGeometry()));
    return false;
  }

 private:
  HWND window_;
  QPointer<DevicePixelPlacement> devicePixels_;
  QMargins decoration_;
};

// Menu items become actions; choosing one sends WM_COMMAND once the menu has closed.
template <class MenuWidget>
void fill(MenuWidget* target, HMENU menu, HWND owner) {
  for (const Menu::Item& item : menu->items) {
    if (item.state & MF_SEPARATOR) {
      target->addSeparator();
    } else if (item.popup) {
      fill(target->addMenu(Text(item.text)), item.popup, owner);
    } else {
      QAction* action = target->addAction(Text(item.text));
      action->setEnabled((item.state & (MF_GRAYED | MF_DISABLED)) == 0);
      if (item.state & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
      const UINT id = item.id;
      QObject::connect(action, &QAction::triggered, action, [owner, id] {
        QTimer::singleShot(0, [owner, id] { SendMessage(owner, WM_COMMAND, id, 0); });
      });
    }
  }
}

}  // namespace

FramePresenter::FramePresenter(HWND handle) : WidgetPresenter(handle) {
  const Window& w = window();
  frame_ = new FrameWindow(handle);
  surface_ = new SurfaceWidget(handle, frame_);
  frame_->setCentralWidget(surface_);
  frame_->setWindowTitle(Text(w.text));
  if (const gdi::Image* icon = IconPicture(w.icon)) {
    frame_->setWindowIcon(QPixmap::fromImage(imageOver(*icon)));
    QApplication::setWindowIcon(frame_->windowIcon());  // the MDI children's too
  }
  devicePixels_ = new DevicePixelPlacement(
      frame_,
      [handle] {
        const Window* placed = Find(handle);
        return placed ? toQRect(placed->placement) : QRect();
      },
      [handle](const QRect& outer) { WindowPlaced(handle, fromQRect(outer)); });
  placeOuter(*frame_, devicePixels_, toQRect(w.placement));
  const POINT min = MinTrackSize(handle);
  if (min.x > 0 || min.y > 0) frame_->setMinimumSize(min.x, min.y);
  rebuildMenu();
  frame_->installEventFilter(new FramePlacement(frame_, handle, devicePixels_));
  visibilityChanged();
}

FramePresenter::~FramePresenter() { Discard(frame_); }

QWidget* FramePresenter::clientWidget() const { return frame_ ? frame_->centralWidget() : nullptr; }

void FramePresenter::surfaceChanged(const gdi::Rect& area) {
  if (surface_) surface_->surfaceChanged(area);
}

void FramePresenter::textChanged() {
  if (frame_) frame_->setWindowTitle(Text(window().text));
}

QRect FramePresenter::outer() const {
  if (devicePixels_ && devicePixels_->ready())
    if (const std::optional<QRect> exact = devicePixels_->outer()) return *exact;
  return frame_->frameGeometry();
}

void FramePresenter::placementChanged() {
  const QRect placement = toQRect(window().placement);
  if (frame_ && outer() != placement) placeOuter(*frame_, devicePixels_, placement);
}

void FramePresenter::visibilityChanged() {
  if (!frame_) return;
  const Window& w = window();
  if (!w.visible())
    frame_->hide();
  else if (w.showCommand == SW_SHOWMAXIMIZED)
    frame_->showMaximized();
  else if (w.showCommand == SW_SHOWMINIMIZED)
    frame_->showMinimized();
  else if (w.showCommand == SW_SHOWNORMAL || w.showCommand == SW_RESTORE)
    frame_->showNormal();  // restores a maximised or minimised frame
  else
    frame_->show();  // as it was
}

void FramePresenter::menuChanged() {
  // Rebuilt later: the change may come from inside one of the menu's own actions.
  if (menuRebuildScheduled_ || !frame_) return;
  menuRebuildScheduled_ = true;
  QTimer::singleShot(0, frame_, [handle = window_] {
    // The window, and this presenter with it, may be gone by now.
    Window* window = Find(handle);
    auto* presenter = window ? dynamic_cast<FramePresenter*>(window->presenter.get()) : nullptr;
    if (!presenter) return;
    presenter->menuRebuildScheduled_ = false;
    presenter->rebuildMenu();
  });
}

void FramePresenter::rebuildMenu() {
  HMENU menu = window().menu;
  if (!menu) return;
  auto* bar = new QMenuBar;
  fill(bar, menu, window_);
  frame_->setMenuBar(bar);  // deletes the one it replaces
}

void FramePresenter::setMdiArea(QMdiArea* area) {
  if (!frame_) return;
  frame_->setCentralWidget(area);  // deletes the frame's own surface widget
  area->installEventFilter(new ClientSizeWatcher(area, window_));
}

}  // namespace user::qt
