#include "shell/dsformix.h"

#include <utility>

#include "platform/crt/fatal.h"
#include "shell/mdiframe.h"
#include "shell/resources.h"
#include "views/colonywindow.h"

DSFormix::DSFormix(HINSTANCE instance, HINSTANCE prevInstance, const char* commandLine, int cmdShow)
    : TApplication("DSFormix", instance, prevInstance, commandLine, cmdShow),
      host(*this),
      run(host) {
  // The frame loads its menu and icon by name when it is built.
  registerFormixResources();
}

// The windows go while this object is whole: the colony window's destruction
// calls stop, which the base's destructor could no longer reach.
DSFormix::~DSFormix() {
  stop();
  delete std::exchange(MainWindow, nullptr);
}

void DSFormix::InitMainWindow() { MainWindow = new TDSMDIFrame("Vazuzo ro Redi", frameMenuName); }

TDSMDIFrame* DSFormix::frame() const { return static_cast<TDSMDIFrame*>(MainWindow); }

HWND DSFormix::frameWindow() const { return MainWindow ? MainWindow->HWindow : nullptr; }

TDSColonyWindow* DSFormix::colonyWindow() { return frame() ? frame()->colonyWindow : nullptr; }

TDSControlWindow* DSFormix::controlWindow() { return frame() ? frame()->controlWindow : nullptr; }

void DSFormix::tick() { run.tick(); }
void DSFormix::setUp() { run.setUp(); }
void DSFormix::tearDown() { run.tearDown(); }
void DSFormix::pause() { run.pause(); }
// Setting up a colony with thousands of food items takes a while: the
// hourglass shows meanwhile, and the cursor the user had comes back.
void DSFormix::start() {
  const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  run.start();
  SetCursor(before);
}
void DSFormix::stop() { run.stop(); }
void DSFormix::setClockPeriod(std::int16_t periodMs) { run.setClockPeriod(periodMs); }

DSFormix& TheFormix() {
  auto* formix = dynamic_cast<DSFormix*>(GetApplicationObject());
  ASSERT_AT(formix != nullptr, "DSFORMIX", __LINE__);
  return *formix;
}
