// formix-run: the ant colony on headless windows.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"
#include "tools/common/line_output.h"
#include "tools/common/message_text.h"
#include "tools/common/run_options.h"
#include "tools/common/stop_signals.h"
#include "tools/common/uncaught_failures.h"
#include "tools/common/write_signals.h"
#include "tools/formix-run/experiment/experiment_parts.h"
#include "tools/formix-run/run/headless_run.h"

namespace {

int failWith(const std::string& message) {
  std::fprintf(stderr, "formix-run: %s\n", messageText(message).c_str());
  return 2;
}

// Flushes the standard output; a write that failed is one line on the standard error stream.
bool outputWritten() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "formix-run: cannot write the output: %s\n", std::strerror(errno));
  return false;
}

// The end lines, or the summary, as whole lines on the standard output.
bool endWritten(const ExperimentParts& experiment, const RunSummary& summary) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* end = open_memstream(&text, &size);
  if (!end) throw std::bad_alloc();
  experiment.printEnd(end, summary);
  const bool made = std::fclose(end) == 0;
  const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  if (!made) throw std::bad_alloc();
  LineOutput out(STDOUT_FILENO);
  out.write({text, size});
  std::string error;
  if (out.flush(error)) return true;
  failWith("cannot write the output: " + error);
  return false;
}

int run(const RunOptions& options) {
  catchStopSignals();
  applyParameters(options);
  ExperimentParts experiment(options);
  std::string error;
  if (!experiment.prepare(error)) return failWith(error);
  experiment.started();
  const RunSummary summary =
      runColony(options, options.trace ? stdout : nullptr, experiment.observers());
  if (!summary.error.empty()) {
    failWith(summary.error);
    // A stop that made a write fail (the terminal closed) still ends the program by its signal.
    if (stopSignalled()) endByStopSignal();
    return 2;
  }
  if (stopSignalled()) endByStopSignal();
  return endWritten(experiment, summary) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  ignoreWriteSignals();
  endUncaughtFailuresInOneLine("formix-run");
  try {
    RunOptions options;
    if (std::string error; !parseRunOptions(argc, argv, options, error)) return failWith(error);
    if (options.help) {
      std::fputs(runUsage().c_str(), stdout);
      return outputWritten() ? 0 : 2;
    }
    if (options.version) return startup::writeVersion("formix-run") ? 0 : 2;
    return run(options);
  } catch (const std::exception& failure) {
    // What the run made is left whole: its files were closed or removed on the way here.
    return failWith(failureText(failure));
  }
}
