/*
 * Gathers the changes of one window as bits in pending_ and a rectangle in dirty_, and passes them
 * to the page's script in one go. The change callbacks end in mark, which enters the window in the
 * WebPresentation's list; that object's flush later calls the flush here, which sends the marked
 * aspects and clears the bits. Construction creates the page element and marks everything, so the
 * first flush describes the window in full. Destruction takes the window off the list and removes
 * its element.
 */
#include "platform/user/web/dompresenter.h"

#include "platform/user/headless.h"
#include "platform/user/menu.h"
#include "platform/user/paintwhenshown.h"
#include "platform/user/user.h"
#include "platform/user/web/dom.h"
#include "platform/user/web/webpresentation.h"
#include "platform/user/web/windowstates.h"

namespace user::web {
namespace {

// A control's kind decides before the style bits do, and WS_CHILD is tested before WS_POPUP, so a
// window with both styles counts as a child.
ElementKind kindOf(const Window& window) {
  switch (window.control) {
    case Control::staticText: return ElementKind::staticText;
    case Control::edit: return ElementKind::edit;
    case Control::button: return ElementKind::button;
    case Control::mdiClient: return ElementKind::mdiClient;
    case Control::none: break;
  }
  if (window.style & WS_CHILD) {
    const Window* parent = Find(window.parent);
    return parent && parent->mdi ? ElementKind::mdiChild : ElementKind::child;
  }
  return (window.style & WS_POPUP) ? ElementKind::dialog : ElementKind::frame;
}

// A state of 0xFFFFFFFF, the answer for a missing item, counts as disabled, like a grayed or
// disabled SC_CLOSE.
bool closeEnabled(HWND window) {
  const UINT state = GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  return state != 0xFFFFFFFF && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

// Sets the bits of all Change values, including surface for a window that has none; flush tests
// hasSurface for that reason.
constexpr unsigned everything = ~0u;

}  // namespace

DomPresenter::DomPresenter(HWND window, WebPresentation& presentation)
    : window_(window), presentation_(presentation) {
  // The window must exist here, as the result of Find is used untested; WebPresentation::present
  // checks it first.
  const Window& w = *Find(window);
  const POINT least = MinTrackSize(window);
  formixWebCreate(window, w.parent, static_cast<int>(kindOf(w)), w.style, static_cast<int>(least.x),
                  static_cast<int>(least.y));
  dirty_ = w.hasSurface() ? w.surface.image.rect() : gdi::Rect{};
  // Set directly and not through mark, so the window has to be entered in the presentation's list
  // by the call below.
  pending_ = everything;
  presentation_.changed(window_);
}

DomPresenter::~DomPresenter() {
  presentation_.forget(window_);
  formixWebDestroy(window_);
}

void DomPresenter::mark(Change change) {
  // Nonzero bits mean the window is already listed. Text followed by placement takes pending_ from
  // 0 to 1 to 3 and calls changed once.
  if (pending_ == 0) presentation_.changed(window_);
  pending_ |= change;
}

void DomPresenter::surfaceChanged(const gdi::Rect& area) {
  dirty_ |= area;
  mark(surface);
}

void DomPresenter::placementChanged() {
  mark(placement);
  // A resized surface shows anew whole.
  if (const Window* w = Find(window_); w && w->hasSurface())
    surfaceChanged(w->surface.image.rect());
  // The maximised children fill the MDI client, whatever its size.
  if (const Window* w = Find(window_); w && w->mdi)
    for (HWND child : w->children)
      if (child->style & WS_MAXIMIZE) FitMaximized(child);
}

void DomPresenter::showPlacement(const Window& w) const {
  RECT client;
  GetClientRect(window_, &client);
  // The left, right and bottom borders are taken as equally wide, and what is left of the height
  // lies above the client area. A 200 x 150 window with a 192 x 123 client gives a border of 4 and
  // a top of 23.
  const int border = (w.placement.width() - client.right) / 2;
  const int top = w.placement.height() - client.bottom - border;
  formixWebPlace(window_, w.placement.left, w.placement.top, w.placement.width(),
                 w.placement.height(), border, top, client.right, client.bottom);
}

void DomPresenter::showSurface(const Window& w) {
  const gdi::Image& image = w.surface.image;
  // The surface may have shrunk since the area was marked, so the area is cut to the present image
  // before the script reads pixels from it.
  const gdi::Rect area = dirty_ & image.rect();
  dirty_ = gdi::Rect{};
  if (area.isEmpty()) return;
  formixWebPaint(window_, image.data(), image.width(), image.height(),
                 image.isUniform() ? image.uniformColour() : gdi::whitePixel, area.left, area.top,
                 area.width(), area.height());
}

void DomPresenter::flush() {
  // What the window put off painting is painted now, right before it is shown
  // (it may mark the surface again, which this flush then shows).
  if (pending_ & surface) PaintPutOff(window_);
  const Window* found = Find(window_);
  if (!found) return;
  const Window& w = *found;
  const unsigned changes = pending_;
  // Copied after the painting, so that its marks are included, and cleared before the calls below,
  // so that a later change lists the window anew.
  pending_ = 0;
  if (changes & text) formixWebText(window_, w.text.c_str(), w.textLimit);
  if (changes & description) formixWebDescription(window_, w.description.c_str());
  if (changes & placement) showPlacement(w);
  if (changes & enabled) formixWebEnable(window_, w.enabled());
  if (changes & systemMenu) formixWebCloseEnabled(window_, closeEnabled(window_));
  if (changes & visibility)
    formixWebShow(window_, w.visible(), (w.style & WS_MINIMIZE) != 0, (w.style & WS_MAXIMIZE) != 0);
  if (changes & activation) formixWebActivate(window_);
  if (changes & menu) formixWebMenuChanged(window_);
  if ((changes & surface) && w.hasSurface()) showSurface(w);
}

}  // namespace user::web
