#include <QDialog>
#include <QLineEdit>

#include "platform/user/qt/presenters.h"
#include "platform/user/qt/surfacewidget.h"
#include "platform/user/user.h"

namespace user::qt {
namespace {

// Escape, Enter without a default button and the title bar's Close become the
// dialog's own commands; only EndDialog ends it.
class DialogWindow : public QDialog {
 public:
  DialogWindow(HWND window, QWidget* owner) : QDialog(owner), window_(window) {}
  void accept() override { SendMessage(window_, WM_COMMAND, IDOK, 0); }
  void reject() override { SendMessage(window_, WM_COMMAND, IDCANCEL, 0); }

 private:
  HWND window_;
};

}  // namespace

DialogPresenter::DialogPresenter(HWND handle, QWidget* owner) : WidgetPresenter(handle) {
  const Window& w = window();
  dialog_ = new DialogWindow(handle, owner ? owner->window() : nullptr);
  dialog_->setWindowTitle(Text(w.text));
  surface_ = new SurfaceWidget(handle, dialog_);
  surface_->setGeometry(QRect(QPoint(0, 0), toQSize(w.clientSize())));
  dialog_->setFixedSize(toQSize(w.clientSize()));
}

DialogPresenter::~DialogPresenter() { Discard(dialog_); }

QWidget* DialogPresenter::clientWidget() const { return surface_; }

void DialogPresenter::surfaceChanged(const gdi::Rect& area) {
  if (surface_) surface_->surfaceChanged(area);
}

void DialogPresenter::textChanged() {
  if (dialog_) dialog_->setWindowTitle(Text(window().text));
}

void DialogPresenter::dialogEnded(int result) {
  if (QDialog* dialog = dialog_) dialog->done(result);
}

void DialogPresenter::exec() {
  QDialog* dialog = dialog_;
  if (!dialog) return;
  // As a dialog opens, its first edit field has the focus with its text selected.
  if (auto* edit = dialog->findChild<QLineEdit*>()) {
    edit->setFocus();
    edit->selectAll();
  }
  dialog->exec();
}

}  // namespace user::qt
