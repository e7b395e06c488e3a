#include "kernel/dsevent.h"

#include <sanitizer/asan_interface.h>

#include <charconv>
#include <limits>
#include <new>
#include <ostream>

#include "kernel/dsaction.h"
#include "kernel/dssimobj.h"
#include "platform/crt/fatal.h"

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

// Writes `value` right-aligned in `width` characters, as "%<width>ld" would.
char* writePadded(char* out, long value, int width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (auto length = end - digits; length < width; ++length) *out++ = ' ';
  for (const char* at = digits; at != end; ++at) *out++ = *at;
  return out;
}

// The storage of events: blocks of a cache line each, so that dispatching an
// event touches one line, and a destroyed event's block is kept for the next
// event made on this thread. AddressSanitizer sees a kept block as freed until
// it is reused, so an event used after its destruction is still found.
class RecycledEvents {
 public:
  static constexpr std::align_val_t line{64};
  static constexpr std::size_t blockSize = 64;
  static_assert(sizeof(DSEvent) <= blockSize);

  RecycledEvents() = default;
  RecycledEvents(const RecycledEvents&) = delete;
  RecycledEvents& operator=(const RecycledEvents&) = delete;
  ~RecycledEvents() {
    while (kept_ != nullptr) ::operator delete(take(), line);
  }

  void* make() { return kept_ != nullptr ? take() : ::operator new(blockSize, line); }
  void keep(void* storage) {
    kept_ = ::new (storage) Kept{kept_};
    ASAN_POISON_MEMORY_REGION(storage, blockSize);
  }

 private:
  void* take() {
    Kept* block = kept_;
    ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
    kept_ = block->next;
    return block;
  }

  struct Kept {
    Kept* next;
  };
  static_assert(sizeof(Kept) <= sizeof(DSEvent));
  Kept* kept_ = nullptr;
};

// One store per thread; a build without threads (the web build's) has no
// thread-local storage and needs none.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
RecycledEvents recycledEvents;
#else
thread_local RecycledEvents recycledEvents;
#endif

void printOrNil(std::ostream& stream, const classlib::Object* object) {
  if (object)
    object->print(stream);
  else
    stream << "nil";
}

}  // namespace

void* DSEvent::operator new(std::size_t size) {
  return size == sizeof(DSEvent) ? recycledEvents.make() : ::operator new(size);
}

void DSEvent::operator delete(void* storage, std::size_t size) {
  if (size == sizeof(DSEvent))
    recycledEvents.keep(storage);
  else
    ::operator delete(storage);
}

bool DSEvent::equals(const classlib::Object& anObject) const {
  PRECONDITION_AT(isA() == anObject.isA(), module, 44);
  return time == static_cast<const DSEvent&>(anObject).time;
}

bool DSEvent::lessThan(const classlib::Object& anObject) const {
  PRECONDITION_AT(isA() == anObject.isA(), module, 50);
  return time < static_cast<const DSEvent&>(anObject).time;
}

void DSEvent::failUnknownKind() { ASSERT_AT(0, module, 90); }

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

// "%2ld:%2ld:%2ld.%3ld" of hours, minutes, seconds and milliseconds, written
// without printf: the time line shows it after every event. At most 20
// characters, as the parts are bounded.
void formatTime(double t, char (&buffer)[formattedTimeSize]) {
  const long s = wholeUnits(t);
  const long ms = wholeUnits((t - static_cast<double>(s)) * 1000.0);
  char* out = writePadded(buffer, s / 3600, 2);
  *out++ = ':';
  out = writePadded(out, (s % 3600) / 60, 2);
  *out++ = ':';
  out = writePadded(out, (s % 3600) % 60, 2);
  *out++ = '.';
  out = writePadded(out, ms, 3);
  *out = '\0';
}
