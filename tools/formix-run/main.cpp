// formix-run: the ant colony on headless windows.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"
#include "tools/formix-run/experiment_parts.h"
#include "tools/formix-run/headless_run.h"
#include "tools/formix-run/run_options.h"
#include "tools/formix-run/stop_signals.h"

namespace {

// Flushes the standard output; a write that failed is one line on the standard error stream.
bool outputWritten() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "formix-run: cannot write the output: %s\n", std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  // A limit on file sizes fails the write (EFBIG), which is reported like a
  // full disk, instead of ending the run silently.
  std::signal(SIGXFSZ, SIG_IGN);
  const ParsedOptions parsed = parseRunOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "formix-run: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(runUsage().c_str(), stdout);
    return outputWritten() ? 0 : 2;
  }
  if (parsed.options.version) return startup::writeVersion("formix-run") ? 0 : 2;
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  applyParameters(parsed.options);
  ExperimentParts experiment(parsed.options);
  std::string error;
  if (!experiment.prepare(error)) {
    std::fprintf(stderr, "formix-run: %s\n", error.c_str());
    return 2;
  }
  catchStopSignals();
  experiment.started();
  const RunSummary summary =
      runColony(parsed.options, parsed.options.trace ? stdout : nullptr, experiment.observers());
  if (!summary.error.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "formix-run: %s\n", summary.error.c_str());
    return 2;
  }
  if (stopSignalled()) {
    std::fflush(stdout);
    endByStopSignal();
  }
  experiment.printEnd(stdout, summary);
  return outputWritten() ? 0 : 2;
}
