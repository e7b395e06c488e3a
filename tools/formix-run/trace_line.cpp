#include "tools/formix-run/trace_line.h"

#include <cstring>

#include "antmodel/dsant.h"
#include "kernel/dspoint.h"
#include "tools/formix-run/exact_number.h"

namespace {

char* writeText(char* out, const char* text, std::size_t limit) {
  const std::size_t length = strnlen(text, limit);
  std::memcpy(out, text, length);
  return out + length;
}

}  // namespace

std::string_view TraceLine::format(double time, const char* kind, DSSimulatedObject& receiver) {
  if (receiver.isA() != classDSAnt) return {};
  const DSAnt& ant = asAnt(&receiver);
  // Kind and name are short; the numbers take at most 32 characters each.
  constexpr std::size_t textLimit = 128;
  char* out = text_;
  out = writeGeneral17(out, time);
  *out++ = ' ';
  out = writeText(out, kind, textLimit);
  *out++ = ' ';
  out = writeText(out, ant.name->c_str(), textLimit);
  *out++ = ' ';
  out = writeGeneral17(out, ant.position.x());
  *out++ = ' ';
  out = writeGeneral17(out, ant.position.y());
  *out++ = ' ';
  out = writeGeneral17(out, ant.direction);
  *out++ = ' ';
  out = writeDecimal(out, ant.state);
  *out++ = ' ';
  *out++ = ant.active ? '1' : '0';
  *out++ = '\n';
  return {text_, static_cast<std::size_t>(out - text_)};
}

std::string_view TraceLine::of(const DispatchedEvent& event) {
  if (event.number != lineEvent_) {
    line_ = format(event.time, event.kind, event.receiver);
    lineEvent_ = event.number;
  }
  return line_;
}
