#pragma once
// One presenter per kind of window: a top-level frame (QMainWindow), the MDI
// client (QMdiArea), an MDI child (QMdiSubWindow), a plain child window, a
// control (QLabel, QLineEdit, QPushButton) and a modal dialog (QDialog). Each
// keeps its widgets in step with the window it shows; none decides anything the
// window procedure decides (closing, for one, always asks WM_SYSCOMMAND).

#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/crt/fatal.h"
#include "platform/user/qt/conversions.h"
#include "platform/user/qt/refreshpacer.h"
#include "platform/user/window.h"

namespace user::qt {

class SurfaceWidget;
class DevicePixelPlacement;

class WidgetPresenter : public WindowPresenter {
 public:
  explicit WidgetPresenter(HWND window) : window_(window) {}
  // Where the widgets of child windows go (client coordinates).
  [[nodiscard]] virtual QWidget* clientWidget() const = 0;
  // The widget that shows the whole window.
  [[nodiscard]] virtual QWidget* outerWidget() const { return clientWidget(); }
  void descriptionChanged() override;

 protected:
  // A presenter lives no longer than its window.
  [[nodiscard]] Window& window() const {
    Window* shown = Find(window_);
    ASSERT_HERE(shown);
    return *shown;
  }
  HWND window_;
};

// The client widget of a presented window, or null.
[[nodiscard]] QWidget* ClientWidgetOf(HWND window);
[[nodiscard]] inline QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
// Hides a widget and deletes it once control is back in the event loop, so that
// a window may be destroyed from inside its own widget's event handlers.
void Discard(QWidget* widget);
// Keeps the window's placement in step with where Qt puts the widget.
void WatchPlacement(QWidget* widget, HWND window);

class FramePresenter final : public WidgetPresenter {
 public:
  explicit FramePresenter(HWND window);
  ~FramePresenter() override;
  [[nodiscard]] QWidget* clientWidget() const override;
  void surfaceChanged(const gdi::Rect& area) override;
  void textChanged() override;
  void placementChanged() override;
  void visibilityChanged() override;
  void menuChanged() override;
  // The MDI client takes the place of the frame's own surface.
  void setMdiArea(QMdiArea* area);
  [[nodiscard]] QWidget* outerWidget() const override { return frame_; }

 private:
  void rebuildMenu();
  // Where the frame's outer rectangle lies now, in logical pixels.
  [[nodiscard]] QRect outer() const;
  QPointer<QMainWindow> frame_;
  QPointer<SurfaceWidget> surface_;
  QPointer<DevicePixelPlacement> devicePixels_;
  bool menuRebuildScheduled_ = false;
};

class MdiClientPresenter final : public WidgetPresenter {
 public:
  explicit MdiClientPresenter(HWND window);
  ~MdiClientPresenter() override;
  [[nodiscard]] QWidget* clientWidget() const override;
  bool arrange(UINT message) override;

 private:
  QPointer<QMdiArea> area_;
};

class MdiChildPresenter final : public WidgetPresenter {
 public:
  MdiChildPresenter(HWND window, QMdiArea* area);
  ~MdiChildPresenter() override;
  [[nodiscard]] QWidget* clientWidget() const override;
  void surfaceChanged(const gdi::Rect& area) override;
  void textChanged() override;
  void placementChanged() override;
  void visibilityChanged() override;
  void systemMenuChanged() override;
  void activated() override;
  [[nodiscard]] QWidget* outerWidget() const override { return sub_; }

 private:
  // Maximised, the child's buttons in the frame's menu bar: Close as its system menu has it.
  void showMenuBarButtons();
  QPointer<QMdiArea> area_;
  QPointer<QMdiSubWindow> sub_;
  QPointer<SurfaceWidget> surface_;
  QPointer<QStyle> menuBarButtonsStyle_;
};

class ChildPresenter final : public WidgetPresenter {
 public:
  ChildPresenter(HWND window, QWidget* parent);
  ~ChildPresenter() override;
  [[nodiscard]] QWidget* clientWidget() const override;
  void surfaceChanged(const gdi::Rect& area) override;
  void placementChanged() override;
  void visibilityChanged() override;

 private:
  QPointer<SurfaceWidget> surface_;
};

class ControlPresenter final : public WidgetPresenter {
 public:
  ControlPresenter(HWND window, QWidget* parent);
  ~ControlPresenter() override;
  [[nodiscard]] QWidget* clientWidget() const override { return widget_; }
  void textChanged() override;
  void placementChanged() override;
  void visibilityChanged() override;
  void enabledChanged() override;

 private:
  void showText();
  void edited(const QString& text);
  QPointer<QWidget> widget_;
  bool showing_ = false;  // the widget's text is being set from the window's
  // Of a static text.
  std::unique_ptr<RefreshPacer> labelPacer_;
};

class DialogPresenter final : public WidgetPresenter {
 public:
  DialogPresenter(HWND window, QWidget* owner);
  ~DialogPresenter() override;
  [[nodiscard]] QWidget* clientWidget() const override;
  void surfaceChanged(const gdi::Rect& area) override;
  void textChanged() override;
  void dialogEnded(int result) override;
  [[nodiscard]] QWidget* outerWidget() const override { return dialog_; }
  // Shows the dialog and runs its modal loop until the dialog ends.
  void exec();

 private:
  QPointer<QDialog> dialog_;
  QPointer<SurfaceWidget> surface_;
};

}  // namespace user::qt
