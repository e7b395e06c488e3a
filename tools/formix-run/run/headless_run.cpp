#include "tools/formix-run/run/headless_run.h"

#include <cinttypes>
#include <limits>
#include <optional>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "kernel/dspendingevents.h"
#include "kernel/dsrg.h"
#include "tools/common/exact_number.h"
#include "tools/common/held_output.h"
#include "tools/common/stop_signals.h"
#include "tools/formix-run/frames/frame_writer.h"
#include "tools/formix-run/run/deferred_time_line.h"
#include "tools/formix-run/run/headless_windows.h"
#include "tools/formix-run/run/run_end.h"
#include "tools/formix-run/run/run_progress.h"
#include "tools/formix-run/trace/trace_line.h"
#include "tools/formix-run/trace/trace_writer.h"
#include "tools/formix-run/video/video_writer.h"
#include "views/animationwindow.h"
#include "views/sim.h"

namespace {

// The colony window's paints between two pictures, held back in one drawing
// batch: every figure paints only inside its damage box, so painting what
// changed once, when a picture is due, gives the picture painting every tick
// would have given.
class HeldPaints {
 public:
  explicit HeldPaints(TDSAnimationWindow& window) : window_(window) {}
  ~HeldPaints() { release(); }
  void hold() {
    if (held_) return;
    window_.beginUpdate();
    held_ = true;
  }
  void release() {
    if (!held_) return;
    window_.endUpdate();
    held_ = false;
  }

 private:
  TDSAnimationWindow& window_;
  bool held_ = false;
};

bool tellObservers(const RunParts& parts, const DispatchedEvent& event, std::string& error) {
  for (RunObserver* observer : parts.observers)
    if (!observer->eventDispatched(event, error)) return false;
  return true;
}

bool takePictures(const RunParts& parts, const DispatchedEvent& event, HeldPaints& paints,
                  HeadlessWindows& windows, std::string& error) {
  const double nextTime = nextEventTime();
  bool painted = false;
  for (PictureTaker* taker : parts.pictureTakers) {
    if (!taker->pictureDue(event, nextTime)) continue;
    if (!painted) {
      paints.release();
      windows.paintPending();
      painted = true;
    }
    if (!taker->takePicture(windows.colonyPicture(), error)) return false;
  }
  return true;
}

// Tells every part that the run starts; false at the first that cannot.
bool startParts(const RunParts& parts, std::string& error) {
  for (RunObserver* observer : parts.observers)
    if (!observer->runStarting(error)) return false;
  return true;
}

// Tells every part that the run ended; the first failure is kept unless the
// run already failed.
void endParts(const RunParts& parts, std::string& error) {
  std::string failure;
  for (RunObserver* observer : parts.observers)
    if (!observer->runEnded(failure) && error.empty()) error = failure;
  for (PictureTaker* taker : parts.pictureTakers)
    if (!taker->runEnded(failure) && error.empty()) error = failure;
}

}  // namespace

double nextEventTime() {
  const DSEventQueue& queue = *TheAntColony->eventQueue;
  return queue.pendingEvents->isEmpty() ? std::numeric_limits<double>::infinity()
                                        : queue.pendingEvents->first().time;
}

void applyParameters(const RunOptions& o) {
  // Seeded or not, every run starts its sequences from its own options alone.
  methodOneStart = o.seed ? methodOneStartFor(*o.seed) : 0.5;
  for (std::size_t i = 0; i < modelParameterCount; ++i)
    if (o.parameters[i]) modelParameters[i].set(*o.parameters[i]);
}

RunSummary runColony(const RunOptions& options, const RunParts& parts) {
  RunSummary summary;
  if (!startParts(parts, summary.error)) return summary;
  HeadlessWindows windows(options.width, options.height,
                          options.view ? std::optional(options.view->pixels()) : std::nullopt);
  TDSAnimationWindow& colony = windows.colonyWindow();
  colony.setColoursByState(options.colourByState);
  const bool pictures = !parts.pictureTakers.empty();
  colony.setDrawing(pictures);  // a run that takes no picture paints nothing
  windows.run.start();
  windows.paintPending();
  DeferredTimeLine timeLine(*TheAntColony->eventQueue);
  {
    HeldPaints paints(colony);
    TraceLine traceLine;
    RunEnd end(options);
    const bool watched = pictures || !parts.observers.empty();
    while (!stopSignalled() && end.nextEventDue(summary.dispatched)) {
      if (!watched) {  // nobody is told of the event: nothing to read of it
        windows.run.tick();
        ++summary.dispatched;
        continue;
      }
      if (pictures) paints.hold();
      const DSEvent& next = TheAntColony->eventQueue->pendingEvents->first();
      const char* kind = next.kindText();
      DSSimulatedObject& receiver = *next.receiver;
      windows.run.tick();
      const DispatchedEvent event{++summary.dispatched, TheAntColony->eventQueue->currentTime, kind,
                                  receiver, &traceLine};
      if (!tellObservers(parts, event, summary.error)) break;
      if (pictures && !takePictures(parts, event, paints, windows, summary.error)) break;
    }
    summary.ended = end.reason();
  }
  timeLine.restore(summary.dispatched > 0);
  endParts(parts, summary.error);
  summary.goodLeft = TheAntColony->goodFoodPositions->itemsInContainer();
  summary.badLeft = TheAntColony->badFoodPositions->itemsInContainer();
  summary.timeLine = windows.timeLine();
  windows.run.stop();
  return summary;
}

RunSummary runColony(const RunOptions& options, std::FILE* trace,
                     const std::vector<RunObserver*>& more) {
  RunParts parts;
  HeldOutput traceOutput(trace);
  std::optional<TraceWriter> traceWriter;
  if (trace) parts.observers.push_back(&traceWriter.emplace(traceOutput));
  parts.observers.insert(parts.observers.end(), more.begin(), more.end());
  std::optional<FrameWriter> frames;
  if (!options.framesDirectory.empty()) {
    frames.emplace(options.framesDirectory, options.every, trace ? &traceOutput : nullptr,
                   options.workers);
    RunSummary failed;
    if (!frames->prepare(failed.error)) return failed;
    parts.pictureTakers.push_back(&*frames);
  }
  std::optional<VideoWriter> video;
  if (!options.video.file.empty()) {
    video.emplace(options.video, VideoWriter::Run{options.events, options.until, options.force,
                                                  options.colourByState});
    RunSummary failed;
    const std::optional<gdi::Size> size =
        options.view ? std::optional(options.view->pixels().size())
        : options.width && options.height
            ? std::optional(gdi::Size{*options.width, *options.height})
            : std::nullopt;
    if (!video->prepare(failed.error, size)) return failed;
    parts.pictureTakers.push_back(&*video);
  }
  // A bar for a long run on the terminal, unless the trace is written to that terminal too,
  // or the run has neither an event limit nor a time to count to.
  std::optional<RunProgress> progress;
  const bool endKnown = options.events != unlimitedEvents || options.until;
  if (endKnown && RunProgress::canShowOn(stderr) && !(trace && RunProgress::canShowOn(trace)))
    parts.observers.push_back(&progress.emplace(stderr, options.events, options.until, [&] {
      return (frames ? frames->written() : 0) + (video ? video->written() : 0);
    }));
  RunSummary summary = runColony(options, parts);
  if (frames) summary.frames = frames->written();
  std::string unwritten;
  if (trace && !traceOutput.flush(unwritten) && summary.error.empty())
    summary.error = "cannot write the output: " + unwritten;
  return summary;
}

void printSummary(std::FILE* out, const RunSummary& summary, const RunOptions& options) {
  std::fprintf(out, "# end %" PRIu64 " good=%zu bad=%zu", summary.dispatched, summary.goodLeft,
               summary.badLeft);
  // A run that stopped by simulated time or by clearing says so.
  if (summary.ended == RunEndReason::until)
    std::fprintf(out, " until=%s", shortestText(*options.until).c_str());
  else if (summary.ended == RunEndReason::cleared)
    std::fputs(" cleared", out);
  std::fputc('\n', out);
  std::fprintf(out, "%s\n", summary.timeLine.c_str());
}
