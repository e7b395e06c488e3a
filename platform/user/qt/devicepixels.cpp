#include "platform/user/qt/devicepixels.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace user::qt {
namespace {

// Replies of libxcb are malloc'd.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
Owned<Reply> owned(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

xcb_connection_t* connectionOfX11() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// A window of this program on the X server, with its scale factor.
struct X11Window {
  xcb_connection_t* connection;
  xcb_window_t id;
  qreal scale;
};

std::optional<X11Window> onX11(const QWidget& window) {
  xcb_connection_t* connection = connectionOfX11();
  const QWindow* handle = window.windowHandle();
  if (!connection || !handle || !window.internalWinId()) return std::nullopt;
  return X11Window{connection, static_cast<xcb_window_t>(window.internalWinId()),
                   handle->devicePixelRatio()};
}

// The property's 32-bit values, up to `count`; empty when it is not set.
std::vector<std::uint32_t> property32(const X11Window& w, xcb_atom_t property, xcb_atom_t type,
                                      std::uint32_t count) {
  const auto reply = owned(xcb_get_property_reply(
      w.connection, xcb_get_property(w.connection, 0, w.id, property, type, 0, count), nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
  return std::vector<std::uint32_t>(values, values + length);
}

xcb_atom_t atomNamed(const X11Window& w, const char* name) {
  const auto reply = owned(xcb_intern_atom_reply(
      w.connection,
      xcb_intern_atom(w.connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Where the window manager tells its decoration; one connection for the program.
xcb_atom_t frameExtentsAtom(const X11Window& w) {
  static const xcb_atom_t atom = atomNamed(w, "_NET_FRAME_EXTENTS");
  return atom;
}

// What the window manager puts around the window: left, right, top, bottom.
std::optional<QMargins> decorationOf(const X11Window& w) {
  const xcb_atom_t extents = frameExtentsAtom(w);
  if (extents == XCB_ATOM_NONE) return std::nullopt;
  const std::vector<std::uint32_t> told = property32(w, extents, XCB_ATOM_CARDINAL, 4);
  if (told.size() != 4) return std::nullopt;
  return QMargins(static_cast<int>(told[0]), static_cast<int>(told[2]), static_cast<int>(told[1]),
                  static_cast<int>(told[3]));
}

int toDevice(int logical, qreal scale) { return static_cast<int>(std::lround(logical * scale)); }
int toLogical(int device, qreal scale) { return static_cast<int>(std::lround(device / scale)); }

// Edge by edge, so that rectangles that meet in logical pixels meet in device ones.
QRect toDevice(const QRect& r, qreal scale) {
  const QPoint topLeft(toDevice(r.left(), scale), toDevice(r.top(), scale));
  const QPoint end(toDevice(r.left() + r.width(), scale), toDevice(r.top() + r.height(), scale));
  return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QRect toLogical(const QRect& r, qreal scale) {
  const QPoint topLeft(toLogical(r.left(), scale), toLogical(r.top(), scale));
  const QPoint end(toLogical(r.left() + r.width(), scale), toLogical(r.top() + r.height(), scale));
  return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

// WM_SIZE_HINTS (ICCCM 4.1.2.3): the fields and flags used here.
namespace hints {
constexpr std::size_t count = 18;
constexpr std::size_t flags = 0, x = 1, y = 2, width = 3, height = 4, widthStep = 9,
                      heightStep = 10, gravity = 17;
constexpr std::uint32_t steps = 1u << 6;
constexpr std::uint32_t hasGravity = 1u << 9;
constexpr std::uint32_t northWest = 1, staticGravity = 10;
}  // namespace hints

// Whether the window manager tells its decoration (EWMH _NET_SUPPORTED).
bool toldDecoration(const X11Window& w) {
  const auto geometry =
      owned(xcb_get_geometry_reply(w.connection, xcb_get_geometry(w.connection, w.id), nullptr));
  const xcb_atom_t supported = atomNamed(w, "_NET_SUPPORTED");
  if (!geometry || supported == XCB_ATOM_NONE) return false;
  const X11Window root{w.connection, geometry->root, w.scale};
  for (const std::uint32_t atom : property32(root, supported, XCB_ATOM_ATOM, 1024))
    if (atom == frameExtentsAtom(w)) return true;
  return false;
}

// Qt's own hints: sizes in steps, which no placement of ours asks for.
bool inSteps(const X11Window& w) {
  const std::vector<std::uint32_t> told =
      property32(w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, hints::count);
  return !told.empty() && (told[hints::flags] & hints::steps) != 0;
}

}  // namespace

DevicePixelPlacement::DevicePixelPlacement(QWidget* window, Wanted wanted, Placed placed)
    : QObject(window), window_(window), wanted_(std::move(wanted)), placed_(std::move(placed)) {
  arrivalPatience_.setSingleShot(true);
  arrivalPatience_.setInterval(1000);
  connect(&arrivalPatience_, &QTimer::timeout, this, [this] {
    arriving_.reset();
    reportSoon();
  });
  if (connectionOfX11()) QCoreApplication::instance()->installNativeEventFilter(this);
}

DevicePixelPlacement::~DevicePixelPlacement() {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeNativeEventFilter(this);
}

bool DevicePixelPlacement::inCharge() {
  const QWidget* window = window_;
  if (!window) return false;
  if (!inCharge_) {
    const std::optional<X11Window> w = onX11(*window);
    if (!w) return false;  // not yet, or never, on an X server
    inCharge_ = toldDecoration(*w);
  }
  return *inCharge_;
}

bool DevicePixelPlacement::ready() {
  if (!inCharge()) return false;
  if (!decoration_) decoration_ = decorationOf(*onX11(*window_.data()));
  return decoration_.has_value();
}

bool DevicePixelPlacement::normal() const {
  const QWidget* window = window_;
  return window && (window->windowState() &
                    (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
}

bool DevicePixelPlacement::place(const QRect& outer) {
  if (!ready()) return false;
  const X11Window w = *onX11(*window_.data());
  const QRect device = toDevice(outer, w.scale);
  const QRect client = device.marginsRemoved(*decoration_);
  if (client.isEmpty()) return false;

  std::vector<std::uint32_t> sizeHints =
      property32(w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, hints::count);
  sizeHints.resize(hints::count, 0);
  const std::uint32_t gravity =
      (sizeHints[hints::flags] & hints::hasGravity) ? sizeHints[hints::gravity] : hints::northWest;
  // Static gravity places the window itself, north-west its decoration.
  QPoint at;
  if (gravity == hints::staticGravity)
    at = client.topLeft();
  else if (gravity == hints::northWest)
    at = device.topLeft();
  else
    return false;

  // Sized in single device pixels, not in the steps Qt asks for.
  sizeHints[hints::flags] &= ~hints::steps;
  sizeHints[hints::widthStep] = sizeHints[hints::heightStep] = 1;
  sizeHints[hints::x] = static_cast<std::uint32_t>(at.x());
  sizeHints[hints::y] = static_cast<std::uint32_t>(at.y());
  sizeHints[hints::width] = static_cast<std::uint32_t>(client.width());
  sizeHints[hints::height] = static_cast<std::uint32_t>(client.height());
  xcb_change_property(w.connection, XCB_PROP_MODE_REPLACE, w.id, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, hints::count, sizeHints.data());

  const std::array<std::uint32_t, 4> values{
      static_cast<std::uint32_t>(at.x()), static_cast<std::uint32_t>(at.y()),
      static_cast<std::uint32_t>(client.width()), static_cast<std::uint32_t>(client.height())};
  xcb_configure_window(w.connection, w.id,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values.data());
  xcb_flush(w.connection);
  arriving_ = device;
  arrivalPatience_.start();
  return true;
}

std::optional<QRect> DevicePixelPlacement::outerInDevicePixels() {
  if (!ready()) return std::nullopt;
  const X11Window w = *onX11(*window_.data());
  const auto geometry =
      owned(xcb_get_geometry_reply(w.connection, xcb_get_geometry(w.connection, w.id), nullptr));
  if (!geometry) return std::nullopt;
  const auto onRoot = owned(xcb_translate_coordinates_reply(
      w.connection, xcb_translate_coordinates(w.connection, w.id, geometry->root, 0, 0), nullptr));
  if (!onRoot) return std::nullopt;
  const QRect client(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
  return client.marginsAdded(*decoration_);
}

std::optional<QRect> DevicePixelPlacement::outer() {
  const std::optional<QRect> device = outerInDevicePixels();
  if (!device) return std::nullopt;
  return toLogical(*device, onX11(*window_.data())->scale);
}

void DevicePixelPlacement::placeWanted() {
  if (normal()) static_cast<void>(place(wanted_()));
}

// Once the events of this turn are handled: a move and a resize come apart.
void DevicePixelPlacement::reportSoon() {
  if (reportScheduled_) return;
  reportScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    reportScheduled_ = false;
    report();
  });
}

void DevicePixelPlacement::report() {
  const std::optional<QRect> device = outerInDevicePixels();
  if (!device) return;
  if (arriving_) {
    if (*device != *arriving_) return;
    arriving_.reset();
    arrivalPatience_.stop();
  }
  placed_(toLogical(*device, onX11(*window_.data())->scale));
}

bool DevicePixelPlacement::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  const QWidget* window = window_;
  if (type != "xcb_generic_event_t" || !window || !window->internalWinId()) return false;
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (changed->window != id || !inCharge()) break;
      const X11Window w = *onX11(*window);
      if (changed->atom == frameExtentsAtom(w)) {
        decoration_ = decorationOf(w);
        placeWanted();
      } else if (changed->atom == XCB_ATOM_WM_NORMAL_HINTS && decoration_ && inSteps(w)) {
        placeWanted();  // Qt asked for its steps again, and the window manager obeys
      }
      break;
    }
    case XCB_MAP_NOTIFY:
      // Managed by now: a placement asked for while the window manager took the
      // window on may have met the hints Qt gave at first.
      if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == id && ready())
        placeWanted();
      break;
    case XCB_CONFIGURE_NOTIFY:
      if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == id) reportSoon();
      break;
    default: break;
  }
  return false;  // Qt handles the event as ever
}

}  // namespace user::qt
