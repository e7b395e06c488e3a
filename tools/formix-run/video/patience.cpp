/*
 * Decides at each look whether to go on waiting: a passed deadline counts first, then the grace
 * after a stop signal.
 */
#include "tools/formix-run/video/patience.h"

#include "tools/common/stop_signals.h"

bool Patience::exhausted(std::uint64_t work) {
  const Clock::time_point now = Clock::now();
  if (deadline_ && now > *deadline_) return timedOut_ = true;
  if (!stopSignalled()) {
    work_ = work;
    return false;
  }
  if (!lastWork_ || work != work_) lastWork_ = now;
  work_ = work;
  return now - *lastWork_ > grace;
}
