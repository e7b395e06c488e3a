#include "views/runcontroller.h"

#include "antmodel/dsantcol.h"
#include "kernel/dseventqueue.h"
#include "views/animationwindow.h"
#include "views/sim.h"

// At 0 ms the colony window paints once per display refresh (see
// TDSAnimationWindow::setPaintWhenShown), at every other period at each tick.
void DSRunController::pacePaints() { host.colonyWindow().setPaintWhenShown(clockPeriodMs == 0); }

void DSRunController::start() {
  if (runState != stopped) return;
  pacePaints();
  setUp();
  if (!host.armTimer(clockPeriodMs)) {
    host.reportTimerFailure();
    endRun();
    return;
  }
  runState = running;
}

void DSRunController::pause() {
  if (runState == running) {
    host.disarmTimer();
    runState = paused;
  } else if (runState == paused) {
    if (!host.armTimer(clockPeriodMs)) {
      host.reportTimerFailure();
      return;
    }
    runState = running;
  }
}

void DSRunController::stop() {
  if (runState == stopped) return;
  host.disarmTimer();
  runState = stopped;
  endRun();
}

// setUp painted the new animations: a run that ends also clears them from the
// screen, whether it was stopped or its timer could not be armed.
void DSRunController::endRun() {
  tearDown();
  host.repaintColonyWindow();
}

// While paused the new period is only stored: the timer stays disarmed until
// the run resumes, so it is armed exactly while the run is running.
void DSRunController::setClockPeriod(std::int16_t periodMs) {
  clockPeriodMs = periodMs;
  pacePaints();
  if (runState != running) return;
  host.disarmTimer();
  if (!host.armTimer(clockPeriodMs)) {
    host.reportTimerFailure();
    runState = stopped;
    endRun();
  }
}

void DSRunController::tick() {
  TDSAnimationWindow& window = host.colonyWindow();
  // A window that does not draw collects no damage, and so has no batch to
  // paint: a headless run without pictures ticks millions of times.
  const bool batched = window.isDrawing();
  if (batched) window.beginUpdate();
  // A timer message that was already on its way when the run ended finds no colony.
  if (TheAntColony != nullptr) {
    DSEventQueue& queue = *TheAntColony->eventQueue;
    if (eventDue(queue)) queue.dispatch(queue.nextEvent());
  }
  if (batched) window.endUpdate();
}

// The new run's animations are painted in one pass over the whole window when
// the set-up is done rather than each as it is added: with thousands of ants
// on the hole, painting each over all before it would take minutes, and
// collecting the damage of thousands of food items costs the square of their
// number. The picture is the same.
void DSRunController::setUp() {
  TDSAnimationWindow& window = host.colonyWindow();
  const bool drawing = window.isDrawing();
  window.setDrawing(false);
  setUpColony(window, host.controlWindow());
  window.setDrawing(drawing);
}

void DSRunController::tearDown() { tearDownColony(host.colonyWindow()); }
