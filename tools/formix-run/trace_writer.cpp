#include "formix-run/trace_writer.h"

bool TraceWriter::eventDispatched(const DispatchedEvent& event, std::string&) {
  const std::string_view text = line_.format(event.time, event.kind, event.receiver);
  std::fwrite(text.data(), 1, text.size(), out_);
  return true;  // a failed write shows when the output is flushed at the end
}
