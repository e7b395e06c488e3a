#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "platform/user/headless.h"
#include "platform/user/qt/keyboard.h"
#include "platform/user/qt/presenters.h"
#include "platform/user/qt/surfacewidget.h"
#include "platform/user/user.h"

namespace user::qt {
namespace {

// A font that fits the cells of the fixed system font (16 pixels a line).
QFont controlFont() {
  QFont font;
  font.setPixelSize(12);
  return font;
}

// A static text lies on its window's own background, the class brush the
// window paints (white), not on the desktop theme's: it is drawn in the
// platform's colours for text on a window, black and, disabled, grey.
QPalette staticTextColours(QPalette palette) {
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
  return palette;
}

Qt::Alignment staticAlignment(DWORD style) {
  switch (style & 0x3) {
    case SS_CENTER: return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT: return Qt::AlignRight | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
  }
}

QWidget* makeControl(const Window& w, QWidget* parent) {
  switch (w.control) {
    case Control::staticText: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(staticAlignment(w.style));
      label->setPalette(staticTextColours(label->palette()));
      return label;
    }
    case Control::edit: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame((w.style & WS_BORDER) != 0);
      return edit;
    }
    case Control::button: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      button->setDefault((w.style & 0xF) == BS_DEFPUSHBUTTON);
      return button;
    }
    default: return nullptr;
  }
}

// The static text made just before `control` among its window's children, the
// label assistive technology names a field by, as the platform's does; or null.
const Window* labelBefore(HWND control) {
  const Window* parent = Find(GetParent(control));
  if (!parent) return nullptr;
  const auto at = std::find(parent->children.begin(), parent->children.end(), control);
  if (at == parent->children.begin() || at == parent->children.end()) return nullptr;
  const Window* before = Find(*(at - 1));
  return before && before->control == Control::staticText ? before : nullptr;
}

// The edit field made just after the static text `label`, which it names; or null.
HWND fieldAfter(HWND label) {
  const Window* parent = Find(GetParent(label));
  if (!parent) return nullptr;
  const auto at = std::find(parent->children.begin(), parent->children.end(), label);
  if (at == parent->children.end() || at + 1 == parent->children.end()) return nullptr;
  const Window* after = Find(*(at + 1));
  return after && after->control == Control::edit ? *(at + 1) : nullptr;
}

void nameByLabel(QWidget& field, HWND handle) {
  const Window* label = labelBefore(handle);
  field.setAccessibleName(label ? Text(label->text) : QString());
}

// The longest prefix of text that the edit accepts: at most `limit` bytes of
// UTF-8, and without automatic scrolling, no wider than the field.
QString accepted(const QString& text, int limit, const QLineEdit& edit, bool autoScroll) {
  QString kept = text;
  const int room = edit.contentsRect().width() - 4;
  while (!kept.isEmpty() && ((limit > 0 && kept.toUtf8().size() > limit) ||
                             (!autoScroll && edit.fontMetrics().horizontalAdvance(kept) > room)))
    kept.chop(1);
  return kept;
}

}  // namespace

ControlPresenter::ControlPresenter(HWND handle, QWidget* parent) : WidgetPresenter(handle) {
  const Window& w = window();
  widget_ = makeControl(w, parent);
  widget_->setFont(controlFont());
  // A static text never takes the focus; a control without a tab stop takes
  // it from a click only.
  if (w.control == Control::staticText)
    widget_->setFocusPolicy(Qt::NoFocus);
  else
    widget_->setFocusPolicy((w.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  widget_->installEventFilter(new WindowKeys(widget_, handle));
  if (qobject_cast<QLabel*>(widget_))
    labelPacer_ = std::make_unique<RefreshPacer>([this] { showText(); });
  if (auto* edit = qobject_cast<QLineEdit*>(widget_)) {
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [this](const QString& text) { edited(text); });
    nameByLabel(*edit, handle);
  }
  if (auto* button = qobject_cast<QPushButton*>(widget_))
    QObject::connect(button, &QPushButton::clicked, button,
                     [handle] { SendMessage(handle, BM_CLICK, 0, 0); });
  showText();
  placementChanged();
  enabledChanged();
  visibilityChanged();
}

ControlPresenter::~ControlPresenter() { Discard(widget_); }

void ControlPresenter::textChanged() {
  // A static text may change with every event of a run: laying out and
  // shaping its text anew costs more than the event, so it is shown paced.
  if (labelPacer_ && widget_)
    labelPacer_->changed(*widget_);
  else
    showText();
}

void ControlPresenter::showText() {
  const Window& w = window();
  const QString text = Text(w.text);
  showing_ = true;
  if (auto* label = qobject_cast<QLabel*>(widget_)) {
    label->setText(text);
    if (HWND field = fieldAfter(window_))
      if (QWidget* named = ClientWidgetOf(field)) nameByLabel(*named, field);
  }
  if (auto* button = qobject_cast<QPushButton*>(widget_)) button->setText(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget_)) {
    edit->setMaxLength(w.textLimit > 0 ? w.textLimit : 32767);
    if (edit->text() != text) edit->setText(text);
  }
  showing_ = false;
}

void ControlPresenter::edited(const QString& text) {
  if (showing_) return;
  auto* edit = qobject_cast<QLineEdit*>(widget_);
  Window& w = window();
  const QString kept = accepted(text, w.textLimit, *edit, (w.style & ES_AUTOHSCROLL) != 0);
  if (kept != text) {
    showing_ = true;
    edit->setText(kept);
    showing_ = false;
  }
  // What the user types is the window's text, as WM_GETTEXT answers it.
  w.text = kept.toStdString();
}

void ControlPresenter::placementChanged() {
  if (widget_) widget_->setGeometry(toQRect(window().placement));
}

void ControlPresenter::visibilityChanged() {
  if (QWidget* widget = widget_) widget->setVisible(window().visible());
}

void ControlPresenter::enabledChanged() {
  if (widget_) widget_->setEnabled(window().enabled());
}

ChildPresenter::ChildPresenter(HWND handle, QWidget* parent) : WidgetPresenter(handle) {
  surface_ = new SurfaceWidget(handle, parent);
  placementChanged();
  visibilityChanged();
}

ChildPresenter::~ChildPresenter() { Discard(surface_); }

QWidget* ChildPresenter::clientWidget() const { return surface_; }

void ChildPresenter::surfaceChanged(const gdi::Rect& area) {
  if (surface_) surface_->surfaceChanged(area);
}

void ChildPresenter::placementChanged() {
  // The widget is the client area: the placement less the window's border.
  if (!surface_) return;
  const Window& w = window();
  RECT client;
  GetClientRect(window_, &client);
  const int border = (w.placement.width() - client.right) / 2;
  const int top = w.placement.height() - client.bottom - border;
  surface_->setGeometry(w.placement.left + border, w.placement.top + top, client.right,
                        client.bottom);
}

void ChildPresenter::visibilityChanged() {
  if (SurfaceWidget* surface = surface_) surface->setVisible(window().visible());
}

}  // namespace user::qt
