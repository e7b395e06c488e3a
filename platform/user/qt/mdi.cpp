#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "user/headless.h"
#include "user/qt/presenters.h"
#include "user/qt/surfacewidget.h"
#include "user/user.h"

namespace user::qt {
namespace {

class MdiChildWindow : public QMdiSubWindow {
 public:
  explicit MdiChildWindow(HWND window) : window_(window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
  }
  [[nodiscard]] HWND handle() const { return window_; }

 protected:
  // Qt's Close button, system menu and Ctrl+F4 all ask the window, which keeps
  // itself open while its Close item is greyed.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    SendMessage(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

 private:
  HWND window_;
};

bool closeGreyed(HWND window) {
  const UINT state = GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  return state != 0xFFFFFFFF && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

QAction* closeAction(QMdiSubWindow* sub) {
  QMenu* menu = sub->systemMenu();
  if (!menu) return nullptr;
  for (QAction* action : menu->actions())
    if (action->shortcut() == QKeySequence(QKeySequence::Close)) return action;
  // Qt puts Close last.
  const QList<QAction*> actions = menu->actions();
  return actions.isEmpty() ? nullptr : actions.back();
}

}  // namespace

MdiClientPresenter::MdiClientPresenter(HWND handle) : WidgetPresenter(handle) {
  area_ = new QMdiArea;
  area_->setBackground(QBrush(QColor(128, 128, 128)));
  // Children that do not fit (after Tile, say) scroll; they never grow the frame.
  area_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  if (Window* frame = Find(window().parent))
    if (auto* presenter = dynamic_cast<FramePresenter*>(frame->presenter.get()))
      presenter->setMdiArea(area_);
  QObject::connect(area_, &QMdiArea::subWindowActivated, area_, [handle](QMdiSubWindow* sub) {
    auto* child = dynamic_cast<MdiChildWindow*>(sub);
    if (!child || !Find(child->handle())) return;
    if (reinterpret_cast<HWND>(SendMessage(handle, WM_MDIGETACTIVE, 0, 0)) != child->handle())
      SendMessage(handle, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->handle()), 0);
  });
}

MdiClientPresenter::~MdiClientPresenter() { Discard(area_); }

QWidget* MdiClientPresenter::clientWidget() const { return area_; }

bool MdiClientPresenter::arrange(UINT message) {
  if (!area_) return false;
  if (message == WM_MDITILE) area_->tileSubWindows();
  if (message == WM_MDICASCADE) area_->cascadeSubWindows();
  // Arranging icons: Qt keeps minimised subwindows in a row of its own already.
  return true;
}

MdiChildPresenter::MdiChildPresenter(HWND handle, QMdiArea* area)
    : WidgetPresenter(handle), area_(area) {
  const Window& w = window();
  sub_ = new MdiChildWindow(handle);
  surface_ = new SurfaceWidget(handle, nullptr);
  sub_->setWidget(surface_);
  area_->addSubWindow(sub_);
  sub_->setWindowTitle(Text(w.text));
  sub_->setGeometry(w.placement);
  const POINT min = MinTrackSize(handle);
  if (min.x > 0 || min.y > 0) sub_->setMinimumSize(min.x, min.y);
  WatchPlacement(sub_, handle);
  systemMenuChanged();
  visibilityChanged();
}

MdiChildPresenter::~MdiChildPresenter() {
  if (area_ && sub_) area_->removeSubWindow(sub_);
  Discard(sub_);
}

QWidget* MdiChildPresenter::clientWidget() const { return surface_; }

void MdiChildPresenter::surfaceChanged(const QRect& area) {
  if (surface_) surface_->update(area);
}

void MdiChildPresenter::textChanged() {
  if (sub_) sub_->setWindowTitle(Text(window().text));
}

void MdiChildPresenter::placementChanged() {
  if (sub_ && sub_->geometry() != window().placement) sub_->setGeometry(window().placement);
}

void MdiChildPresenter::visibilityChanged() {
  if (sub_) sub_->setVisible(window().visible());
}

void MdiChildPresenter::systemMenuChanged() {
  if (!sub_) return;
  const bool closable = !closeGreyed(window_);
  if (QAction* close = closeAction(sub_)) close->setEnabled(closable);
  // Spelled out in full: with CustomizeWindowHint only the hints named appear.
  // Qt draws the Close button with the system menu, so a child that cannot be
  // closed shows neither; its minimise and maximise buttons stay.
  Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
  flags.setFlag(Qt::WindowCloseButtonHint, closable);
  flags.setFlag(Qt::WindowSystemMenuHint, closable);
  if (flags != sub_->windowFlags()) {
    const bool shown = sub_->isVisible();
    sub_->setWindowFlags(flags);
    if (shown) sub_->show();
  }
}

void MdiChildPresenter::activated() {
  if (area_ && sub_ && area_->activeSubWindow() != sub_) area_->setActiveSubWindow(sub_);
}

}  // namespace user::qt
