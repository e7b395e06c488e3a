#include <QEvent>

#include "platform/user/headless.h"
#include "platform/user/qt/presenters.h"
#include "platform/user/qt/widgets.h"

namespace user::qt {

QWidget* ClientWidgetOf(HWND handle) {
  Window* window = Find(handle);
  auto* presenter = window ? dynamic_cast<WidgetPresenter*>(window->presenter.get()) : nullptr;
  return presenter ? presenter->clientWidget() : nullptr;
}

QWidget* WidgetOf(HWND handle) {
  Window* window = Find(handle);
  auto* presenter = window ? dynamic_cast<WidgetPresenter*>(window->presenter.get()) : nullptr;
  return presenter ? presenter->outerWidget() : nullptr;
}

void WidgetPresenter::descriptionChanged() {
  if (QWidget* shown = outerWidget()) shown->setAccessibleDescription(Text(window().description));
}

void Discard(QWidget* widget) {
  if (!widget) return;
  widget->hide();
  widget->deleteLater();
}

namespace {

class PlacementWatcher : public QObject {
 public:
  PlacementWatcher(QWidget* widget, HWND window) : QObject(widget), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
      WindowPlaced(window_, fromQRect(static_cast<QWidget*>(watched)->geometry()));
    return false;
  }

 private:
  HWND window_;
};

}  // namespace

void WatchPlacement(QWidget* widget, HWND window) {
  widget->installEventFilter(new PlacementWatcher(widget, window));
}

}  // namespace user::qt
