#include "tools/formix-run/trace/trace_writer.h"

bool TraceWriter::eventDispatched(const DispatchedEvent& event, std::string& error) {
  out_.write(event.trace->of(event));
  if (!out_.failed()) return true;
  // A full disk or a reader gone: the run ends here, as for any part that fails.
  error = "cannot write the output: " + out_.failure();
  return false;
}
