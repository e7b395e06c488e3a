#pragma once
// Shows the widgets' changes at most once per display refresh. A change that
// comes a refresh or more after the last showing is shown at once; the changes
// that follow sooner wait for the next refresh and are shown together then. A
// window that changes thousands of times a second (a run at a period of 0 ms)
// so spends its time on its work, not on painting what no screen can show.

#include <functional>

class QWidget;

namespace user::qt {

class RefreshPacer {
 public:
  // `show` puts what changed on the screen.
  explicit RefreshPacer(std::function<void()> show);
  ~RefreshPacer();
  RefreshPacer(const RefreshPacer&) = delete;
  RefreshPacer& operator=(const RefreshPacer&) = delete;

  // Something changed on `widget` (whose screen gives the refresh rate).
  void changed(const QWidget& widget);

 private:
  friend class RefreshClock;
  std::function<void()> show_;
  bool waiting_ = false;
};

}  // namespace user::qt
