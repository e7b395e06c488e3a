#pragma once
// A top-level window's outer rectangle, the window manager's decoration
// included, placed and kept in the X server's device pixels.
//
// Qt places windows in logical pixels. On a screen scaled by a fraction the
// decoration is whole device pixels and the window inside it whole logical
// ones, and the sum misses the outer rectangle by a device pixel; Qt also asks
// the window manager to size the window in steps of its scale factor rounded
// (two device pixels at 1.5), so no logical size could hit it. Here the window
// is sized in single device pixels and placed so that its outer rectangle is
// the logical one scaled, edge by edge; whenever Qt asks for its steps again,
// the window is placed anew.
//
// Only on X11, once the window manager has told its decoration
// (_NET_FRAME_EXTENTS); until then, and elsewhere, it is not ready and Qt's
// own placement in logical pixels stands.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace user::qt {

class DevicePixelPlacement final : public QObject, public QAbstractNativeEventFilter {
 public:
  // Where the window's outer rectangle belongs, in logical pixels.
  using Wanted = std::function<QRect()>;
  // Told the outer rectangle, in logical pixels, after the window system moved
  // or sized the window.
  using Placed = std::function<void(const QRect&)>;

  // Lives as long as `window`, a top-level widget.
  DevicePixelPlacement(QWidget* window, Wanted wanted, Placed placed);
  ~DevicePixelPlacement() override;
  DevicePixelPlacement(const DevicePixelPlacement&) = delete;
  DevicePixelPlacement& operator=(const DevicePixelPlacement&) = delete;

  // On X11 under a window manager that tells its decoration; from the
  // window's creation on, it alone places and reports the window.
  [[nodiscard]] bool inCharge();
  // In charge, and the window framed with its decoration told.
  [[nodiscard]] bool ready();
  // Places the outer rectangle at `outer` (logical pixels); false where it cannot.
  bool place(const QRect& outer);
  // The outer rectangle in logical pixels, each edge the device pixel edge
  // scaled back; nothing where it cannot be told.
  [[nodiscard]] std::optional<QRect> outer();

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  [[nodiscard]] bool normal() const;
  [[nodiscard]] std::optional<QRect> outerInDevicePixels();
  void placeWanted();
  void reportSoon();
  void report();

  QPointer<QWidget> window_;
  Wanted wanted_;
  Placed placed_;
  std::optional<bool> inCharge_;        // known once the window exists
  std::optional<QMargins> decoration_;  // device pixels, as the window manager told it
  // Where a placement of ours is on its way to, in device pixels: until it is
  // there, or for a second at most, what the window manager does in between
  // (sizing the window in Qt's steps) is not reported.
  std::optional<QRect> arriving_;
  QTimer arrivalPatience_;
  bool reportScheduled_ = false;
};

}  // namespace user::qt
