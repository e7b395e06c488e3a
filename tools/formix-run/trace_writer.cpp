#include "tools/formix-run/trace_writer.h"

bool TraceWriter::eventDispatched(const DispatchedEvent& event, std::string&) {
  out_.write(event.trace->of(event));
  return true;  // a failed write shows when the output is flushed at the end
}
