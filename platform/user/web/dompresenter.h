#pragma once
// What the page shows of one window: its element, brought up to date at the
// next frame with whatever changed since the last.

#include "platform/gdi/geometry.h"
#include "platform/user/window.h"

namespace user::web {

class WebPresentation;

class DomPresenter final : public WindowPresenter {
 public:
  DomPresenter(HWND window, WebPresentation& presentation);
  ~DomPresenter() override;
  DomPresenter(const DomPresenter&) = delete;
  DomPresenter& operator=(const DomPresenter&) = delete;

  void surfaceChanged(const gdi::Rect& area) override;
  void textChanged() override { mark(text); }
  void placementChanged() override;
  void visibilityChanged() override { mark(visibility); }
  void enabledChanged() override { mark(enabled); }
  void systemMenuChanged() override { mark(systemMenu); }
  void descriptionChanged() override { mark(description); }
  void menuChanged() override { mark(menu); }
  void activated() override { mark(activation); }

  // Shows what changed.
  void flush();

 private:
  enum Change : unsigned {
    text = 1,
    placement = 2,
    visibility = 4,
    enabled = 8,
    systemMenu = 16,
    description = 32,
    menu = 64,
    activation = 128,
    surface = 256,
  };
  void mark(Change change);
  void showPlacement(const Window& window) const;
  void showSurface(const Window& window);

  HWND window_;
  WebPresentation& presentation_;
  unsigned pending_ = 0;
  gdi::Rect dirty_;  // of the surface, in its pixels
};

}  // namespace user::web
