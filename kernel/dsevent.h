// DSEvent: a message from one simulated object to another, due at a time.
// The queue stamps `sendTime` and `time` when the event is scheduled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/classlib/object.h"

class DSAction;
class DSSimulatedObject;

inline constexpr classlib::ClassType classDSEvent = 269;

enum DSEventKind : std::int16_t {
  AMC = 0,  // carries an action that the receiver evaluates and destroys
  ANI = 1,  // an ant's periodic step
  IN = 2,
  OUT = 3,
  UNDEF = 4,
};

class DSEvent final : public classlib::Sortable {
 public:
  DSEvent(std::int16_t aKind, DSSimulatedObject* aReceiver, DSSimulatedObject* aSender,
          DSAction* anArgument)
      : argument(anArgument), receiver(aReceiver), sender(aSender), kind(aKind) {}

  // Every step of an ant makes an event and the queue destroys it once it is
  // delivered: their storage is recycled within the thread rather than asked
  // of the general heap each time.
  static void* operator new(std::size_t size);
  static void operator delete(void* storage, std::size_t size);

  [[nodiscard]] classlib::ClassType isA() const override { return classDSEvent; }
  [[nodiscard]] const char* className() const override { return "DSEvent"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 65535; }
  // Events are equal when they are due at the same time.
  [[nodiscard]] bool equals(const classlib::Object& anObject) const override;
  [[nodiscard]] bool lessThan(const classlib::Object& anObject) const override;
  void print(std::ostream& stream) const override;

  // "AMC", "ANI", "IN", "OUT" or "UNDEF". Inline: the headless driver names
  // the kind of every event it dispatches.
  [[nodiscard]] const char* kindText() const {
    static constexpr const char* texts[] = {"AMC", "ANI", "IN", "OUT", "UNDEF"};
    if (kind < AMC || kind > UNDEF) failUnknownKind();
    return texts[kind];
  }

  DSAction* argument;  // not owned
  DSSimulatedObject* receiver;
  DSSimulatedObject* sender;
  double sendTime = 0.0;
  double time = 0.0;
  std::int16_t kind;

 private:
  [[noreturn]] static void failUnknownKind();
};

// Room for the text of any simulation time, with its terminating zero.
inline constexpr std::size_t formattedTimeSize = 32;

// "%2ld:%2ld:%2ld.%3ld" of hours, minutes, seconds and milliseconds, each
// truncated toward zero and padded with spaces.
void formatTime(double t, char (&buffer)[formattedTimeSize]);
