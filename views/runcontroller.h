// The run controller: the run state and timer period, and the operations that
// start, pause and stop a run and perform one simulation event per tick. It
// reaches the timer, the timer-failure report and the windows through
// DSRunHost, so the desktop program and a headless loop drive the same code.
#pragma once

#include <cstdint>

#include "kernel/dseventqueue.h"

class TDSAnimationWindow;
class TWindow;

enum DSRunState : std::int16_t { running = 1, paused = 2, stopped = 3 };

// Whether a tick dispatches an event: one is pending and the queue runs.
// Inline: asked before every event.
[[nodiscard]] inline bool eventDue(const DSEventQueue& queue) {
  return !queue.pendingEvents->isEmpty() && queue.running;
}

// What a run needs of the program that hosts it.

class DSRunHost {
 public:
  virtual ~DSRunHost() = default;
  // Arms (or re-arms) the run timer; false when no timer is available.
  [[nodiscard]] virtual bool armTimer(std::int16_t periodMs) = 0;
  virtual void disarmTimer() = 0;
  // "Kein Timer verfügbar" / "Fehler".
  virtual void reportTimerFailure() = 0;
  // The whole colony window is repainted later, its background erased.
  virtual void repaintColonyWindow() = 0;
  [[nodiscard]] virtual TDSAnimationWindow& colonyWindow() = 0;
  // Where the simulation time is shown: item 105 of this window.
  [[nodiscard]] virtual TWindow& controlWindow() = 0;
};

class DSRunController {
 public:
  static constexpr std::int16_t defaultClockPeriodMs = 40;

  explicit DSRunController(DSRunHost& aHost) : host(aHost) {}

  void start();
  void pause();
  void stop();
  void setClockPeriod(std::int16_t periodMs);
  // Processes at most one event inside a drawing batch of the colony window.
  void tick();
  void setUp();
  void tearDown();

  std::int16_t runState = stopped;
  std::int16_t clockPeriodMs = defaultClockPeriodMs;

 private:
  void endRun();
  void pacePaints();

  DSRunHost& host;
};
