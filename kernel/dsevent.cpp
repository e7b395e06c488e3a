#include "kernel/dsevent.h"

#include <cstdio>
#include <limits>
#include <ostream>

#include "crt/fatal.h"
#include "kernel/dsaction.h"
#include "kernel/dssimobj.h"

namespace {

constexpr const char* module = "DSEVENT";

// Truncates toward zero to a 32-bit integer; times beyond its range (never
// reached by a simulation) are held at the largest value.
long wholeUnits(double value) {
  constexpr double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  if (!(value < limit)) return std::numeric_limits<std::int32_t>::max();
  if (!(value > -limit)) return -std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

void printOrNil(std::ostream& stream, const classlib::Object* object) {
  if (object)
    object->print(stream);
  else
    stream << "nil";
}

}  // namespace

DSEvent::DSEvent(std::int16_t aKind, DSSimulatedObject* aReceiver, DSSimulatedObject* aSender,
                 DSAction* anArgument)
    : argument(anArgument), receiver(aReceiver), sender(aSender), kind(aKind) {}

bool DSEvent::equals(const classlib::Object& anObject) const {
  PRECONDITION_AT(isA() == anObject.isA(), module, 44);
  return time == static_cast<const DSEvent&>(anObject).time;
}

bool DSEvent::lessThan(const classlib::Object& anObject) const {
  PRECONDITION_AT(isA() == anObject.isA(), module, 50);
  return time < static_cast<const DSEvent&>(anObject).time;
}

const char* DSEvent::kindText() const {
  switch (kind) {
    case AMC: return "AMC";
    case ANI: return "ANI";
    case IN: return "IN";
    case OUT: return "OUT";
    case UNDEF: return "UNDEF";
    default: ASSERT_AT(0, module, 90);
  }
}

void DSEvent::print(std::ostream& stream) const {
  char text[formattedTimeSize];
  formatTime(time, text);
  stream << text << ' ' << kindText() << ' ';
  printOrNil(stream, receiver);
  stream << ' ';
  printOrNil(stream, sender);
  formatTime(sendTime, text);
  stream << ' ' << text << ' ';
  printOrNil(stream, argument);
  stream << ' ';
}

void formatTime(double t, char (&buffer)[formattedTimeSize]) {
  const long s = wholeUnits(t);
  const long ms = wholeUnits((t - static_cast<double>(s)) * 1000.0);
  std::snprintf(buffer, sizeof buffer, "%2ld:%2ld:%2ld.%3ld", s / 3600, (s % 3600) / 60,
                (s % 3600) % 60, ms);
}
