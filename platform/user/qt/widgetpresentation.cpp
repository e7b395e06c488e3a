#include "platform/user/qt/widgetpresentation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMessageBox>

#include "platform/user/headless.h"
#include "platform/user/menu.h"
#include "platform/user/qt/presenters.h"
#include "platform/user/user.h"

namespace user::qt {
namespace {

QMessageBox::Icon boxIcon(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons boxButtons(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

int boxResult(int button) {
  switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
  }
}

std::unique_ptr<WindowPresenter> presenterFor(HWND handle) {
  const Window& w = *Find(handle);
  QWidget* parent = ClientWidgetOf(w.parent);
  if (w.control == Control::mdiClient) return std::make_unique<MdiClientPresenter>(handle);
  if (w.control != Control::none) {
    if (!parent) return nullptr;  // a control nobody can see
    return std::make_unique<ControlPresenter>(handle, parent);
  }
  if (w.style & WS_CHILD) {
    if (auto* area = qobject_cast<QMdiArea*>(parent))
      return std::make_unique<MdiChildPresenter>(handle, area);
    if (!parent) return nullptr;
    return std::make_unique<ChildPresenter>(handle, parent);
  }
  if (w.style & WS_POPUP) return std::make_unique<DialogPresenter>(handle, parent);
  return std::make_unique<FramePresenter>(handle);
}

}  // namespace

WidgetPresentation::WidgetPresentation() { qApp->installEventFilter(&focusShownAfterKeys_); }

WidgetPresentation::~WidgetPresentation() {
  if (qApp) qApp->removeEventFilter(&focusShownAfterKeys_);
  for (auto& [key, timer] : timers_) delete timer.data();
  if (busy_) QGuiApplication::restoreOverrideCursor();
}

std::unique_ptr<WindowPresenter> WidgetPresentation::present(HWND window) {
  return Find(window) ? presenterFor(window) : nullptr;
}

void WidgetPresentation::workPending() {
  if (workScheduled_) return;
  workScheduled_ = true;
  QMetaObject::invokeMethod(
      qApp,
      [this] {
        workScheduled_ = false;
        RunPending();
      },
      Qt::QueuedConnection);
}

void WidgetPresentation::quit(int exitCode) { QCoreApplication::exit(exitCode); }

void WidgetPresentation::armTimer(HWND window, UINT id, WORD periodMs) {
  QPointer<QTimer>& timer = timers_[{window, id}];
  if (!timer) {
    timer = new QTimer;
    // A precise timer, so that the run keeps its pace: one tick per period and
    // never a backlog. A period of 0 fires whenever the event loop has handled
    // what was waiting, so input and painting go on between ticks.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, window, id, self = timer] {
      if (self->interval() == 0)
        deliverWhileIdle(window, id, self);
      else
        DeliverTimer(window, id);
    });
  }
  timer->start(periodMs);
}

// A turn of Qt's event loop costs about as much as a small tick, so a timer of
// period 0 ticks again and again within one turn: for up to a millisecond and
// only while nothing else of the program waits, so the windows still answer
// the user at once. Each tick is still one timer message.
void WidgetPresentation::deliverWhileIdle(HWND window, UINT id, QPointer<QTimer> timer) {
  constexpr qint64 sliceNs = 1'000'000;
  QElapsedTimer slice;
  slice.start();
  auto stillDue = [&] {
    const auto armed = timers_.find({window, id});
    return timer && armed != timers_.end() && armed->second == timer && timer->isActive() &&
           timer->interval() == 0 && !workScheduled_ && !QuitRequested() &&
           slice.nsecsElapsed() < sliceNs;
  };
  do {
    DeliverTimer(window, id);
  } while (stillDue());
}

void WidgetPresentation::disarmTimer(HWND window, UINT id) {
  const auto found = timers_.find({window, id});
  if (found == timers_.end()) return;
  if (QTimer* timer = found->second) {
    timer->stop();
    timer->deleteLater();  // it may be the one whose tick is running
  }
  timers_.erase(found);
}

void WidgetPresentation::showCursor(const Cursor& cursor) {
  const bool busy = cursor.shape == CursorShape::wait;
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

WidgetPresentation::ArrowWhileModal::ArrowWhileModal(bool busy) : busy_(busy) {
  if (busy_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

WidgetPresentation::ArrowWhileModal::~ArrowWhileModal() {
  if (busy_) QGuiApplication::restoreOverrideCursor();
}

int WidgetPresentation::showMessageBox(HWND owner, const std::string& text,
                                       const std::string& caption, UINT style) {
  QWidget* parent = ClientWidgetOf(owner);
  QMessageBox box(boxIcon(style), Text(caption), Text(text), boxButtons(style),
                  parent ? parent->window() : nullptr);
  // Task and system modal boxes block the whole program, an application modal
  // one its owner's window.
  box.setWindowModality((style & MB_MODEMASK) != MB_APPLMODAL || !parent ? Qt::ApplicationModal
                                                                         : Qt::WindowModal);
  if (style & MB_SYSTEMMODAL) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  const ArrowWhileModal arrow(busy_);
  return boxResult(box.exec());
}

void WidgetPresentation::runModal(HWND dialog) {
  Window* window = Find(dialog);
  auto* presenter = window ? dynamic_cast<DialogPresenter*>(window->presenter.get()) : nullptr;
  if (presenter) {
    const ArrowWhileModal arrow(busy_);
    presenter->exec();
  } else {
    EndDialog(dialog, IDCANCEL);  // nothing to show it with
  }
}

void WidgetPresentation::runLoop() {
  if (QuitRequested()) return;
  QApplication::exec();
}

}  // namespace user::qt
