// formix in a web page: the desktop program's windows on the page's elements.
// The address names the colony (?ants=30&seed=5); the page shows the address
// of the colony as it is set now below the frame.
#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "antmodel/dsantcol.h"
#include "kernel/dseventqueue.h"
#include "platform/user/web/webpresentation.h"
#include "shell/dsformix.h"
#include "shell/fatalbox.h"
#include "shell/web/colonyaddress.h"
#include "tools/formix-run/run/headless_run.h"
#include "views/colonywindow.h"
#include "views/runcontroller.h"
#include "views/sim.h"

extern "C" {
// Of the page (page.js).
char* formixPageQuery();
void formixPageShowAddress(const char* query);
void formixPageNotice(const char* text);
}

namespace {

// The program, and the count of events its run has dispatched, which the
// page's scripts read.
class WebFormix final : public DSFormix {
 public:
  WebFormix() : DSFormix(nullptr, nullptr, "", SW_SHOWNORMAL) {}

  void tick() override {
    const DSAntColony* colony = TheAntColony;
    const bool dispatches = colony && eventDue(*colony->eventQueue);  // as the run controller asks
    DSFormix::tick();
    if (!dispatches) return;
    if (colony != counted) {
      counted = colony;
      events = 0;
    }
    ++events;
  }

  long long events = 0;

 private:
  const DSAntColony* counted = nullptr;
};

WebFormix* formix = nullptr;
std::optional<std::uint64_t> seed;

std::string takeQuery() {
  char* text = formixPageQuery();
  std::string query = text ? text : "";
  std::free(text);
  return query;
}

}  // namespace

extern "C" {

// The address of the colony as it is set now.
EMSCRIPTEN_KEEPALIVE void formix_page_show_address() {
  formixPageShowAddress(colonyQuery(seed).c_str());
}

EMSCRIPTEN_KEEPALIVE double formix_page_events() {
  return formix ? static_cast<double>(formix->events) : 0.0;
}

// `count` ticks of the run timer now, as the timer would deliver them, and
// the page shown as they leave it: for scripts that follow a run event by event.
EMSCRIPTEN_KEEPALIVE double formix_page_step(int count) {
  if (!formix || !formix->frameWindow()) return 0.0;
  for (int i = 0; i < count; ++i)
    SendMessage(formix->frameWindow(), WM_TIMER, DSFrameHost::timerId, 0);
  if (auto* presentation = user::web::WebPresentation::current()) presentation->flush();
  return formix_page_events();
}

}  // extern "C"

int main() {
  installFatalMessageBox("formix");
  static user::web::WebPresentation presentation;
  rememberDefaultParameters();
  RunOptions address;
  if (std::string error; readColonyAddress(takeQuery(), address, error)) {
    applyParameters(address);
    seed = address.seed;
  } else {
    formixPageNotice(
        ("The address is not understood, the colony is the default one: " + error).c_str());
  }
  // Lives as long as the page.
  formix = new WebFormix;
  // At a period of 0 the colony is painted once a slice, as it then stands:
  // the picture every tick would have left.
  presentation.sliceBegins = [] {
    if (TDSColonyWindow* colony = formix->colonyWindow()) colony->setDrawing(false);
  };
  presentation.sliceEnds = [] {
    if (TDSColonyWindow* colony = formix->colonyWindow()) colony->setDrawing(true);
  };
  if (formix->Run() == EM_INVALIDMAINWINDOW)
    formixPageNotice("The main window could not be created.");
  formix_page_show_address();
  return 0;
}
