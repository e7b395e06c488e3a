#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionTitleBar>
#include <cstring>
#include <optional>

#include "platform/user/headless.h"
#include "platform/user/qt/keyboard.h"
#include "platform/user/qt/presenters.h"
#include "platform/user/qt/surfacewidget.h"
#include "platform/user/user.h"

namespace user::qt {
namespace {

bool closeGreyed(HWND window) {
  const UINT state = GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  return state != 0xFFFFFFFF && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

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
  // The window knows whether the user minimised or maximised it.
  void changeEvent(QEvent* event) override {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
      WindowStateChanged(window_, isMinimized(), isMaximized());
  }

 private:
  HWND window_;
};

// Qt draws a subwindow's Close button whenever it has a system menu. A child
// whose Close is greyed keeps its system menu, with Close greyed in it, and
// shows no Close button, as on the platform.
class TitleBarStyle : public QProxyStyle {
 public:
  // Over the application's style, whichever it is.
  TitleBarStyle() : QProxyStyle(QApplication::style()->name()) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    if (control == CC_TitleBar && !closable(widget)) {
      QStyleOptionTitleBar without = *qstyleoption_cast<const QStyleOptionTitleBar*>(option);
      without.subControls &= ~SC_TitleBarCloseButton;
      QProxyStyle::drawComplexControl(control, &without, painter, widget);
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   const QPoint& position, const QWidget* widget) const override {
    const SubControl hit = QProxyStyle::hitTestComplexControl(control, option, position, widget);
    if (control == CC_TitleBar && hit == SC_TitleBarCloseButton && !closable(widget))
      return SC_TitleBarLabel;
    return hit;
  }

 private:
  static bool closable(const QWidget* widget) {
    const auto* child = dynamic_cast<const MdiChildWindow*>(widget);
    return !child || !closeGreyed(child->handle());
  }
};

QStyle* titleBarStyle() {
  static auto* style = new TitleBarStyle;  // lives as long as the program
  return style;
}

// A maximised child's Minimise, Restore and Close buttons go into the frame's
// menu bar, drawn by the style of their own widget: without Close while the
// child's Close is greyed, the other two as ever.
class MenuBarButtonsStyle : public QProxyStyle {
 public:
  // Over the application's style; belongs to the child's subwindow.
  MenuBarButtonsStyle(HWND window, QObject* owner)
      : QProxyStyle(QApplication::style()->name()), window_(window) {
    setParent(owner);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const Shown buttons(control, option, window_);
    QProxyStyle::drawComplexControl(control, buttons.option(), painter, widget);
  }
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   const QPoint& position, const QWidget* widget) const override {
    const Shown buttons(control, option, window_);
    return QProxyStyle::hitTestComplexControl(control, buttons.option(), position, widget);
  }
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    const Shown buttons(control, option, window_);
    return QProxyStyle::subControlRect(control, buttons.option(), part, widget);
  }
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(option);
    if (type != CT_MdiControls || !complex)
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    const Shown buttons(CC_MdiControls, complex, window_);
    return QProxyStyle::sizeFromContents(type, buttons.option(), size, widget);
  }

 private:
  // The buttons as the child has them: those asked for, less Close while it is greyed.
  class Shown {
   public:
    Shown(ComplexControl control, const QStyleOptionComplex* asked, HWND window) : asked_(asked) {
      if (control != CC_MdiControls || !asked || !Find(window) || !closeGreyed(window)) return;
      without_ = *asked;
      without_->subControls &= ~SC_MdiCloseButton;
    }
    [[nodiscard]] const QStyleOptionComplex* option() const {
      return without_ ? &*without_ : asked_;
    }

   private:
    const QStyleOptionComplex* asked_;
    std::optional<QStyleOptionComplex> without_;
  };
  HWND window_;
};

// The buttons of `sub` in its frame's menu bar, while it is maximised there.
QWidget* menuBarButtonsOf(QMdiSubWindow* sub) {
  if (!sub->isMaximized()) return nullptr;
  auto* main = qobject_cast<QMainWindow*>(sub->window());
  QMenuBar* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
  QWidget* buttons = bar ? bar->cornerWidget(Qt::TopRightCorner) : nullptr;
  // Qt's own class, which answers inherits() for nothing.
  const bool qtsButtons =
      buttons && std::strcmp(buttons->metaObject()->className(), "QMdi::ControllerWidget") == 0;
  return qtsButtons ? buttons : nullptr;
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
  if (message == WM_MDICASCADE) {
    // In stacking order: each child lies in front of the one before it and
    // one caption lower, so every caption stays readable and the active
    // child, on top, comes last.
    const QMdiArea::WindowOrder order = area_->activationOrder();
    area_->setActivationOrder(QMdiArea::StackingOrder);
    area_->cascadeSubWindows();
    area_->setActivationOrder(order);
  }
  // Arranging icons: Qt keeps minimised subwindows in a row of its own already.
  return true;
}

MdiChildPresenter::MdiChildPresenter(HWND handle, QMdiArea* area)
    : WidgetPresenter(handle), area_(area) {
  const Window& w = window();
  sub_ = new MdiChildWindow(handle);
  sub_->setStyle(titleBarStyle());
  surface_ = new SurfaceWidget(handle, nullptr);
  sub_->setWidget(surface_);
  area_->addSubWindow(sub_);
  sub_->setWindowTitle(Text(w.text));
  sub_->setGeometry(toQRect(w.placement));
  const POINT min = MinTrackSize(handle);
  if (min.x > 0 || min.y > 0) sub_->setMinimumSize(min.x, min.y);
  WatchPlacement(sub_, handle);
  sub_->installEventFilter(new WindowKeys(sub_, handle));
  menuBarButtonsStyle_ = new MenuBarButtonsStyle(handle, sub_);
  // Qt moves a child's buttons into the menu bar as it is maximised or,
  // maximised, activated; then it tells the state. The subwindow may outlive
  // this presenter a little (Discard), so the window is asked for it anew.
  QObject::connect(sub_, &QMdiSubWindow::windowStateChanged, sub_, [handle] {
    Window* window = Find(handle);
    if (auto* shown = window ? dynamic_cast<MdiChildPresenter*>(window->presenter.get()) : nullptr)
      shown->showMenuBarButtons();
  });
  systemMenuChanged();
  visibilityChanged();
}

MdiChildPresenter::~MdiChildPresenter() {
  if (area_ && sub_) area_->removeSubWindow(sub_);
  Discard(sub_);
}

QWidget* MdiChildPresenter::clientWidget() const { return surface_; }

void MdiChildPresenter::surfaceChanged(const gdi::Rect& area) {
  if (surface_) surface_->surfaceChanged(area);
}

void MdiChildPresenter::textChanged() {
  if (sub_) sub_->setWindowTitle(Text(window().text));
}

void MdiChildPresenter::placementChanged() {
  QMdiSubWindow* sub = sub_;
  const QRect placement = toQRect(window().placement);
  if (sub && sub->geometry() != placement) sub->setGeometry(placement);
}

void MdiChildPresenter::visibilityChanged() {
  if (!sub_) return;
  const Window& w = window();
  if (!w.visible())
    sub_->hide();
  else if (w.style & WS_MINIMIZE)
    sub_->showMinimized();
  else if (w.style & WS_MAXIMIZE)
    sub_->showMaximized();
  else if (sub_->isMinimized() || sub_->isMaximized())
    sub_->showNormal();
  else
    sub_->show();
}

void MdiChildPresenter::systemMenuChanged() {
  QMdiSubWindow* sub = sub_;
  if (!sub) return;
  const bool closable = !closeGreyed(window_);
  // Spelled out in full: with CustomizeWindowHint only the hints named appear.
  // The Close button goes with the system menu's Close (see TitleBarStyle).
  Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
  flags.setFlag(Qt::WindowCloseButtonHint, closable);
  if (flags != sub->windowFlags()) {
    const bool shown = sub->isVisible();
    sub->setWindowFlags(flags);
    if (shown) sub->show();
  }
  if (QAction* close = closeAction(sub)) close->setEnabled(closable);
  sub->update();  // the title bar, with or without its Close button
  showMenuBarButtons();
}

void MdiChildPresenter::showMenuBarButtons() {
  QMdiSubWindow* sub = sub_;
  QWidget* buttons = sub ? menuBarButtonsOf(sub) : nullptr;
  if (!buttons) return;
  if (buttons->style() != menuBarButtonsStyle_) buttons->setStyle(menuBarButtonsStyle_);
  // Laid out anew: with or without Close the buttons take another width.
  auto* bar = static_cast<QMenuBar*>(buttons->parentWidget());
  bar->setCornerWidget(buttons, Qt::TopRightCorner);
  buttons->update();
}

void MdiChildPresenter::activated() {
  if (area_ && sub_ && area_->activeSubWindow() != sub_) area_->setActiveSubWindow(sub_);
}

}  // namespace user::qt
