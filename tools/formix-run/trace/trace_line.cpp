#include "tools/formix-run/trace/trace_line.h"

#include <cstring>

#include "antmodel/dsant.h"
#include "kernel/dspoint.h"
#include "tools/common/exact_number.h"

namespace {

// Kind and name are short: a name is cut at textLimit characters, as a kind.
constexpr std::size_t textLimit = 128;

// A kind's few letters, copied here rather than measured and copied by calls.
char* writeKind(char* out, const char* kind) {
  for (std::size_t i = 0; i < textLimit && kind[i] != '\0'; ++i) *out++ = kind[i];
  return out;
}

// A name knows its length (it was made from a zero-terminated text, which it
// ends at).
char* writeName(char* out, const classlib::String& name) {
  const std::string_view text = name.view().substr(0, textLimit);
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

TraceFields TraceFields::of(double time, const char* kind, const DSSimulatedObject& receiver) {
  if (receiver.isA() != classDSAnt) return {time, kind, nullptr, 0.0, 0.0, 0.0, 0, false};
  const DSAnt& ant = static_cast<const DSAnt&>(receiver);
  return {time,          kind,      ant.name,  ant.position.x(), ant.position.y(),
          ant.direction, ant.state, ant.active};
}

void TraceFields::take(TraceFields& into, double time, const char* kind,
                       const DSSimulatedObject& receiver) {
  into = of(time, kind, receiver);
}

char* writeTraceLine(char* out, const TraceFields& fields) {
  if (fields.name == nullptr) return out;
  // A number takes at most 24 characters, and writtenNumberRoom as it is written.
  out = writeGeneral17(out, fields.time);
  *out++ = ' ';
  out = writeKind(out, fields.kind);
  *out++ = ' ';
  out = writeName(out, *fields.name);
  *out++ = ' ';
  out = writeGeneral17(out, fields.x);
  *out++ = ' ';
  out = writeGeneral17(out, fields.y);
  *out++ = ' ';
  out = writeGeneral17(out, fields.direction);
  *out++ = ' ';
  out = writeDecimal(out, fields.state);
  *out++ = ' ';
  *out++ = fields.active ? '1' : '0';
  *out++ = '\n';
  return out;
}

std::string_view TraceLine::format(double time, const char* kind, DSSimulatedObject& receiver) {
  const char* end = writeTraceLine(text_, TraceFields::of(time, kind, receiver));
  return {text_, static_cast<std::size_t>(end - text_)};
}

std::string_view TraceLine::of(const DispatchedEvent& event) {
  if (event.number != lineEvent_) {
    line_ = format(event.time, event.kind, event.receiver);
    lineEvent_ = event.number;
  }
  return line_;
}
