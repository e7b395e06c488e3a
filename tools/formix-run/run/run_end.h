// How a headless run ends: at its event limit, with the last event at or
// before --until, once no food is left outside the hole (--until-clear), or
// when no event is pending.
#pragma once

#include <cstdint>
#include <optional>

#include "antmodel/dsantcol.h"
#include "tools/common/run_options.h"
#include "views/runcontroller.h"
#include "views/sim.h"

class DSAnt;

enum class RunEndReason { running, events, until, cleared, idle };

// The name the end line and the summary give the reason: "until", "cleared", ...
[[nodiscard]] const char* runEndName(RunEndReason reason);

class RunEnd {
 public:
  explicit RunEnd(const RunOptions& options);

  // Whether the running colony's next event is to be dispatched, `dispatched`
  // events into the run; once not, reason() tells why.
  // Inline, for it is asked before every event: of a run that ends only at its
  // limit or when idle, the two plain questions are asked here.
  [[nodiscard]] bool nextEventDue(std::uint64_t dispatched) {
    if (dispatched < limit_ && !until_ && !untilClear_ && eventDue(*TheAntColony->eventQueue))
      return true;
    return decide(dispatched);
  }
  [[nodiscard]] RunEndReason reason() const { return reason_; }

 private:
  [[nodiscard]] bool decide(std::uint64_t dispatched);
  [[nodiscard]] bool foodAllHome();

  std::uint64_t limit_;
  std::optional<double> until_;
  bool untilClear_;
  // The ant last seen holding food: while it does, no other need be looked at.
  const DSAnt* carrier_ = nullptr;
  RunEndReason reason_ = RunEndReason::running;
};
