#include "platform/user/qt/refreshpacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <utility>
#include <vector>

namespace user::qt {
namespace {

// A whole number of milliseconds no shorter than the screen's refresh.
int refreshMs(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  const double hz = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
  return static_cast<int>(std::ceil(1000.0 / hz));
}

}  // namespace

// One for the application: the refreshes of every widget.
class RefreshClock : public QObject {
 public:
  explicit RefreshClock(QObject* application) : QObject(application) {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, [this] { refresh(); });
  }

  static RefreshClock& of() {
    static QPointer<RefreshClock> clock;
    if (!clock) clock = new RefreshClock(QCoreApplication::instance());
    return *clock;
  }
  static RefreshClock* ifAny() { return QCoreApplication::instance() ? &of() : nullptr; }

  // True when a change may be shown now: the last showing is a refresh or more
  // ago and none is due. Otherwise the next refresh is due at its time.
  bool showNow(const QWidget& widget) {
    if (due_.isActive()) return false;
    const qint64 refresh = refreshMs(widget);
    const qint64 since = sinceShown_.isValid() ? sinceShown_.elapsed() : refresh;
    if (since >= refresh) {
      sinceShown_.start();
      return true;
    }
    due_.start(static_cast<int>(refresh - since));
    return false;
  }
  void wait(RefreshPacer& pacer) { waiting_.push_back(&pacer); }
  void forget(const RefreshPacer& pacer) { std::erase(waiting_, &pacer); }

 private:
  void refresh() {
    sinceShown_.start();
    for (RefreshPacer* pacer : std::exchange(waiting_, {})) {
      pacer->waiting_ = false;
      pacer->show_();
    }
  }

  QElapsedTimer sinceShown_;
  QTimer due_;
  std::vector<RefreshPacer*> waiting_;
};

RefreshPacer::RefreshPacer(std::function<void()> show) : show_(std::move(show)) {}

RefreshPacer::~RefreshPacer() {
  if (!waiting_) return;
  if (RefreshClock* clock = RefreshClock::ifAny()) clock->forget(*this);
}

void RefreshPacer::changed(const QWidget& widget) {
  if (waiting_) return;  // shown with the others at the refresh
  RefreshClock& clock = RefreshClock::of();
  if (clock.showNow(widget)) {
    show_();
    return;
  }
  waiting_ = true;
  clock.wait(*this);
}

}  // namespace user::qt
