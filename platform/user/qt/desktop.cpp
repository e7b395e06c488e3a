#include "platform/user/qt/desktop.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/user/qt/widgetpresentation.h"

namespace user::qt {
namespace {

constexpr const char* withoutDisplay = "run formix-run --frames DIR to see the colony without one";
constexpr const char* displaySettings[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Control characters shown as \xNN: the message stays one line.
std::string printable(const std::string& text) {
  std::string shown;
  for (const char character : text) {
    const auto c = static_cast<unsigned char>(character);
    if (c < 0x20 || c == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    } else {
      shown += character;
    }
  }
  return shown;
}

// "the display cannot be opened (DISPLAY=:9): run formix-run ..."
std::string cannotOpen() {
  std::string named;
  for (const char* name : displaySettings) {
    if (!set(name)) continue;
    if (!named.empty()) named += ", ";
    named += std::string(name) + "=" + std::getenv(name);
  }
  return printable("the display cannot be opened (" + named + "): " + withoutDisplay);
}

// While Qt opens the display, its messages wait: a fatal one means the
// display cannot be had, and only the one line is said; otherwise they are
// told afterwards, word for word as they would have been.
struct OpeningDisplay {
  struct Message {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
  };
  static inline DisplayFailure failed;
  static inline std::vector<Message> held;
  static inline QtMessageHandler previous = nullptr;

  static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
      const std::string why = cannotOpen();
      if (failed)
        failed(why);
      else
        std::fprintf(stderr, "%s\n", why.c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
    auto copy = [](const char* s) { return std::string(s ? s : ""); };
    held.push_back(Message{type, copy(context.file), copy(context.function), copy(context.category),
                           context.line, text});
  }

  explicit OpeningDisplay(DisplayFailure onFailure) {
    failed = std::move(onFailure);
    previous = qInstallMessageHandler(&hold);
  }
  ~OpeningDisplay() {
    qInstallMessageHandler(previous);
    for (const Message& m : std::exchange(held, {})) {
      const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                       m.category.c_str());
      if (previous) previous(m.type, context, m.text);
    }
    failed = nullptr;
  }
};

}  // namespace

bool CanShowWindows(std::string& why) {
  for (const char* name : displaySettings)
    if (set(name)) return true;
  why = std::string("no display available (neither DISPLAY nor WAYLAND_DISPLAY is set): ") +
        withoutDisplay;
  return false;
}

Desktop::Desktop(int& argc, char** argv, DisplayFailure failed) {
  if (!QApplication::instance()) {
    const OpeningDisplay opening(std::move(failed));
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  // The program ends when it posts the quit message, not when Qt sees no window.
  QApplication::setQuitOnLastWindowClosed(false);
  presentation_ = std::make_unique<WidgetPresentation>();
  InstallPresentation(presentation_.get());
}

Desktop::~Desktop() {
  if (CurrentPresentation() == presentation_.get()) InstallPresentation(nullptr);
  // Widgets of windows destroyed last are still waiting to be deleted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace user::qt
